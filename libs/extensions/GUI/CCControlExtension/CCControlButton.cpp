/*
 * Implements a button control that keeps four dictionaries keyed by control state, holding titles,
 * title colours, title label nodes and nine-slice backgrounds, and shows one label and one
 * background at a time. Setters write into these tables and then call needsLayout, but only when
 * they changed the current state. needsLayout picks the current state's entries, falling back to
 * the normal state's. It then sizes the background and centres both nodes. setHighlighted drives
 * that relayout and the optional zoom, and the touch handlers turn a press, drag and release into
 * control events through sendActionsForControlEvents.
 */
#include "GUI/CCControlExtension/CCControlButton.h"

#include "GUI/CCControlExtension/CCControlUtils.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "touch_dispatcher/CCTouch.h"

namespace cc {
namespace extension {

namespace {

// Each table starts empty; keys are the control state cast to long.
CCDictionary* newTable() { return CCDictionary::create(); }

// The state's entry, else the normal state's (either may be missing).
CCObject* entryForState(CCDictionary* table, CCControlState state)
{
    if (!table)
        return NULL;
    // A missing entry for the asked state falls through to the normal state's entry, so a state
    // never set inherits the normal look; a null table yields NULL.
    CCObject* entry = table->objectForKey(static_cast<long>(state));
    return entry ? entry : table->objectForKey(static_cast<long>(kCCControlStateNormal));
}

} // namespace

// m_bParentInited stays false until the dispatch tables exist, so needsLayout does nothing before
// initWithLabelAndBackgroundSprite reaches that point. Margins default to 8 horizontal and 2
// vertical.
CCControlButton::CCControlButton()
    : m_currentTitleColor(ccWHITE),
      m_doesAdjustBackgroundImage(false),
      m_zoomOnTouchDown(false),
      m_isPushed(false),
      m_bParentInited(false),
      m_marginV(2),
      m_marginH(8)
{
}

CCControlButton::~CCControlButton() {}

CCControlButton* CCControlButton::create()
{
    // Two-phase construction: on success the object is autoreleased; on failure it is deleted at
    // once and NULL is returned.
    CCControlButton* button = new CCControlButton();
    if (button->init()) {
        button->autorelease();
        return button;
    }
    delete button;
    return NULL;
}

CCControlButton* CCControlButton::create(CCNode* label, CCScale9Sprite* backgroundSprite)
{
    CCControlButton* button = new CCControlButton();
    if (button->initWithLabelAndBackgroundSprite(label, backgroundSprite)) {
        button->autorelease();
        return button;
    }
    delete button;
    return NULL;
}

CCControlButton* CCControlButton::create(const char* title, const char* fontName, float fontSize)
{
    CCControlButton* button = new CCControlButton();
    if (button->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize)) {
        button->autorelease();
        return button;
    }
    delete button;
    return NULL;
}

CCControlButton* CCControlButton::create(CCScale9Sprite* sprite)
{
    CCControlButton* button = new CCControlButton();
    if (button->initWithBackgroundSprite(sprite)) {
        button->autorelease();
        return button;
    }
    delete button;
    return NULL;
}

bool CCControlButton::init()
{
    // The default button has an empty Helvetica 12 label and an empty nine-slice background.
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Helvetica", 12), CCScale9Sprite::create());
}

bool CCControlButton::initWithTitleAndFontNameAndFontSize(const char* title, const char* fontName, float fontSize)
{
    // A null title becomes an empty label rather than a failure.
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create(title ? title : "", fontName, fontSize),
                                            CCScale9Sprite::create());
}

bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* sprite)
{
    // This default label differs from init's: Arial at size 30.
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Arial", 30), sprite);
}

