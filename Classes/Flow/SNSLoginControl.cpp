/*
 * A sign-in platform picker built from a layout file. The reader binds its menus and panel sprite,
 * and onNodeLoaded adds the dimming background, plays the panel's entrance and raises the touch
 * priorities. Item taps reach the responder with the platform their tag stands for. A tap on the
 * background goes through exitWithAnimation, which plays the exit once and removes the layer when
 * it ends.
 */
#include "Flow/SNSLoginControl.h"

#include <cstring>

#include "actions/CCActionInstant.h"
#include "Data/ResourceManage.h"
#include "Flow/DialogMotion.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_SNSLogin.ccbi";
// Before every other handler of the game, alerts included.
const int kBackgroundPriority = -256;
// One below the background's value, and a lower value is served first, so a platform item takes a
// touch before the background that closes the dialog.
const int kItemsPriority = -257;

} // namespace

SNSLoginControl* SNSLoginControl::create() { return createNode<SNSLoginControl>(); }

SNSLoginControl* SNSLoginControl::control()
{
    return readScreenLayout<SNSLoginControl, SNSLoginControlLoader>(kLayout, "sign-in dialog");
}

QUV_PLATFORM SNSLoginControl::platformForTag(int tag)
{
    switch (tag) {
    // Any tag other than 3 or 2, including 0 for a sender that is not a node, means QQ.
    case 3:
        return QUV_PLATFORM_GAMECENTER;
    case 2:
        return QUV_PLATFORM_WEIBO;
    default:
        return QUV_PLATFORM_QQ;
    }
}

SNSLoginControl::~SNSLoginControl() {}

SEL_MenuHandler SNSLoginControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Handlers are resolved only for this dialog; other targets and unknown names get none.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onLoginItem:") == 0)
        return menu_selector(SNSLoginControl::onLoginItem);
    if (std::strcmp(name, "onClose:") == 0)
        return menu_selector(SNSLoginControl::onClose);
    return nullptr;
}

SEL_CCControlHandler SNSLoginControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool SNSLoginControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        // The || chain stops at the first name that matches; true is returned even for names bound
        // to nothing.
        bindLayoutMember(name, "m_BackgroundMenu", node, m_BackgroundMenu) ||
            bindLayoutMember(name, "m_SNSMenu", node, m_SNSMenu) ||
            bindLayoutMember(name, "m_MainSprite", node, m_MainSprite) ||
            bindLayoutMember(name, "m_CloseMenuItem", node, m_CloseMenuItem);
    }
    return true;
}

void SNSLoginControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_BackgroundMenuItem =
        DialogMotion::addDimmingBackground(m_BackgroundMenu, this, menu_selector(SNSLoginControl::onBackgroundMenuItem));
    DialogMotion::enterPanel(m_MainSprite, nullptr);
    if (m_BackgroundMenu)
        m_BackgroundMenu->setTouchPriority(kBackgroundPriority);
    if (m_SNSMenu)
        m_SNSMenu->setTouchPriority(kItemsPriority);
    // The close item's face is replaced only when the item was bound and the custom sprite could
    // be made.
    if (CCNode* face = m_CloseMenuItem ? CustomSprites::customNode(kCustomSpriteCloseButton) : nullptr)
        m_CloseMenuItem->setNormalImage(face);
}

void SNSLoginControl::onLoginItem(CCObject* sender)
{
    CCNode* item = dynamic_cast<CCNode*>(sender);
    // A sender that is not a node reads as tag 0, which falls to the default platform.
    const QUV_PLATFORM platform = platformForTag(item ? item->getTag() : 0);
    CCRefPtr<SNSLoginControl> hold(this);  // the responder may remove the dialog
    if (m_Responder)
        m_Responder->onSNSLoginControlLogin(this, platform);
}

void SNSLoginControl::onClose(CCObject*)
{
    CCRefPtr<SNSLoginControl> hold(this);
    // Without a responder a close tap does nothing; the dialog does not dismiss itself here.
    if (m_Responder)
        m_Responder->onSNSLoginControlClose(this);
}

void SNSLoginControl::onBackgroundMenuItem(CCObject*) { exitWithAnimation(); }

void SNSLoginControl::exitWithAnimation()
{
    // A second tap while it leaves changes nothing.
    if (m_Exiting)
        return;
    m_Exiting = true;
    // The callback fires when the exit motion ends and removes the layer; m_Exiting is never
    // reset, since the layer goes.
    DialogMotion::exitPanel(m_BackgroundMenuItem, m_MainSprite,
                            CCCallFunc::create(this, callfunc_selector(SNSLoginControl::exitAnimationDidFinished)));
}

void SNSLoginControl::exitAnimationDidFinished()
{
    // Keeps the layer alive until the removal returns, since the parent may have held its last
    // reference.
    CCRefPtr<SNSLoginControl> hold(this);
    removeFromParentAndCleanup(true);
}
