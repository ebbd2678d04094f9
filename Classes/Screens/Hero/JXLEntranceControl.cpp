/*
 * Entrance panel to the two volumes of the collection book; the second volume is reachable only
 * while kFeatureJXLSecondVolume can be used. Once the layout loads, a badge is attached to each
 * button's normal image. updateCount sets each badge from GameMessageManager's counts, on load and
 * on every enterWithAnimation. Picking a volume builds a JXLMainControl and pushes it onto the
 * home menu; onReturn pops the top view.
 */
#include "Screens/Hero/JXLEntranceControl.h"

#include <cstring>

#include "Data/FeatureType.h"
#include "Flow/MainMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameDataManager.h"
#include "Player/GameMessageManager.h"
#include "Screens/Hero/JXLMainControl.h"
#include "UI/BadgeControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
const char* const kLayout = "QUV_UIControl_JXLEntrance.ccbi";

// Asked afresh on every call, so the current feature state decides the badge and the tap.
bool secondVolumeOpen() { return GameDataManager::sharedManager()->canUseFeature(kFeatureJXLSecondVolume); }

void popPanel()
{
    // Without a home menu nothing is popped.
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->popTransitionView();
}
} // namespace

JXLEntranceControl* JXLEntranceControl::create() { return createNode<JXLEntranceControl>(); }

JXLEntranceControl* JXLEntranceControl::control()
{
    return readScreenLayout<JXLEntranceControl, JXLEntranceControlLoader>(kLayout, "collection book entrance");
}

SEL_MenuHandler JXLEntranceControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onHMZL:") == 0)
        return menu_selector(JXLEntranceControl::onHMZL);
    if (std::strcmp(name, "onQXGJ:") == 0)
        return menu_selector(JXLEntranceControl::onQXGJ);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(JXLEntranceControl::onReturn);
    return nullptr;
}

SEL_CCControlHandler JXLEntranceControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool JXLEntranceControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The || chain stops after the first bindLayoutMember call that returns true.
    if (target == this)
        bindLayoutMember(name, "m_HMZLMenuItem", node, m_HMZLMenuItem) ||
            bindLayoutMember(name, "m_QXGJMenuItem", node, m_QXGJMenuItem);
    return true;
}

void JXLEntranceControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_QXGJBadge = BadgeControl::control();
    m_HMZLBadge = BadgeControl::control();
    CCNode* firstImage = m_HMZLMenuItem ? m_HMZLMenuItem->getNormalImage() : nullptr;
    CCNode* secondImage = m_QXGJMenuItem ? m_QXGJMenuItem->getNormalImage() : nullptr;
    // Both badges use a point taken from the first button's image: 75% of its width, 50% of its
    // height. For example, an 80×40 image gives (60, 20). With no first image the point is
    // CCPointZero.
    const CCPoint place = firstImage ? CCPoint(0.75f * firstImage->getContentSize().width,
                                               0.5f * firstImage->getContentSize().height)
                                     : CCPointZero;
    if (m_HMZLBadge && firstImage) {
        firstImage->addChild(m_HMZLBadge);
        m_HMZLBadge->setPosition(place);
    }
    if (m_QXGJBadge && secondImage) {
        secondImage->addChild(m_QXGJBadge);
        m_QXGJBadge->setPosition(place);
    }
    // Visibility is decided once at load; onQXGJ checks the feature again on each tap.
    if (m_QXGJMenuItem)
        m_QXGJMenuItem->setVisible(secondVolumeOpen());
    updateCount();
}

void JXLEntranceControl::updateCount()
{
    GameMessageManager* counters = GameMessageManager::sharedManager();
    const int first = counters->getJXLHMZLMessageCount();
    const int second = counters->getJXLQXGJMessageCount();
    if (m_HMZLBadge) {
        m_HMZLBadge->setVisible(first > 0);
        m_HMZLBadge->updateBadge(first);
    }
    if (m_QXGJBadge) {
        // The second badge needs at least one message and the volume open. The first needs only a
        // positive count.
        m_QXGJBadge->setVisible(second >= 1 && secondVolumeOpen());
        m_QXGJBadge->updateBadge(second);
    }
}

void JXLEntranceControl::showJXL(JXLEntranceType volume)
{
    JXLMainControl* page = JXLMainControl::control();
    // If the page layout cannot be read, nothing is pushed and the entrance stays.
    if (!page)
        return;
    page->updateJXL(volume);
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->pushTransitionView(page, 0.5f, 0.5f);
}

void JXLEntranceControl::onHMZL(CCObject*) { showJXL(kJXLEntranceHMZL); }

void JXLEntranceControl::onQXGJ(CCObject*)
{
    // Re-checked here because the button's visibility is set only at load, and the feature may no
    // longer be usable.
    if (secondVolumeOpen())
        showJXL(kJXLEntranceQXGJ);
}

void JXLEntranceControl::onReturn(CCObject*) { popPanel(); }

void JXLEntranceControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(this, nullptr);
    // Counts may have changed while the panel was away, so badges are refreshed on every entry.
    updateCount();
}

// remove is passed straight through to the draw-up effect.
void JXLEntranceControl::exitWithAnimation(bool remove) { CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove); }
