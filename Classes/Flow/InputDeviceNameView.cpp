/*
 * Builds the identity dialog from its layout file, binds the layout's buttons and members, and
 * runs its lifecycle. On load it swaps in button faces, adds a dimming background and plays the
 * panel's entry. When the entry ends it creates the edit box inside the placeholder node and opens
 * it. Any button or a background tap starts a single exit animation. Only once the dialog is
 * removed is the responder told, and only if confirm was the button pressed.
 */
#include "Flow/InputDeviceNameView.h"

#include <cstring>

#include "actions/CCActionInstant.h"
#include "Data/ResourceManage.h"
#include "Flow/DialogMotion.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "Helper/QuvUtils.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;
using namespace cc::extension;

namespace {

const char* const kLayout = "QUV_UI_InputDeviceNameView.ccbi";
// Lower values get touches first: the edit box (-258), then the controls (-257), then the
// background (-256).
const int kBackgroundPriority = -256;
const int kControlsPriority = -257;
const ccColor3B kPlaceholderColour = {233, 195, 118};

} // namespace

InputDeviceNameView* InputDeviceNameView::create() { return createNode<InputDeviceNameView>(); }

InputDeviceNameView* InputDeviceNameView::control()
{
    return readScreenLayout<InputDeviceNameView, InputDeviceNameViewLoader>(kLayout, "identity dialog");
}

InputDeviceNameView::~InputDeviceNameView() {}

std::string InputDeviceNameView::getDeviceName() const
{
    // Empty until the entry animation has finished, because the edit box does not exist before
    // then.
    return m_EditBox ? std::string(m_EditBox->getText()) : std::string();
}

SEL_MenuHandler InputDeviceNameView::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only the selector named onMenuItem: is bound; onMenuItem tells the buttons apart by sender.
    return target == this && std::strcmp(name, "onMenuItem:") == 0 ? menu_selector(InputDeviceNameView::onMenuItem)
                                                                   : nullptr;
}

SEL_CCControlHandler InputDeviceNameView::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool InputDeviceNameView::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        // The chain stops at the first name that matches. Unknown names and other targets are
        // still reported as handled by the true below.
        bindLayoutMember(name, "m_BackgroundMenu", node, m_BackgroundMenu) ||
            bindLayoutMember(name, "m_ControlMenu", node, m_ControlMenu) ||
            bindLayoutMember(name, "m_CloseMenuItem", node, m_CloseMenuItem) ||
            bindLayoutMember(name, "m_ConfirmMenuItem", node, m_ConfirmMenuItem) ||
            bindLayoutMember(name, "m_CancelMenuItem", node, m_CancelMenuItem) ||
            bindLayoutMember(name, "m_EditBoxPlaceholder", node, m_EditBoxPlaceholder) ||
            bindLayoutMember(name, "m_MainSprite", node, m_MainSprite);
    }
    return true;
}

void InputDeviceNameView::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // Each face is built only when its item was bound from the layout.
    if (CCNode* face = m_ConfirmMenuItem ? CustomSprites::customNode(kCustomSpriteButtonConfirm) : nullptr)
        m_ConfirmMenuItem->setNormalImage(face);
    if (CCNode* face = m_CancelMenuItem ? CustomSprites::cancelButtonSprite() : nullptr)
        m_CancelMenuItem->setNormalImage(face);
    // Kept so the exit animation can fade the same background item.
    m_BackgroundMenuItem =
        DialogMotion::addDimmingBackground(m_BackgroundMenu, this, menu_selector(InputDeviceNameView::onBackgroundMenuItem));
    DialogMotion::enterPanel(m_MainSprite,
                             CCCallFunc::create(this, callfunc_selector(InputDeviceNameView::enterAnimationComplete)));
    if (m_BackgroundMenu)
        m_BackgroundMenu->setTouchPriority(kBackgroundPriority);
    if (m_ControlMenu)
        m_ControlMenu->setTouchPriority(kControlsPriority);
}

void InputDeviceNameView::enterAnimationComplete()
{
    // Runs at most once: a missing placeholder, or an edit box already made, ends it.
    if (!m_EditBoxPlaceholder || m_EditBox)
        return;
    m_EditBox = CCEditBox::create(m_EditBoxPlaceholder->getContentSize(), CCScale9Sprite::create());
    if (!m_EditBox)
        return;
    m_EditBox->setAnchorPoint(CCPointZero);
    m_EditBoxPlaceholder->addChild(m_EditBox);
    m_EditBox->setPlaceholderFontColor(kPlaceholderColour);
    // 15 points scaled by the resolution and truncated; for example, scale 2.0 gives 30 and 1.5
    // gives 22.
    const int fontSize = static_cast<int>(15 * QuvUtils::getResolutionScale());
    m_EditBox->setPlaceholderFont("Helvetica-Bold", fontSize);
    m_EditBox->setFont("Helvetica-Bold", fontSize);
    // One below the controls, so the edit box takes touches ahead of the dialog's buttons.
    m_EditBox->setTouchPriority(kControlsPriority - 1);
    // Opens the keyboard at once.
    m_EditBox->sendActionsForControlEvents(kCCControlEventTouchUpInside);
}

void InputDeviceNameView::onMenuItem(CCObject* sender)
{
    // Close and cancel leave m_Confirmed false and only exit.
    if (sender == m_ConfirmMenuItem)
        m_Confirmed = true;
    exitWithAnimation();
}

void InputDeviceNameView::onBackgroundMenuItem(CCObject*) { exitWithAnimation(); }

void InputDeviceNameView::exitWithAnimation()
{
    // A second tap while it leaves changes nothing.
    if (m_Exiting)
        return;
    m_Exiting = true;
    DialogMotion::exitPanel(m_BackgroundMenuItem, m_MainSprite,
                            CCCallFunc::create(this, callfunc_selector(InputDeviceNameView::exitAnimationDidFinished)));
}

void InputDeviceNameView::exitAnimationDidFinished()
{
    // Holds a reference so the view stays valid after removal from its parent, while the responder
    // is called.
    CCRefPtr<InputDeviceNameView> hold(this);
    removeFromParentAndCleanup(true);
    // Called after removal, so the responder meets a dialog already gone but can still read the
    // typed name from the view.
    if (m_Responder && m_Confirmed)
        m_Responder->onInputDeviceNameViewConfirm(this);
}