bool CCControlButton::initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite)
{
    // A null label or background, or a failed base init, fails the whole init before any state is
    // touched.
    if (!label || !backgroundSprite || !CCControl::init())
        return false;
    // The references keep both nodes alive while they are moved into the tables and the node tree
    // below, since the caller may hold them only through autorelease.
    CCRefPtr<CCNode> keptLabel(label);
    CCRefPtr<CCScale9Sprite> keptBackground(backgroundSprite);

    // The flag is set before the tables are built, so the needsLayout calls that follow run. With
    // empty tables, the first one finds no label or background and sets a zero content size.
    m_bParentInited = true;
    m_titleDispatchTable.reset(newTable());
    m_titleColorDispatchTable.reset(newTable());
    m_titleLabelDispatchTable.reset(newTable());
    m_backgroundSpriteDispatchTable.reset(newTable());
    setTouchEnabled(true);
    m_isPushed = false;
    m_zoomOnTouchDown = true;
    m_currentTitle = nullptr;
    m_doesAdjustBackgroundImage = true;
    needsLayout();
    // A zero preferred size switches on fitting the background to the title plus margins.
    setPreferredSize(CCSizeZero);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));

    m_titleLabel = keptLabel;
    m_backgroundSprite = keptBackground;
    setColor(ccWHITE);
    setOpacity(255);
    setOpacityModifyRGB(true);

    // Only a node that speaks CCLabelProtocol gives a normal title. Any other label leaves the
    // title table empty and keeps its own text.
    CCLabelProtocol* text = dynamic_cast<CCLabelProtocol*>(label);
    setTitleForState(text ? CCString::create(text->getString()) : NULL, kCCControlStateNormal);
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(label))
        setTitleColorForState(rgba->getColor(), kCCControlStateNormal);
    // The label and background are registered last, so their insertion and the final layout see
    // the title and colour already stored.
    setTitleLabelForState(label, kCCControlStateNormal);
    setBackgroundSpriteForState(backgroundSprite, kCCControlStateNormal);
    setLabelAnchorPoint(CCPoint(0.5f, 0.5f));
    needsLayout();
    return true;
}

// Changes only the pointer; the next needsLayout replaces it with the current state's table entry.
void CCControlButton::setBackgroundSprite(CCScale9Sprite* sprite) { m_backgroundSprite.reset(sprite); }

void CCControlButton::layoutIfCurrent(CCControlState state)
{
    // Entries for states other than the shown one change nothing on screen, so relayout is skipped
    // for them.
    if (state == getState())
        needsLayout();
}

CCString* CCControlButton::getTitleForState(CCControlState state)
{
    // With no table yet this yields an empty string, whereas a table with no usable entry yields
    // NULL.
    if (!m_titleDispatchTable)
        return CCString::create("");
    return static_cast<CCString*>(entryForState(m_titleDispatchTable.get(), state));
}

void CCControlButton::setTitleForState(CCString* title, CCControlState state)
{
    if (!m_titleDispatchTable)
        return;
    // Removing first lets a null title clear the state's own entry, so the getter falls back to
    // the normal title.
    m_titleDispatchTable->removeObjectForKey(static_cast<long>(state));
    if (title)
        m_titleDispatchTable->setObject(title, static_cast<long>(state));
    layoutIfCurrent(state);
}

ccColor3B CCControlButton::getTitleColorForState(CCControlState state)
{
    // When neither the state nor the normal state has a colour, white is used.
    CCColor3bObject* colour = static_cast<CCColor3bObject*>(entryForState(m_titleColorDispatchTable.get(), state));
    return colour ? colour->value : ccWHITE;
}

void CCControlButton::setTitleColorForState(ccColor3B color, CCControlState state)
{
    if (!m_titleColorDispatchTable)
        return;
    CCColor3bObject* colour = new CCColor3bObject(color);
    colour->autorelease();
    // setObject overwrites any colour already stored for this state; colours are never removed.
    m_titleColorDispatchTable->setObject(colour, static_cast<long>(state));
    layoutIfCurrent(state);
}

