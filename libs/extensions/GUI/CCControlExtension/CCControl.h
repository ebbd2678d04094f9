#pragma once

#include "cocoa/CCDictionary.h"
#include "cocoa/CCRefPtr.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {

class CCArray;
class CCTouch;

namespace extension {

class CCInvocation;

// A control's state; also the keys of a button's per-state tables.
enum {
    kCCControlStateNormal = 1 << 0,
    kCCControlStateHighlighted = 1 << 1,
    kCCControlStateDisabled = 1 << 2,
    kCCControlStateSelected = 1 << 3,
};
typedef int CCControlState;

// What a control reports; masks combine them.
enum {
    kCCControlEventTouchDown = 1 << 0,
    kCCControlEventTouchDragInside = 1 << 1,
    kCCControlEventTouchDragOutside = 1 << 2,
    kCCControlEventTouchDragEnter = 1 << 3,
    kCCControlEventTouchDragExit = 1 << 4,
    kCCControlEventTouchUpInside = 1 << 5,
    kCCControlEventTouchUpOutside = 1 << 6,
    kCCControlEventTouchCancel = 1 << 7,
    kCCControlEventValueChanged = 1 << 8,
};
typedef unsigned int CCControlEvent;
// Events 0 to 8; higher bits of a mask are ignored.
constexpr int kControlEventTotalNumber = 9;

// Base of the touchable controls: enabled, selected and highlighted flags, the state
// they give, and per event the handlers to call. Subclasses turn touches into events.
class CCControl : public CCLayerRGBA {
public:
    CCControl();
    ~CCControl() override;

    static CCControl* create();
    // Normal, enabled, at touch priority 1, with no handlers.
    bool init() override;

    void setOpacityModifyRGB(bool opacityModifyRGB) override;
    bool isOpacityModifyRGB() override;

    virtual CCControlState getState() const { return m_eState; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled();
    virtual void setSelected(bool selected);
    virtual bool isSelected();
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted();
    // Subclasses lay themselves out again after a change of state.
    virtual void needsLayout();

    // Calls the handlers of each event of the mask, event by event from bit 0.
    virtual void sendActionsForControlEvents(CCControlEvent controlEvents);
    // One handler per event of the mask.
    virtual void addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                     CCControlEvent controlEvents);
    void addTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                            CCControlEvent controlEvent);
    // Per event of the mask: with neither target nor action, every handler goes;
    // otherwise those matching what is given.
    virtual void removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                        CCControlEvent controlEvents);
    void removeTargetWithActionForControlEvent(CCObject* target, SEL_CCControlHandler action,
                                               CCControlEvent controlEvent);

    // The touch in the control's own space.
    virtual CCPoint getTouchLocation(CCTouch* touch);
    // The touch, in the parent's space, lies in the control's bounding box.
    virtual bool isTouchInside(CCTouch* touch);
    // False when any ancestor is hidden.
    bool hasVisibleParents();

    // A targeted delegate at the touch priority that swallows what it claims.
    void registerWithTouchDispatcher() override;
    void onEnter() override;
    void onExit() override;

    // The handlers of one event, made (empty) on first use.
    CCArray* dispatchListforControlEvent(CCControlEvent controlEvent);

protected:
    bool m_bOpacityModifyRGB;
    CCControlState m_eState;
    bool m_bEnabled;
    bool m_bSelected;
    bool m_bHighlighted;
    CCRefPtr<CCDictionary> m_pDispatchTable;
};

} // namespace extension
} // namespace cc
