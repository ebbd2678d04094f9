#include "Flow/StaleTerms.h"

#include "Flow/GameLogicHandler.h"
#include "support/CCNotificationCenter.h"

using namespace cc;

StaleTerms::~StaleTerms() { CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this); }

void StaleTerms::mark()
{
    m_Stale = true;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(StaleTerms::respondToServerStateRefetched), GameLogicHandler::kServerStateRefetched,
        nullptr);
}

void StaleTerms::clear()
{
    m_Stale = false;
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

void StaleTerms::respondToServerStateRefetched(CCObject*)
{
    if (!m_Stale)
        return;
    clear();
    m_AskAgain();
}