CCNode* CCControlButton::getTitleLabelForState(CCControlState state)
{
    return static_cast<CCNode*>(entryForState(m_titleLabelDispatchTable.get(), state));
}

void CCControlButton::setTitleLabelForState(CCNode* label, CCControlState state)
{
    replaceTitleLabel(label, state);
    layoutIfCurrent(state);
}

void CCControlButton::replaceTitleLabel(CCNode* label, CCControlState state)
{
    if (!m_titleLabelDispatchTable)
        return;
    // Holding the new label first matters when it is the same object as the old entry, since
    // removing that entry and child could otherwise free it.
    CCRefPtr<CCNode> kept(label);  // it may be the old one
    const long key = static_cast<long>(state);
    if (CCNode* old = static_cast<CCNode*>(m_titleLabelDispatchTable->objectForKey(key))) {
        removeChild(old, true);
        m_titleLabelDispatchTable->removeObjectForKey(key);
    }
    if (!label)
        return;
    m_titleLabelDispatchTable->setObject(label, key);
    // New labels start hidden; needsLayout makes only the current state's label visible. Z-order 1
    // keeps it above backgrounds, which are added at the default order.
    label->setVisible(false);
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    addChild(label, 1);
}

void CCControlButton::setTitleTTFForState(const char* fontName, CCControlState state)
{
    CCString* title = getTitleForState(state);
    // The new TTF label takes the state's title, or the normal title through the fallback, at size
    // 12. Font size is set separately through setTitleTTFSizeForState.
    setTitleLabelForState(CCLabelTTF::create(title ? title->getCString() : "", fontName, 12), state);
}

const char* CCControlButton::getTitleTTFForState(CCControlState state)
{
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontName() : "";
}

void CCControlButton::setTitleTTFSizeForState(float size, CCControlState state)
{
    // Through the fallback, a state without its own label resizes the normal state's label. A
    // label that is not TTF is left unchanged.
    if (CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state)))
        label->setFontSize(size);
}

float CCControlButton::getTitleTTFSizeForState(CCControlState state)
{
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    // 0 means the state's label, after fallback, is missing or not a TTF label.
    return label ? label->getFontSize() : 0.0f;
}

void CCControlButton::setTitleBMFontForState(const char* fntFile, CCControlState state)
{
    CCString* title = getTitleForState(state);
    setTitleLabelForState(CCLabelBMFont::create(title ? title->getCString() : "", fntFile), state);
}

const char* CCControlButton::getTitleBMFontForState(CCControlState state)
{
    CCLabelBMFont* label = dynamic_cast<CCLabelBMFont*>(getTitleLabelForState(state));
    // An empty string means the label is missing or is not a bitmap-font label.
    return label ? label->getFntFile() : "";
}

CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(CCControlState state)
{
    return static_cast<CCScale9Sprite*>(entryForState(m_backgroundSpriteDispatchTable.get(), state));
}

void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state)
{
    if (!m_backgroundSpriteDispatchTable)
        return;
    // Same keep-alive, remove-then-add sequence as replaceTitleLabel, for when the sprite is
    // already the stored one.
    CCRefPtr<CCScale9Sprite> kept(sprite);
    const long key = static_cast<long>(state);
    if (CCNode* old = static_cast<CCNode*>(m_backgroundSpriteDispatchTable->objectForKey(key))) {
        removeChild(old, true);
        m_backgroundSpriteDispatchTable->removeObjectForKey(key);
    }
    if (sprite) {
        m_backgroundSpriteDispatchTable->setObject(sprite, key);
        sprite->setVisible(false);
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        addChild(sprite);
        // A non-zero preferred size is pushed onto backgrounds added later, matching what
        // setPreferredSize did to the existing ones.
        if (m_preferredSize.width != 0 || m_preferredSize.height != 0)
            sprite->setPreferredSize(m_preferredSize);
    }
    layoutIfCurrent(state);
}

