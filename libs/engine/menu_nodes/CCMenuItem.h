#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCWeakRef.h"

namespace cc {

class CCSpriteFrame;

// A node that a menu hit-tests, shows pressed while a finger is on it, and activates
// when the finger lifts on it: activation calls a member function of a target with
// the item. The target is not kept alive by the item; once it is destroyed the item
// calls nothing.
class CCMenuItem : public CCNodeRGBA {
public:
    CCMenuItem();
    ~CCMenuItem() override;

    static CCMenuItem* create();
    static CCMenuItem* create(CCObject* target, SEL_MenuHandler selector);
    // Centres the item on its position and enables it.
    bool initWithTarget(CCObject* target, SEL_MenuHandler selector);

    // The item's rectangle in its parent's space.
    CCRect rect();

    // Calls the target when the item is enabled; the callback may remove the item.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void registerScriptTapHandler(int handler);
    virtual void unregisterScriptTapHandler();
    int getScriptTapHandler() const { return m_nScriptTapHandler; }
    virtual bool isEnabled();
    virtual void setEnabled(bool enabled);
    virtual bool isSelected();

    void setTarget(CCObject* target, SEL_MenuHandler selector);
    // Null once the target has been destroyed.
    CCObject* getTarget() const { return m_pListener.get(); }

protected:
    bool m_bSelected;
    bool m_bEnabled;
    CCWeakRef<CCObject> m_pListener;
    SEL_MenuHandler m_pfnSelector;
    int m_nScriptTapHandler;
};

// A menu item showing one of three child images: normal, selected (while pressed) or
// disabled. An item without a normal image measures (0, 0) and keeps whatever images
// it has as they are when pressed.
class CCMenuItemSprite : public CCMenuItem {
public:
    CCMenuItemSprite();

    static CCMenuItemSprite* create(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                                    CCObject* target, SEL_MenuHandler selector);
    bool initWithNormalSprite(CCNode* normalSprite, CCNode* selectedSprite, CCNode* disabledSprite,
                              CCObject* target, SEL_MenuHandler selector);

    virtual CCNode* getNormalImage();
    // The item takes the image's size; the previous image is removed with cleanup.
    virtual void setNormalImage(CCNode* image);
    virtual CCNode* getSelectedImage();
    virtual void setSelectedImage(CCNode* image);
    virtual CCNode* getDisabledImage();
    virtual void setDisabledImage(CCNode* image);
    // Shows the normal image, or the disabled one for a disabled item that has one.
    virtual void updateImagesVisibility();

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    // An image removed other than through its setter is forgotten, not left dangling.
    void removeChild(CCNode* child, bool cleanup) override;
    using CCMenuItem::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    using CCMenuItem::removeAllChildren;

protected:
    CCNode* m_pNormalImage;
    CCNode* m_pSelectedImage;
    CCNode* m_pDisabledImage;

private:
    // Replaces the image held in `slot` by `image`, as a child with the tag.
    void replaceImage(CCNode*& slot, CCNode* image, int tag);
    // The selected or disabled image.
    void setStateImage(CCNode*& slot, CCNode* image, int tag);
};

// A sprite menu item whose images are sprites made from sprite frames.
class CCMenuItemImage : public CCMenuItemSprite {
public:
    CCMenuItemImage();
    ~CCMenuItemImage() override;

    // Enabled, unselected, without images.
    static CCMenuItemImage* create();
    bool init() override;

    // Each call makes a new sprite of the frame and replaces that image.
    void setNormalSpriteFrame(CCSpriteFrame* frame);
    void setSelectedSpriteFrame(CCSpriteFrame* frame);
    void setDisabledSpriteFrame(CCSpriteFrame* frame);
};

} // namespace cc
