/*
 * An image menu item that, with zoom on, shrinks on press, grows back on release and holds back
 * its activation until the grow-back's callback runs. activate only sets a pending flag, and
 * unselectedAnimationDidFinished consumes it. A release with no activate after it, as when the
 * finger slid off, grows back without firing. Each zoom carries one tag, so a newer zoom stops the
 * older one. Every image is centred, so scaling happens about the button's middle.
 */
#include "UI/MenuItemButton.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "UI/CreateNode.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

// Tags the zoom so a new press or release replaces the one still running.
const int kZoomActionTag = 0x5A00;
const float kPressedScale = 0.9f;

void runZoom(CCNode* target, CCAction* zoom)
{
    // Stopping by tag means a press during a running grow-back cancels it along with its callback,
    // so a pending activation waits for the next grow-back.
    target->stopActionByTag(kZoomActionTag);
    zoom->setTag(kZoomActionTag);
    target->runAction(zoom);
}

} // namespace

MenuItemButton* MenuItemButton::create() { return createNode<MenuItemButton>(); }

void MenuItemButton::onEnter()
{
    CCMenuItemImage::onEnter();
    // A button that left mid-animation comes back at full size.
    if (CCNode* normal = getNormalImage())
        normal->setScale(1.0f);
}

void MenuItemButton::activate()
{
    if (m_ShouldZoomWhenSelected)
        m_ActivatePending = true;
    else
        CCMenuItemImage::activate();
}

void MenuItemButton::selected()
{
    CCMenuItemImage::selected();
    CCNode* normal = getNormalImage();
    if (m_ShouldZoomWhenSelected && normal) {
        CCNode* target = normal;
        // With a separate pressed image, the normal image is set to 0.9 at once so it is already
        // shrunk when shown again, and the pressed image is the one animated.
        if (CCNode* pressed = getSelectedImage()) {
            normal->setScale(kPressedScale);
            target = pressed;
        }
        runZoom(target, CCScaleTo::create(0.1f, kPressedScale));
    }
    SceneManager::sharedManager()->playButtonSoundEffect();
}

void MenuItemButton::unselected()
{
    CCMenuItemImage::unselected();
    if (!m_ShouldZoomWhenSelected)
        return;
    // The pressed image goes back to full size at once; only the normal image animates, and the
    // end of its animation fires the held-back activation.
    if (CCNode* pressed = getSelectedImage())
        pressed->setScale(1.0f);
    if (CCNode* normal = getNormalImage()) {
        CCCallFunc* done = CCCallFunc::create(this, callfunc_selector(MenuItemButton::unselectedAnimationDidFinished));
        runZoom(normal, CCSequence::create(CCScaleTo::create(0.15f, 1.0f), done, nullptr));
    }
}

void MenuItemButton::unselectedAnimationDidFinished()
{
    // A grow-back with no activate before it ends here without calling the target.
    if (!m_ActivatePending)
        return;
    m_ActivatePending = false;
    CCMenuItemImage::activate();
}

void MenuItemButton::centreImage(CCNode* image)
{
    if (!image)
        return;
    // This uses the item's current content size, so an image set before the size is final is
    // centred on the old size.
    const CCSize& size = getContentSize();
    image->setAnchorPoint(CCPoint(0.5f, 0.5f));
    image->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
}

void MenuItemButton::setNormalImage(CCNode* image)
{
    CCMenuItemImage::setNormalImage(image);
    centreImage(image);
}

void MenuItemButton::setSelectedImage(CCNode* image)
{
    CCMenuItemImage::setSelectedImage(image);
    centreImage(image);
}

void MenuItemButton::setDisabledImage(CCNode* image)
{
    CCMenuItemImage::setDisabledImage(image);
    centreImage(image);
}

void MenuItemButton::onNodeLoaded(CCNode*, extension::CCNodeLoader*) {}