void CCControlButton::setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state)
{
    setBackgroundSpriteForState(CCScale9Sprite::createWithSpriteFrame(spriteFrame), state);
}

void CCControlButton::setPreferredSize(CCSize size)
{
    // Only exactly (0, 0) means fit to title. A size such as (0, 40) turns fitting off;
    // needsLayout then fills the zero width with the title's width.
    if (size.width == 0 && size.height == 0) {
        m_doesAdjustBackgroundImage = true;
    } else {
        m_doesAdjustBackgroundImage = false;
        CCDictElement* element = NULL;
        // Every state's background receives the size, not just the one on screen.
        CCDICT_FOREACH(m_backgroundSpriteDispatchTable.get(), element)
        {
            static_cast<CCScale9Sprite*>(element->getObject())->setPreferredSize(size);
        }
    }
    m_preferredSize = size;
    needsLayout();
}

void CCControlButton::setLabelAnchorPoint(CCPoint anchorPoint)
{
    m_labelAnchorPoint = anchorPoint;
    if (m_titleLabel)
        m_titleLabel->setAnchorPoint(anchorPoint);
}

void CCControlButton::setMargins(int marginH, int marginV)
{
    // The arguments come horizontal first, the reverse of the order in which the fields are
    // stored.
    m_marginV = marginV;
    m_marginH = marginH;
    needsLayout();
}

GLubyte CCControlButton::getOpacity() { return CCControl::getOpacity(); }

void CCControlButton::setOpacity(GLubyte opacity)
{
    CCControl::setOpacity(opacity);
    CCDictElement* element = NULL;
    // The opacity reaches each background in every state; title labels are not changed here.
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable.get(), element)
    {
        static_cast<CCScale9Sprite*>(element->getObject())->setOpacity(opacity);
    }
}

const ccColor3B& CCControlButton::getColor() { return CCControl::getColor(); }

void CCControlButton::setColor(const ccColor3B& color)
{
    CCControl::setColor(color);
    CCDictElement* element = NULL;
    // Like opacity, the colour tints every state's background but not the title labels.
    CCDICT_FOREACH(m_backgroundSpriteDispatchTable.get(), element)
    {
        static_cast<CCScale9Sprite*>(element->getObject())->setColor(color);
    }
}

void CCControlButton::setEnabled(bool enabled)
{
    CCControl::setEnabled(enabled);
    // Enabling or disabling can change the state, so the shown entries are reselected.
    needsLayout();
}

void CCControlButton::setSelected(bool selected)
{
    CCControl::setSelected(selected);
    needsLayout();
}

void CCControlButton::setHighlighted(bool highlighted)
{
    // The state is written directly before the base call, so the relayout below sees normal or
    // highlighted.
    m_eState = highlighted ? kCCControlStateHighlighted : kCCControlStateNormal;
    CCControl::setHighlighted(highlighted);
    // Any running zoom is stopped first, so two scale actions never run at once on the button.
    if (CCAction* zoom = getActionByTag(kZoomActionTag))
        stopAction(zoom);
    needsLayout();
    if (m_zoomOnTouchDown) {
        // It grows to 1.1 only while highlighted, enabled and not selected; otherwise it eases
        // back to 1.0 over the same 0.05 seconds.
        const float scale = isHighlighted() && isEnabled() && !isSelected() ? 1.1f : 1.0f;
        CCAction* zoom = CCScaleTo::create(0.05f, scale);
        zoom->setTag(kZoomActionTag);
        runAction(zoom);
    }
}

