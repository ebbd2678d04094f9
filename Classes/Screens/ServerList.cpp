/*
 * Tracks a server list's load. ask() marks it loading and calls the stored ask callback, reads()
 * records the id of the task sent, and loaded() or failed() end the wait. Only failure shows a
 * tappable line of words in the box, hiding the list. Tapping the words, or showing the panel
 * again after a hide, retries. listen() subscribes to a refetch notice that starts a new ask.
 */
#include "Screens/ServerList.h"

#include "Flow/GameLogicHandler.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkTask.h"
#include "support/CCNotificationCenter.h"

using namespace cc;

const char* const ServerList::kFailedWords = "列表读取失败，点此重试";

ServerList::~ServerList()
{
    // Clears the item's target, so a tap after destruction calls nothing on this object.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    if (m_Words)
        m_Words->setTarget(nullptr, nullptr);
}

void ServerList::placeIn(CCNode* box, CCNode* list)
{
    // The list is replaced on every call, but the words are built only once. A later call, once
    // the menu exists, stops here.
    m_List.reset(list);
    if (!box || m_Menu)
        return;
    CCLabelTTF* label = CCLabelTTF::create(kFailedWords, "Helvetica-Bold", 20 * QuvUtils::getResolutionScale());
    if (!label)
        return;
    const CCSize size = box->getContentSize();
    // Scaled down rather than cut: a narrow box still shows every word.
    const float width = label->getContentSize().width;
    // A 300-wide label in a 200-wide box is scaled to 180/300 = 0.6. The width > 0 test keeps the
    // division from running on zero.
    if (width > size.width * 0.9f && width > 0)
        label->setScale(size.width * 0.9f / width);
    label->setColor(ccc3(233, 195, 118));
    m_Words = CCMenuItemSprite::create(label, nullptr, nullptr, this, menu_selector(ServerList::onWords));
    if (!m_Words)
        return;
    // Sized to the scaled label, so the tap area matches what is shown.
    m_Words->setContentSize(CCSize(width * label->getScale(), label->getContentSize().height * label->getScale()));
    m_Words->setPosition(CCPoint(size.width / 2, size.height / 2));
    m_Menu.reset(CCMenu::create(m_Words, nullptr));
    if (!m_Menu)
        return;
    m_Menu->setPosition(CCPoint(0, 0));
    box->addChild(m_Menu.get(), 2);
    // Applies whatever state was reached before the words existed.
    show(m_State);
}

void ServerList::ask()
{
    // Clears the old id first, so a reply to an earlier ask no longer answers.
    m_Read = 0;
    show(kLoading);
    m_Ask();
}

void ServerList::askIfFailed()
{
    if (m_State == kFailed)
        ask();
}

void ServerList::panelShown()
{
    // Acts only while m_Hidden is set; further calls while shown do nothing.
    if (!m_Hidden)
        return;
    m_Hidden = false;
    askIfFailed();
}

void ServerList::loaded()
{
    m_Read = 0;
    show(kLoaded);
}

void ServerList::failed()
{
    m_Read = 0;
    show(kFailed);
}

NetworkTask* ServerList::reads(NetworkTask* task)
{
    // A null task stores 0, which answers() never matches.
    m_Read = task ? task->getTaskID() : 0;
    return task;
}

bool ServerList::answers(const NetworkTask* task) const
{
    // By id, never reused, where an address may be a freed task's.
    return task && m_Read != 0 && task->getTaskID() == m_Read;
}

void ServerList::show(State state)
{
    m_State = state;
    const bool failed = state == kFailed;
    if (m_Menu)
        m_Menu->setVisible(failed);
    if (m_List)
        m_List->setVisible(!failed);
}

bool ServerList::showsFailedWords() const
{
    if (!m_Menu || !m_Menu->isVisible() || !m_Words)
        return false;
    // Every ancestor must be visible too; a hidden parent hides the words even while the menu
    // itself is visible.
    for (CCNode* node = m_Menu->getParent(); node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

void ServerList::listen()
{
    // Removing first keeps a single subscription however often listen() runs.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(ServerList::respondToServerStateRefetched), GameLogicHandler::kServerStateRefetched,
        nullptr);
}

void ServerList::stopListening()
{
    // Dropping the id makes a reply still in flight go unanswered.
    m_Read = 0;
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
}

void ServerList::onWords(CCObject*) { askIfFailed(); }

void ServerList::respondToServerStateRefetched(CCObject*) { ask(); }
