/*
 * Keeps a screen's terms marked stale until a read succeeds. The first mark subscribes to the
 * server-state refetch notification, and each refetch that arrives while stale calls the ask-again
 * callback. A successful read clears the flag and drops the subscription, and the destructor drops
 * it too.
 */
#include "Flow/StaleTerms.h"

#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "support/CCNotificationCenter.h"

using namespace cc;

void StaleTerms::showNotKnown(std::initializer_list<CCLabelTTF*> labels)
{
    for (CCLabelTTF* label : labels)
        if (label)
            label->setString(kNotKnown);
}

StaleTerms::~StaleTerms() { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

void StaleTerms::mark()
{
    // A repeat mark while already stale does nothing, so only the first mark adds the observer.
    if (m_Stale)
        return;
    m_Stale = true;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(StaleTerms::respondToServerStateRefetched), GameLogicHandler::kServerStateRefetched,
        nullptr);
}

bool StaleTerms::read()
{
    if (GameLogicHandler::sharedHandler()->isServerStateStale(ReplyReading::kPlayerRecord)) {
        mark();
        return false;
    }
    m_Stale = false;
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    return true;
}

// Still stale while an ask finds no server: the next state fetched asks once more.
void StaleTerms::respondToServerStateRefetched(CCObject*)
{
    if (m_Stale)
        m_AskAgain();
}
