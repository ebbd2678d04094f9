/*
 * Builds a modal tutorial tip from its layout, shows it over the running scene and passes the
 * press of its one button to a responder. The layout reader binds the four nodes by name and
 * resolves the button's selector. Then onNodeLoaded raises the button's menu above the tip and
 * gives the button a pressed image. show() fades in whichever bound nodes exist, and the tip
 * claims every touch it hears, so only its button answers.
 */
#include "UI/GuideTipControl.h"

#include "actions/CCActionInterval.h"
#include "CCDirector.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/UIPriorities.h"

using namespace cc;

namespace {

const char* const kTipLayout = "QUV_UIControl_GuideTip.ccbi";
const float kFadeInTime = 1.0f;
const ccColor3B kPressedTint = ccc3(166, 166, 166);

// Sets the node fully transparent, then fades it to the given opacity over kFadeInTime. A null
// node, or one without opacity, is skipped, since dynamic_cast of null gives null.
void fadeIn(CCNode* node, GLubyte to)
{
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node);
    if (!rgba)
        return;
    rgba->setOpacity(0);
    node->runAction(CCFadeTo::create(kFadeInTime, to));
}

} // namespace

GuideTipControl* GuideTipControl::create() { return createNode<GuideTipControl>(); }

GuideTipControl* GuideTipControl::control()
{
    return readScreenLayout<GuideTipControl, GuideTipControlLoader>(kTipLayout, "tip");
}

GuideTipControl::~GuideTipControl() { CCLog("none"); }

bool GuideTipControl::init()
{
    if (!CCLayer::init())
        return false;
    setOverlayTouches(this, kGuideTouchPriority, true);
    return true;
}

void GuideTipControl::show(const char* text)
{
    if (CCScene* scene = CCDirector::sharedDirector()->getRunningScene())
        scene->addChild(this, 0);
    else
        CCLog("GuideTipControl: no running scene to show the tip in");
    if (m_GuideLabel)
        m_GuideLabel->setString(text ? text : "");
    // The dimming layer stops at 125 of 255, so the screen behind stays partly visible.
    fadeIn(m_BackgroundLayer, 125);
    fadeIn(m_ClickMenuItem, 255);
    fadeIn(m_ClickMeSprite, 255);
    fadeIn(m_GuideLabel, 255);
}

bool GuideTipControl::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

SEL_MenuHandler GuideTipControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only the layout's "onMenuItem:" on this tip is resolved; any other name or target gets null.
    return target == this && std::strcmp(name, "onMenuItem:") == 0 ? menu_selector(GuideTipControl::onMenuItem) : nullptr;
}

SEL_CCControlHandler GuideTipControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GuideTipControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        bindLayoutMember(name, "m_GuideLabel", node, m_GuideLabel) ||
            bindLayoutMember(name, "m_ClickMenuItem", node, m_ClickMenuItem) ||
            bindLayoutMember(name, "m_BackgroundLayer", node, m_BackgroundLayer) ||
            bindLayoutMember(name, "m_ClickMeSprite", node, m_ClickMeSprite);
    }
    // Returns true for every name; the || chain stops at the first member that binds.
    return true;
}

void GuideTipControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (!m_ClickMenuItem) {
        CCLogRefusal(kTipLayout, "has no m_ClickMenuItem; the tip cannot be confirmed");
        return;
    }
    // Its button is asked before the tip swallows the touch.
    if (CCMenu* menu = dynamic_cast<CCMenu*>(m_ClickMenuItem->getParent()))
        menu->setTouchPriority(getTouchPriority() - 1);
    if (CCNode* normal = m_ClickMenuItem->getNormalImage()) {
        // The pressed image is the normal one rendered with a 166 grey tint; when rendering gives
        // null, the selected image stays as loaded.
        if (CCNode* pressed = CustomSprites::renderTextureWithBlendColor(normal, kPressedTint))
            m_ClickMenuItem->setSelectedImage(pressed);
    }
}

void GuideTipControl::onMenuItem(CCObject*)
{
    CCRefPtr<GuideTipControl> hold(this);  // the responder removes the tip
    // With no responder a press does nothing and the tip stays on screen.
    if (m_Responder)
        m_Responder->onGuideTipControlConfirm(this);
}
