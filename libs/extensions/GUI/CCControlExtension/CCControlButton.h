/*
 * Declares the button control and a small object wrapper that lets a colour be stored in a
 * dictionary. The button owns four per-state dictionaries plus the currently shown title, colour,
 * label and background, which needsLayout recomputes from those tables. Most members are virtual
 * accessors. The per-state setters and the touch overrides are where behaviour lives, and the two
 * private helpers share the relayout and label-replacement steps.
 */
#pragma once

#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "cocoa/CCString.h"

namespace cc {

class CCSpriteFrame;

namespace extension {

// A colour as an object, for the button's per-state colour table.
class CCColor3bObject : public CCObject {
public:
    explicit CCColor3bObject(ccColor3B color) : value(color) {}
    // Copied in by value at construction; read back when a state's title colour is looked up.
    ccColor3B value;
};

// A control with a title label and a nine-slice background, each per state. A press
// highlights it (and, when asked, zooms it to 1.1) and reports the touch as events.
class CCControlButton : public CCControl {
public:
    // Tag of the running zoom action.
    static constexpr int kZoomActionTag = static_cast<int>(0xCCCB0001u);

    // Builds an uninitialised button; one of the init methods must run before it is used.
    CCControlButton();
    ~CCControlButton() override;

    // Each create returns an autoreleased button, or NULL when its init fails.
    static CCControlButton* create();
    static CCControlButton* create(CCNode* label, CCScale9Sprite* backgroundSprite);
    static CCControlButton* create(const char* title, const char* fontName, float fontSize);
    static CCControlButton* create(CCScale9Sprite* sprite);

    // Builds an empty Helvetica 12 title over an empty background.
    bool init() override;
    virtual bool initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(const char* title, const char* fontName, float fontSize);
    virtual bool initWithBackgroundSprite(CCScale9Sprite* sprite);

    // These current values are whatever the last needsLayout chose for the current state.
    virtual CCString* getCurrentTitle() const { return m_currentTitle.get(); }
    virtual const ccColor3B& getCurrentTitleColor() const { return m_currentTitleColor; }
    virtual CCNode* getTitleLabel() const { return m_titleLabel.get(); }
    // Only swaps the pointer; the next layout replaces it with the table's label for the state.
    virtual void setTitleLabel(CCNode* label) { m_titleLabel.reset(label); }
    virtual CCScale9Sprite* getBackgroundSprite() const { return m_backgroundSprite.get(); }
    virtual void setBackgroundSprite(CCScale9Sprite* sprite);
    virtual const CCSize& getPreferredSize() const { return m_preferredSize; }
    // (0, 0) fits the background to the title; any other size is given to every background.
    virtual void setPreferredSize(CCSize size);
    virtual bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    virtual const CCPoint& getLabelAnchorPoint() const { return m_labelAnchorPoint; }
    virtual void setLabelAnchorPoint(CCPoint anchorPoint);
    virtual CCDictionary* getTitleDispatchTable() const { return m_titleDispatchTable.get(); }
    // The table setters swap the dictionary wholesale, with no relayout or child changes.
    virtual void setTitleDispatchTable(CCDictionary* table) { m_titleDispatchTable.reset(table); }
    virtual CCDictionary* getTitleColorDispatchTable() const { return m_titleColorDispatchTable.get(); }
    virtual void setTitleColorDispatchTable(CCDictionary* table) { m_titleColorDispatchTable.reset(table); }
    virtual CCDictionary* getTitleLabelDispatchTable() const { return m_titleLabelDispatchTable.get(); }
    virtual void setTitleLabelDispatchTable(CCDictionary* table) { m_titleLabelDispatchTable.reset(table); }
    virtual CCDictionary* getBackgroundSpriteDispatchTable() const { return m_backgroundSpriteDispatchTable.get(); }
    virtual void setBackgroundSpriteDispatchTable(CCDictionary* table) { m_backgroundSpriteDispatchTable.reset(table); }
    virtual int getVerticalMargin() const { return m_marginV; }
    // Returns the horizontal margin.
    virtual int getHorizontalOrigin() const { return m_marginH; }
    // Takes the horizontal margin first, then the vertical one.
    virtual void setMargins(int marginH, int marginV);

    // Every getter falls back to the normal state's entry.
    virtual CCString* getTitleForState(CCControlState state);
    virtual void setTitleForState(CCString* title, CCControlState state);
    virtual ccColor3B getTitleColorForState(CCControlState state);
    virtual void setTitleColorForState(ccColor3B color, CCControlState state);
    virtual CCNode* getTitleLabelForState(CCControlState state);
    virtual void setTitleLabelForState(CCNode* label, CCControlState state);
    virtual void setTitleTTFForState(const char* fontName, CCControlState state);
    virtual const char* getTitleTTFForState(CCControlState state);
    virtual void setTitleTTFSizeForState(float size, CCControlState state);
    virtual float getTitleTTFSizeForState(CCControlState state);
    virtual void setTitleBMFontForState(const char* fntFile, CCControlState state);
    virtual const char* getTitleBMFontForState(CCControlState state);
    virtual CCScale9Sprite* getBackgroundSpriteForState(CCControlState state);
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state);
    virtual void setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state);

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    GLubyte getOpacity() override;
    void setOpacity(GLubyte opacity) override;
    const ccColor3B& getColor() override;
    void setColor(const ccColor3B& color) override;

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void needsLayout() override;

    // True from an accepted touch-began until the touch ends or is cancelled.
    bool isPushed() const { return m_isPushed; }

protected:
    // Title label text for the current state, after fallback to the normal state.
    CCRefPtr<CCString> m_currentTitle;
    ccColor3B m_currentTitleColor;
    // True while the preferred size is (0, 0); the background is then sized to the title plus
    // margins.
    bool m_doesAdjustBackgroundImage;
    CCRefPtr<CCNode> m_titleLabel;
    CCRefPtr<CCScale9Sprite> m_backgroundSprite;
    CCSize m_preferredSize;
    bool m_zoomOnTouchDown;
    // Applied to the current label on each layout.
    CCPoint m_labelAnchorPoint;
    bool m_isPushed;
    // Guards needsLayout until the dispatch tables are created.
    bool m_bParentInited;
    CCRefPtr<CCDictionary> m_titleDispatchTable;
    CCRefPtr<CCDictionary> m_titleColorDispatchTable;
    CCRefPtr<CCDictionary> m_titleLabelDispatchTable;
    CCRefPtr<CCDictionary> m_backgroundSpriteDispatchTable;
    // Margins are added on each side, so the background grows by twice each value.
    int m_marginV;
    int m_marginH;

private:
    // needsLayout when the state is the current one.
    void layoutIfCurrent(CCControlState state);
    // Makes `label` the state's title label: added hidden, replacing the old one.
    void replaceTitleLabel(CCNode* label, CCControlState state);
};

} // namespace extension
} // namespace cc