void CCControlButton::needsLayout()
{
    if (!m_bParentInited)
        return;
    // The outgoing label and background are hidden first, because the node for the new state may
    // be a different one.
    if (m_titleLabel)
        m_titleLabel->setVisible(false);
    if (m_backgroundSprite)
        m_backgroundSprite->setVisible(false);
    setLabelAnchorPoint(m_labelAnchorPoint);

    const CCControlState state = getState();
    // The title and colour come from the tables with fallback, and the fallback title is pushed
    // into the chosen label. A null title leaves the label's text as it was.
    m_currentTitle.reset(getTitleForState(state));
    m_currentTitleColor = getTitleColorForState(state);
    m_titleLabel.reset(getTitleLabelForState(state));
    if (CCLabelProtocol* text = dynamic_cast<CCLabelProtocol*>(m_titleLabel.get())) {
        if (m_currentTitle)
            text->setString(m_currentTitle->getCString());
    }
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(m_titleLabel.get()))
        rgba->setColor(m_currentTitleColor);
    m_backgroundSprite.reset(getBackgroundSpriteForState(state));

    const CCSize titleSize = m_titleLabel ? m_titleLabel->boundingBox().size : CCSizeZero;
    if (m_backgroundSprite) {
        // Example: a 100x20 title with margins 8 and 2 gets a 116x24 background.
        if (m_doesAdjustBackgroundImage) {
            m_backgroundSprite->setContentSize(
                CCSize(titleSize.width + m_marginH * 2, titleSize.height + m_marginV * 2));
        } else {
            // Without fitting, a non-positive preferred width or height takes the title's width or
            // height instead.
            CCSize size = m_backgroundSprite->getPreferredSize();
            if (size.width <= 0)
                size.width = titleSize.width;
            if (size.height <= 0)
                size.height = titleSize.height;
            m_backgroundSprite->setContentSize(size);
        }
    }

    CCRect bounds;
    // Content size is the size of the union of the two bounding boxes. For a centred 100x20 label
    // on a 116x24 background, that is 116x24.
    if (m_titleLabel && m_backgroundSprite)
        bounds = CCControlUtils::CCRectUnion(m_titleLabel->boundingBox(), m_backgroundSprite->boundingBox());
    else if (m_titleLabel)
        bounds = m_titleLabel->boundingBox();
    else if (m_backgroundSprite)
        bounds = m_backgroundSprite->boundingBox();
    setContentSize(bounds.size);

    // Both nodes are centred in the new content size. Example: for 116x24 the centre is (58, 12).
    const CCPoint centre(getContentSize().width / 2, getContentSize().height / 2);
    if (m_titleLabel) {
        m_titleLabel->setPosition(centre);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setPosition(centre);
        m_backgroundSprite->setVisible(true);
    }
}

bool CCControlButton::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    (void)event;
    // Returning false declines the touch, so a press outside the button, or on a disabled or
    // hidden one, gets no further callbacks.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents())
        return false;
    m_isPushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(kCCControlEventTouchDown);
    return true;
}

void CCControlButton::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    (void)event;
    // While disabled, no longer pushed or selected, a drag only clears the highlight and sends no
    // event.
    if (!isEnabled() || !isPushed() || isSelected()) {
        if (isHighlighted())
            setHighlighted(false);
        return;
    }
    const bool inside = isTouchInside(touch);
    // The four branches map entering, staying inside, leaving and staying outside to their drag
    // events; the highlight follows the touch in and out.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(kCCControlEventTouchDragEnter);
    } else if (inside) {
        sendActionsForControlEvents(kCCControlEventTouchDragInside);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(kCCControlEventTouchDragExit);
    } else {
        sendActionsForControlEvents(kCCControlEventTouchDragOutside);
    }
}

void CCControlButton::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    (void)event;
    // Pushed is cleared before unhighlighting. Where the touch ends picks up-inside or up-outside,
    // whatever happened during the drag.
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? kCCControlEventTouchUpInside : kCCControlEventTouchUpOutside);
}

void CCControlButton::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    (void)touch;
    (void)event;
    // A cancel resets the same way as a release but sends only the cancel event, with no position
    // test.
    m_isPushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(kCCControlEventTouchCancel);
}

} // namespace extension
} // namespace cc
