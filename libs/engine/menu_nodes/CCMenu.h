#pragma once

#include <cstdarg>

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {

class CCArray;
class CCMenuItem;

// The priority menus take touches at: before ordinary layers (0).
enum { kCCMenuHandlerPriority = -128 };

typedef enum {
    kCCMenuStateWaiting,
    kCCMenuStateTrackingTouch,
} tCCMenuState;

// A full-window layer that turns touches into presses of its items. It claims a
// touch only when it begins on a visible, enabled item, follows the finger from item
// to item, and activates the item under the finger when it lifts. Its lower-left
// corner, where its items' coordinates start, sits at the centre of the window.
class CCMenu : public CCLayerRGBA {
public:
    CCMenu();
    ~CCMenu() override;

    static CCMenu* create();
    // The items, in order, up to a null argument.
    static CCMenu* create(CCMenuItem* item, ...);
    static CCMenu* createWithItems(CCMenuItem* firstItem, va_list args);
    // Null only when the layer cannot be made (no director).
    static CCMenu* createWithArray(CCArray* items);

    bool init() override;
    // Items get the z-orders 0, 1, 2 ... in array order.
    bool initWithArray(CCArray* items);

    // Removing the selected item, by any path, clears the selection.
    void removeChild(CCNode* child, bool cleanup) override;
    using CCLayerRGBA::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    using CCLayerRGBA::removeAllChildren;

    // A pressed item is let go, so the menu waits for a new touch when it returns.
    void onExit() override;
    // Switched off (also to re-register at a new mode or priority), the menu loses the
    // touch it tracks and lets its item go as when it leaves the stage.
    void setTouchEnabled(bool enabled) override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    // Targeted and swallowing at the touch priority, whatever the touch mode.
    void registerWithTouchDispatcher() override;

    // A disabled menu claims no new touch; a touch it tracks goes on.
    virtual bool isEnabled();
    virtual void setEnabled(bool enabled);

    tCCMenuState getState() const { return m_eState; }

protected:
    // The first visible, enabled item in child order whose content holds the touch.
    CCMenuItem* itemForTouch(CCTouch* touch);
    // Unselects the tracked item and waits for a new touch.
    void stopTracking();

    bool m_bEnabled;
    tCCMenuState m_eState;
    // A child, not retained.
    CCMenuItem* m_pSelectedItem;
};

} // namespace cc
