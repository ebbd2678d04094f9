#include "UI/GuideSpotLightControl.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "actions/CCActionInterval.h"
#include "CCDirector.h"
#include "CCProtocols.h"
#include "Data/ResourceManage.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "math/kmGL.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "support/TransformUtils.h"
#include "textures/CCTexture2D.h"
#include "touch_dispatcher/CCTouch.h"
#include "UI/CreateNode.h"
#include "UI/UIPriorities.h"

using namespace cc;
using namespace cc::extension;

namespace {

const char* const kSpotLightLayout = "QUV_UIControl_GuideSpotLight.ccbi";
const float kFadeInTime = 0.7f;
// Between the arrow and a hint beside it.
const float kHintGap = 8;
// Boxes that share no more than this along either side do not cover each other.
const float kHair = 1;
// What a unit of area cut by the screen's edge costs against one covering a word.
const float kCutWeight = 1000;
// What a unit of area of a word or a button costs against one of a list row's bare frame:
// an arrow on the empty corner of the next row hides less than one on a line of words.
const float kWordWeight = 4;
// What a unit of the words lying across a panel's edge costs, as much as one over a row.
const float kEdgeWeight = 1;
// The arrow's places along the edge of what it points at, besides its middle; the step by
// which the words stand further beyond it, where nearer they would cover what is read.
const int kArrowPlaces = 8;
const float kFurtherStep = 8;
// Over the running scene's screens, under its popups.
const int kSpotLightZOrder = 1;
// How long a lit node stays within a hair of where it stopped before it counts as at rest:
// one that moves slowly never does, however little it moves in a frame.
const float kRestTime = 0.25f;
// Beyond this ratio of its baked area a node has grown or shrunk, not breathed.
const float kGrowth = 2;

CCRect screenBox(CCNode* node)
{
    const CCSize& size = node->getContentSize();
    return CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), node->nodeToWorldTransform());
}

// A node's box where its position, anchor and size put it, in its parent's space.
CCRect placedBox(CCNode* node, const CCPoint& at)
{
    const CCSize& size = node->getContentSize();
    const CCPoint& anchor = node->getAnchorPoint();
    return CCRect(at.x - anchor.x * size.width, at.y - anchor.y * size.height, size.width, size.height);
}

// The position that puts a node's box with its lower left corner at `corner`.
CCPoint positionFor(CCNode* node, const CCPoint& corner)
{
    const CCSize& size = node->getContentSize();
    const CCPoint& anchor = node->getAnchorPoint();
    return CCPoint(corner.x + anchor.x * size.width, corner.y + anchor.y * size.height);
}

float sharedArea(const CCRect& a, const CCRect& b, float hair = kHair)
{
    const float width = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) - hair;
    const float height = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) - hair;
    return width > 0 && height > 0 ? width * height : 0;
}

CCRect overlap(const CCRect& a, const CCRect& b)
{
    const float left = std::max(a.getMinX(), b.getMinX()), bottom = std::max(a.getMinY(), b.getMinY());
    return CCRect(left, bottom, std::max(0.0f, std::min(a.getMaxX(), b.getMaxX()) - left),
                  std::max(0.0f, std::min(a.getMaxY(), b.getMaxY()) - bottom));
}

// What a scroll view that clips shows, on screen.
CCRect shownBy(CCScrollView* scroll)
{
    const CCSize& size = scroll->getViewSize();
    return CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), scroll->nodeToWorldTransform());
}

// What of the screen the scroll views that hold the node and clip let it show in.
CCRect shownArea(CCNode* node, CCRect screen)
{
    for (CCNode* up = node->getParent(); up; up = up->getParent())
        if (auto* scroll = dynamic_cast<CCScrollView*>(up); scroll && scroll->isClippingToBounds())
            screen = overlap(screen, shownBy(scroll));
    return screen;
}

float midX(const CCRect& box) { return box.getMinX() + box.size.width / 2; }

bool within(CCNode* node, CCNode* ancestor)
{
    for (CCNode* up = node; up; up = up->getParent())
        if (up == ancestor)
            return true;
    return false;
}

// Whether two transforms put a node of the size in the same place on screen, corner for
// corner: a slow breath about a corner moves the far corners though the near one stays.
bool sameTransform(const CCAffineTransform& a, const CCAffineTransform& b, const CCSize& size)
{
    const float kNear = 0.01f;
    for (const CCPoint& corner : {CCPoint(0, 0), CCPoint(size.width, 0), CCPoint(0, size.height)}) {
        const CCPoint p = __CCPointApplyAffineTransform(corner, a), q = __CCPointApplyAffineTransform(corner, b);
        if (std::fabs(p.x - q.x) >= kNear || std::fabs(p.y - q.y) >= kNear)
            return false;
    }
    return true;
}

float areaScale(const CCAffineTransform& t) { return std::fabs(t.a * t.d - t.b * t.c); }

// Whether a node of the size stands on the screen where it was baked: its middle within a
// hair of the baked one, or what changed since is a scale or a turn about a point of its
// baked box (a breath about a corner, a spin); not when it grew from nothing or slid away.
bool standsWhereBaked(const CCAffineTransform& baked, const CCAffineTransform& now, const CCSize& size)
{
    const float bakedArea = areaScale(baked), area = areaScale(now);
    if (area > kGrowth * bakedArea || bakedArea > kGrowth * area)
        return false;
    const CCPoint middle(size.width / 2, size.height / 2);
    const CCPoint was = __CCPointApplyAffineTransform(middle, baked), is = __CCPointApplyAffineTransform(middle, now);
    if (std::hypot(is.x - was.x, is.y - was.y) <= kHair)
        return true;
    if (bakedArea < 1e-6f)
        return false;
    // The change on screen maps p to L p + t; the point it keeps solves (I - L) p = t.
    const CCAffineTransform change = CCAffineTransformConcat(CCAffineTransformInvert(baked), now);
    const float m11 = 1 - change.a, m12 = -change.c, m21 = -change.b, m22 = 1 - change.d;
    const float det = m11 * m22 - m12 * m21;
    if (std::fabs(det) < 1e-6f)
        return false;  // a slide keeps no point
    const CCPoint kept((m22 * change.tx - m12 * change.ty) / det, (m11 * change.ty - m21 * change.tx) / det);
    const CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), baked);
    return kept.x >= box.getMinX() - kHair && kept.x <= box.getMaxX() + kHair && kept.y >= box.getMinY() - kHair &&
           kept.y <= box.getMaxY() + kHair;
}

// Where the node and its ancestors are put in their parents, whatever they turn or scale
// to about their anchors: what a spin or a breath leaves as it was, and a panel that slides
// or a list that scrolls changes.
CCPoint placeOf(CCNode* node)
{
    CCPoint place;
    for (CCNode* up = node; up; up = up->getParent())
        place = place + up->getPosition();
    return place;
}

bool samePlace(const CCPoint& a, const CCPoint& b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }

bool sameBoxes(const GuideSpotLightControl::KeepClear& a, const GuideSpotLightControl::KeepClear& b)
{
    const float kNear = 0.5f;
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [kNear](const auto& p, const auto& q) {
               const CCRect &x = p.box, &y = q.box;
               return std::fabs(x.getMinX() - y.getMinX()) < kNear && std::fabs(x.getMinY() - y.getMinY()) < kNear &&
                      std::fabs(x.size.width - y.size.width) < kNear && std::fabs(x.size.height - y.size.height) < kNear;
           });
}

// The button a node is, or is part of, while a finger holds it down; else null.
CCMenuItem* heldButton(CCNode* node)
{
    for (CCNode* up = node; up; up = up->getParent())
        if (CCMenuItem* item = dynamic_cast<CCMenuItem*>(up)) {
            CCMenu* menu = dynamic_cast<CCMenu*>(item->getParent());
            return menu && item->isSelected() && menu->getState() == kCCMenuStateTrackingTouch ? item : nullptr;
        }
    return nullptr;
}

// A finger drags a list that holds the node.
bool draggedByFinger(CCNode* node)
{
    for (CCNode* up = node->getParent(); up; up = up->getParent())
        if (auto* list = dynamic_cast<CCScrollView*>(up); list && list->isDragging() && list->isTouchMoved())
            return true;
    return false;
}

// Scrolled out of all that the scroll views holding it show.
bool clippedAway(CCNode* node)
{
    const CCRect box = screenBox(node);
    const CCRect shown = shownArea(node, box);
    return box.size.width > 0 && box.size.height > 0 && (shown.size.width <= 0 || shown.size.height <= 0);
}

// Where a list comes to rest along one axis it scrolls: between its limits, or at the one
// its relocation keeps when its content is shorter than its view.
void restingRange(float low, float high, bool keepsLow, float& from, float& to)
{
    from = low <= high ? low : (keepsLow ? low : high);
    to = low <= high ? high : from;
}

// The most two spans can share once the first is shifted by some amount in [from, to]:
// the nearer to centred on the second, the more.
float mostShared(float min, float max, float otherMin, float otherMax, float from, float to)
{
    const float shift = std::clamp((otherMin + otherMax) / 2 - (min + max) / 2, from, to);
    return std::min(max + shift, otherMax) - std::max(min + shift, otherMin);
}

// Whether the player can bring `part` (on screen) into sight by dragging the list, along
// its direction and within its content, where `around` (on screen) is what the views
// holding the list show of it.
bool bringsIntoSight(CCScrollView* list, const CCRect& part, const CCRect& around)
{
    const CCScrollViewDirection direction = list->getDirection();
    if (!list->isTouchEnabled() || direction == kCCScrollViewDirectionNone || part.size.width <= 0 || part.size.height <= 0)
        return false;
    // In the list's space, where dragging moves its content by the change of its offset.
    const CCAffineTransform toList = list->worldToNodeTransform();
    const CCRect node = CCRectApplyAffineTransform(part, toList);
    const CCSize& size = list->getViewSize();
    const CCRect view = overlap(CCRect(0, 0, size.width, size.height), CCRectApplyAffineTransform(around, toList));
    if (view.size.width <= 0 || view.size.height <= 0)
        return false;
    const CCPoint offset = list->getContentOffset(), low = list->minContainerOffset(), high = list->maxContainerOffset();
    float fromX = offset.x, toX = offset.x, fromY = offset.y, toY = offset.y;
    if (direction != kCCScrollViewDirectionVertical)
        restingRange(low.x, high.x, false, fromX, toX);
    if (direction != kCCScrollViewDirectionHorizontal)
        restingRange(low.y, high.y, true, fromY, toY);
    return mostShared(node.getMinX(), node.getMaxX(), view.getMinX(), view.getMaxX(), fromX - offset.x, toX - offset.x) > kHair &&
           mostShared(node.getMinY(), node.getMaxY(), view.getMinY(), view.getMaxY(), fromY - offset.y, toY - offset.y) > kHair;
}

// The list whose drag can bring `part` (on screen), scrolled out of sight, back: the
// innermost clipping scroll view from `from` up that can, with the views inside it moving
// along; null when none can.
CCScrollView* listBringingBack(CCRect part, CCNode* from, const CCRect& screen)
{
    for (CCNode* up = from; up; up = up->getParent())
        if (auto* list = dynamic_cast<CCScrollView*>(up); list && list->isClippingToBounds()) {
            if (bringsIntoSight(list, part, shownArea(list, screen)))
                return list;
            part = overlap(part, shownBy(list));
        }
    return nullptr;
}

// Shown, and every ancestor up to the running scene shown. A button held down is on the
// screen though its face is hidden under the finger, its pressed face shown in its place.
bool onRunningScreen(CCNode* node)
{
    CCScene* running = CCDirector::sharedDirector()->getRunningScene();
    CCNode* held = heldButton(node);
    bool face = held && held != node;
    for (CCNode* up = node; up; up = up->getParent()) {
        face = face && up != held;
        if (!up->isVisible() && !face)
            return false;
        if (up == running)
            return true;
    }
    return false;
}

// A picture or colour that shows.
bool isPicture(CCNode* node)
{
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node);
    const bool picture = (dynamic_cast<CCSprite*>(node) && !dynamic_cast<CCLabelProtocol*>(node)) ||
                         dynamic_cast<CCLayerColor*>(node) || dynamic_cast<CCScale9Sprite*>(node);
    return picture && !(rgba && rgba->getDisplayedOpacity() == 0);
}

// A picture or colour drawn all over the screen: what lies under it (a screen's ground, a
// dialog's dimming) is not what the player reads.
bool coversScreen(CCNode* node, const CCRect& screen)
{
    if (!isPicture(node))
        return false;
    const CCRect box = screenBox(node);
    return box.getMinX() <= screen.getMinX() + kHair && box.getMinY() <= screen.getMinY() + kHair &&
           box.getMaxX() >= screen.getMaxX() - kHair && box.getMaxY() >= screen.getMaxY() - kHair;
}

// What the player reads or presses under the spotlight, in the order it is drawn: every
// word, button and list row, but for the highlight and what holds it, and but for what a
// picture or colour covering the whole screen is drawn over; each with what covering a
// unit of it costs. And the panels: pictures the words could lie within (at least as large
// as `panel` each way), whose edge they should not lie across.
void collectKeepClear(CCNode* node, CCNode* highlight, const CCRect& screen, CCRect view, const CCSize& panel,
                      GuideSpotLightControl::KeepClear& boxes)
{
    if (!node->isVisible() || within(node, highlight))
        return;
    CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(node);
    const bool read = label ? label->getString() && *label->getString()
                            : dynamic_cast<CCMenuItem*>(node) || dynamic_cast<CCControl*>(node) ||
                                  dynamic_cast<CCTableViewCell*>(node);
    auto drawSelf = [&] {
        if (coversScreen(node, screen))
            boxes.clear();
        if (read && !within(highlight, node)) {
            const CCRect box = screenBox(node);
            if (sharedArea(box, view) > 0)
                boxes.push_back({box, dynamic_cast<CCTableViewCell*>(node) ? 1 : kWordWeight});
        }
        if (isPicture(node)) {
            const CCRect box = overlap(screenBox(node), view);
            if (box.size.width >= panel.width && box.size.height >= panel.height)
                boxes.push_back({box, kEdgeWeight, true});
        }
    };
    if (label) {
        drawSelf();
        return;
    }
    if (auto* scroll = dynamic_cast<CCScrollView*>(node); scroll && scroll->isClippingToBounds())
        view = overlap(view, shownBy(scroll));
    // As a node is drawn: the children behind it, itself, the children in front.
    node->sortAllChildren();
    CCArray* children = node->getChildren();
    bool selfDrawn = false;
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (!selfDrawn && child->getZOrder() >= 0) {
            drawSelf();
            selfDrawn = true;
        }
        collectKeepClear(child, highlight, screen, view, panel, boxes);
    }
    if (!selfDrawn)
        drawSelf();
}

// Clears all of the texture being drawn, `scale` pixels a point, but the area kept.
void clearOutside(const CCRect& kept, float scale, int width, int height)
{
    const int left = std::clamp(int(std::floor(kept.getMinX() * scale)), 0, width);
    const int right = std::clamp(int(std::ceil(kept.getMaxX() * scale)), left, width);
    const int bottom = std::clamp(int(std::floor(kept.getMinY() * scale)), 0, height);
    const int top = std::clamp(int(std::ceil(kept.getMaxY() * scale)), bottom, height);
    const int strips[4][4] = {{0, 0, left, height},
                              {right, 0, width - right, height},
                              {left, 0, right - left, bottom},
                              {left, top, right - left, height - top}};
    GLfloat colour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    GLint scissor[4];
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    for (const auto& strip : strips)
        if (strip[2] > 0 && strip[3] > 0) {
            glScissor(strip[0], strip[1], strip[2], strip[3]);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissored)
        glDisable(GL_SCISSOR_TEST);
}

// The fade-in of the arrow and the words, stopped when they are hidden again.
const int kFadeInTag = 0x5f0;

void fadeIn(CCNode* node)
{
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node);
    if (!rgba)
        return;
    rgba->setOpacity(0);
    node->stopActionByTag(kFadeInTag);
    CCAction* fade = CCFadeIn::create(kFadeInTime);
    fade->setTag(kFadeInTag);
    node->runAction(fade);
}

void hide(CCNode* node)
{
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node)) {
        node->stopActionByTag(kFadeInTag);
        rgba->setOpacity(0);
    }
}

} // namespace

GuideSpotLightControl* GuideSpotLightControl::create() { return createNode<GuideSpotLightControl>(); }

GuideSpotLightControl* GuideSpotLightControl::control()
{
    return readScreenLayout<GuideSpotLightControl, GuideSpotLightControlLoader>(kSpotLightLayout, "spotlight");
}

bool GuideSpotLightControl::init()
{
    if (!CCLayer::init())
        return false;
    setOverlayTouches(this, kGuideTouchPriority, true);
    return true;
}

void GuideSpotLightControl::show()
{
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (!scene) {
        CCLog("GuideSpotLightControl: no running scene to show the spotlight in");
        return;
    }
    if (getParent() != scene) {
        removeFromParentAndCleanup(false);
        scene->addChild(this);
    }
    setZOrder(kSpotLightZOrder);
}

void GuideSpotLightControl::removeDarkening()
{
    if (m_DarkenSprite) {
        m_DarkenSprite->removeFromParent();
        m_DarkenSprite = nullptr;
    }
}

CCNode* GuideSpotLightControl::stencilFor(CCNode* node, const CCRect& box, const CCRect& shown)
{
    const CCSize& layerSize = getContentSize();
    CCRenderTexture* stencil = CCRenderTexture::create(int(layerSize.width), int(layerSize.height), kCCTexture2DPixelFormat_RGBA4444);
    if (!stencil)
        return nullptr;
    stencil->begin();
    kmGLPushMatrix();
    if (CCNode* parent = node ? node->getParent() : nullptr) {
        kmMat4 toScreen;
        const CCAffineTransform parentToScreen = parent->nodeToWorldTransform();
        CGAffineToGL(&parentToScreen, toScreen.mat);
        kmGLMultMatrix(&toScreen);
    }
    if (node)
        node->visit();
    kmGLPopMatrix();
    // What a scroll view clips of the node is not drawn there: no hole shows what is under it.
    const CCSize pixels = stencil->getSprite()->getTexture()->getContentSizeInPixels();
    clearOutside(shown, pixels.width / layerSize.width, int(pixels.width), int(pixels.height));
    m_LitBox = drawnWithin(stencil, overlap(box, shown));
    stencil->end();
    stencil->getSprite()->setColor(ccWHITE);
    stencil->getSprite()->ignoreAnchorPointForPosition(true);
    return stencil;
}

CCRect GuideSpotLightControl::drawnWithin(CCRenderTexture* stencil, const CCRect& box) const
{
    // What the node drew inside its box, read back from the stencil being drawn: a picture
    // inside a wider touch area, a face with clear margins, is lit, not its whole box.
    const CCSize pixels = stencil->getSprite()->getTexture()->getContentSizeInPixels();
    const float scale = pixels.width / getContentSize().width;
    const int left = std::max(0, int(std::floor(box.getMinX() * scale)));
    const int bottom = std::max(0, int(std::floor(box.getMinY() * scale)));
    const int right = std::min(int(pixels.width), int(std::ceil(box.getMaxX() * scale)));
    const int top = std::min(int(pixels.height), int(std::ceil(box.getMaxY() * scale)));
    if (right <= left || top <= bottom)
        return box;
    const int width = right - left, height = top - bottom;
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rgba[(size_t(y) * width + x) * 4 + 3] > 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return box;
    return CCRect((left + minX) / scale, (bottom + minY) / scale, (maxX - minX + 1) / scale, (maxY - minY + 1) / scale);
}

bool GuideSpotLightControl::insideHighlight(const CCPoint& location) const
{
    CCNode* node = m_HighlightNode.get();
    if (!node)
        return false;
    // Where the node stands and shows as the finger lands; a held button's as it was baked.
    const bool held = heldButton(node) != nullptr;
    const CCAffineTransform toScreen = held ? m_BakedTransform : node->nodeToWorldTransform();
    const CCRect shown = held ? m_BakedShown : shownArea(node, screenRect());
    if (areaScale(toScreen) < 1e-6f || !shown.containsPoint(location))
        return false;
    const CCPoint local = __CCPointApplyAffineTransform(location, CCAffineTransformInvert(toScreen));
    const CCSize& size = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

void GuideSpotLightControl::setHighlight(const GuideFocus& focus)
{
    m_Focus = focus;
    CCNode* node = focusNode();
    if (m_ArrowSprite)
        m_ArrowSprite->setVisible(node || focus.isRow());
    m_HighlightNode.reset(node);
    // A node given: its screen may still be opening, and the node coming with it.
    m_UnlitTime = 0;
    m_RestlessTime = 0;
    m_Following = false;
    setPointing(false);
    if (!bake())
        return;
    fadeIn(m_DarkenSprite);
    if (m_HintNode && m_HintLabel && m_HintLabel->getString() && m_HintLabel->getString()[0])
        m_HintNode->setVisible(true);
}

bool GuideSpotLightControl::bake()
{
    m_TouchArea = nullptr;
    removeDarkening();
    CCNode* node = m_HighlightNode.get();
    m_StillTime = 0;
    m_AwayTime = 0;
    m_SinceBaked = 0;
    // A row without a cell: the shade that holds the screen while it is out of sight.
    CCRect box;
    m_BakedShown = CCRectZero;
    if (node) {
        const CCSize& size = node->getContentSize();
        CCLog("sz:%d", int(size.width));
        const CCAffineTransform nodeToScreen = node->nodeToWorldTransform();
        m_BakedTransform = m_StillTransform = nodeToScreen;
        m_BakedPlace = placeOf(node);
        m_BakedShown = shownArea(node, screenRect());
        box = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), nodeToScreen);
        m_TouchArea.reset(CCNode::create());
        placeTouchArea(nodeToScreen);
    } else if (!m_Focus.isRow()) {
        return false;
    }
    m_LitBox = box;
    CCNode* stencil = stencilFor(node, box, m_BakedShown);
    CCClippingNode* clip = stencil ? CCClippingNode::create(stencil) : nullptr;
    CCLayerColor* shade = CCLayerColor::create(ccc4(0, 0, 0, 200));
    if (!clip || !shade) {
        CCLog("GuideSpotLightControl: the darkening cannot be made");
        layoutArrow();
        return false;
    }
    clip->setInverted(true);
    clip->setAlphaThreshold(0);
    clip->setContentSize(getContentSize());
    shade->setTouchEnabled(false);
    clip->addChild(shade);

    // Drawn once into a 16-bit texture; the clipping node is not kept.
    const CCSize& clipSize = clip->getContentSize();
    CCRenderTexture* baked = CCRenderTexture::create(int(clipSize.width), int(clipSize.height),
                                                     kCCTexture2DPixelFormat_RGBA4444, GL_DEPTH24_STENCIL8_OES);
    if (!baked) {
        CCLog("GuideSpotLightControl: the darkening cannot be made");
        layoutArrow();
        return false;
    }
    baked->beginWithClear(0, 0, 0, 0, 1, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    clip->visit();
    baked->end();

    m_DarkenSprite = CCSprite::createWithSpriteFrame(baked->getSprite()->displayFrame());
    m_DarkenSprite->setScaleY(-1);
    m_DarkenSprite->ignoreAnchorPointForPosition(true);
    addChild(m_DarkenSprite, m_ArrowSprite ? m_ArrowSprite->getZOrder() - 1 : 0);
    layoutArrow();
    return true;
}

void GuideSpotLightControl::placeTouchArea(const CCAffineTransform& nodeToScreen)
{
    if (!m_TouchArea)
        return;
    const CCSize& size = m_HighlightNode->getContentSize();
    const CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), nodeToScreen);
    const CCPoint anchor = m_HighlightNode->getAnchorPoint();
    m_TouchArea->setContentSize(box.size);
    m_TouchArea->setAnchorPoint(anchor);
    m_TouchArea->setPosition(CCPoint(box.origin.x + anchor.x * box.size.width, box.origin.y + anchor.y * box.size.height));
}

void GuideSpotLightControl::bakeAgain()
{
    // A shade still fading in goes on from where it stood, not from nothing nor at once.
    const GLubyte shown = m_DarkenSprite ? m_DarkenSprite->getOpacity() : 255;
    if (!bake() || shown == 255)
        return;
    m_DarkenSprite->setOpacity(shown);
    m_DarkenSprite->runAction(CCFadeTo::create(kFadeInTime * (255 - shown) / 255, 255));
}

CCRect GuideSpotLightControl::screenRect() const
{
    const CCSize& size = getContentSize();
    return CCRect(0, 0, size.width, size.height);
}

bool GuideSpotLightControl::isLit() const
{
    CCNode* node = focusNode();
    return node && onRunningScreen(node) && !clippedAway(node);
}

CCScrollView* GuideSpotLightControl::hidingList() const
{
    if (CCNode* node = focusNode())
        return onRunningScreen(node) && clippedAway(node) ? listBringingBack(screenBox(node), node->getParent(), screenRect()) : nullptr;
    // A row its table gives no cell lies where the table lays it out, out of sight.
    TableViewPro* table = m_Focus.tableHidingRow();
    return table && onRunningScreen(table) ? listBringingBack(m_Focus.rowScreenBox(), table, screenRect()) : nullptr;
}

void GuideSpotLightControl::followRow()
{
    CCNode* node = focusNode();
    if (!m_Focus.isRow() || node == m_HighlightNode.get())
        return;
    // Its old cell shows another row now, or none: nothing points at it, and the shade
    // has its hole where the row's new cell stands, or none.
    m_HighlightNode.reset(node);
    m_RestlessTime = 0;
    m_Following = false;
    setPointing(false);
    bakeAgain();
}

bool GuideSpotLightControl::holdsTouches() const { return isLit() || hidingList() || m_UnlitTime < kOpeningTime; }

void GuideSpotLightControl::onEnter()
{
    CCLayer::onEnter();
    scheduleUpdate();
}

void GuideSpotLightControl::onExit()
{
    // Gone with a finger still scrolling the list for it: the list lets go of that finger.
    letGoOfList(m_ListTouch.get(), nullptr, false);
    CCLayer::onExit();
}

void GuideSpotLightControl::update(float dt)
{
    // A node its list scrolled out of sight still holds the screen, and is followed so
    // that no hole stays where it was.
    followRow();
    const bool lit = isLit();
    if (!lit && !hidingList()) {
        m_UnlitTime += dt;
        return;
    }
    m_UnlitTime = 0;
    // A row without a cell: its shade has no hole to follow.
    if (!m_HighlightNode)
        return;
    // Its button held down: all stays as it was until the tap ends; but a finger that drags
    // the list holding it moves it, whatever it landed on.
    const bool dragged = draggedByFinger(m_HighlightNode.get());
    if (heldButton(m_HighlightNode.get()) && !dragged)
        return;
    // Taps go where the node stands in every frame. The shade and the arrow follow it once
    // it has come to rest otherwise than it was baked (its screen laid out, a breath that
    // stopped), or has stood away from where it was baked for a while, however it animates
    // in place meanwhile (a breathing button on a panel that slid); breathing or spinning
    // where it was baked, it is not baked again.
    const CCAffineTransform now = m_HighlightNode->nodeToWorldTransform();
    placeTouchArea(now);
    const CCSize& size = m_HighlightNode->getContentSize();
    if (sameTransform(now, m_StillTransform, size)) {
        m_StillTime += dt;
    } else {
        m_StillTransform = now;
        m_StillTime = 0;
    }
    // A turn about a point of its box may be a spin where it was baked, or a spin on a panel
    // that moved: the place tells them apart.
    const bool standsThere = standsWhereBaked(m_BakedTransform, now, size) && samePlace(placeOf(m_HighlightNode.get()), m_BakedPlace);
    m_AwayTime = standsThere ? 0 : m_AwayTime + dt;
    // The arrow and words show only on the node where it stands: not while its screen
    // brings it in, nor while it is away from where they were laid out. A node lit for a
    // screen's opening without resting anywhere may never rest: they show where it was
    // last baked and follow it, until it rests where it was baked.
    // Nor while a finger drags its list: it stands nowhere until the list lets go, and
    // pointed at where it halts under the finger, partly clipped, they would stand over
    // the rows beside it.
    m_RestlessTime = m_StillTime >= kRestTime || dragged ? 0 : m_RestlessTime + (lit ? dt : 0);
    if (m_RestlessTime >= kOpeningTime)
        m_Following = true;
    else if ((standsThere && m_StillTime >= kRestTime) || dragged)
        m_Following = false;
    if (dragged || (!standsThere && !m_Following))
        setPointing(false);
    if ((m_StillTime >= kRestTime && !sameTransform(now, m_BakedTransform, size)) || m_AwayTime >= kFollowTime) {
        bakeAgain();
        return;
    }
    if (!dragged && (standsThere || m_Following))
        setPointing(true);
    // The screens under it may still be opening or leaving around it: once what they show
    // has come to rest where the arrow and words were not laid out for, they are laid out
    // again, so that they cover none of it.
    if (m_SinceBaked >= kOpeningTime)
        return;
    m_SinceBaked += dt;
    KeepClear shown = keepClearNow();
    if (sameBoxes(shown, m_LastKeepClear) && !sameBoxes(shown, m_LaidOutAround))
        layoutArrow();
    m_LastKeepClear = std::move(shown);
}

void GuideSpotLightControl::visit()
{
    // Nothing of its node on screen: nothing to point at. Its node scrolled out of sight, or
    // its row given another cell since the last update (by a list still gliding): the
    // shade, which holds the screen, and nothing pointing, until it is followed.
    const bool rowMoved = m_Focus.isRow() && focusNode() != m_HighlightNode.get();
    if (isLit() && !rowMoved) {
        CCLayer::visit();
    } else if (m_DarkenSprite && isVisible() && (hidingList() || (rowMoved && isLit()))) {
        kmGLPushMatrix();
        transform();
        m_DarkenSprite->visit();
        kmGLPopMatrix();
    }
}

void GuideSpotLightControl::setPointing(bool pointing)
{
    // Faded in once; hidden whatever they showed.
    if (pointing && m_Pointing)
        return;
    m_Pointing = pointing;
    for (CCNode* node : {static_cast<CCNode*>(m_ArrowSprite), static_cast<CCNode*>(m_HintSprite), static_cast<CCNode*>(m_HintLabel)})
        if (node)
            pointing ? fadeIn(node) : hide(node);
}

void GuideSpotLightControl::replaceHighlight(const GuideFocus& focus)
{
    removeDarkening();
    setHighlight(focus);
}

GuideSpotLightControl::Placement GuideSpotLightControl::farSide(const CCRect& area, bool above) const
{
    Placement placement;
    const float arrowHeight = m_ArrowSprite->getContentSize().height;
    placement.flipped = !above;
    placement.arrow = CCPoint(midX(area), above ? area.getMaxY() : area.getMinY() - arrowHeight);
    if (m_HintNode) {
        const float hintY = above ? placement.arrow.y + arrowHeight + 0.5f * m_HintNode->getContentSize().height
                                  : placement.arrow.y - arrowHeight;
        placement.hint = CCPoint(m_HintLayoutX, hintY);
    }
    return placement;
}

GuideSpotLightControl::Placement GuideSpotLightControl::besideArrow(const CCRect& area, bool above, bool hintRight) const
{
    Placement placement = farSide(area, above);
    if (!m_HintNode)
        return placement;
    const CCSize& arrow = m_ArrowSprite->getContentSize();
    const CCSize& hint = m_HintNode->getContentSize();
    // The pair centred on the highlight as far as the screen allows, the arrow on the highlight.
    const float width = arrow.width + kHintGap + hint.width;
    const float left = std::max(0.0f, std::min(midX(area) - width / 2, getContentSize().width - width));
    float arrowX = hintRight ? left + arrow.width / 2 : left + width - arrow.width / 2;
    arrowX = std::max(area.getMinX() + arrow.width / 2, std::min(arrowX, area.getMaxX() - arrow.width / 2));
    placement.arrow.x = arrowX;
    const float hintLeft = hintRight ? arrowX + arrow.width / 2 + kHintGap : arrowX - arrow.width / 2 - kHintGap - hint.width;
    placement.hint = positionFor(m_HintNode, CCPoint(hintLeft, above ? area.getMaxY() : area.getMinY() - hint.height));
    return placement;
}

void GuideSpotLightControl::furtherPlaces(const CCRect& area, bool above, std::vector<Placement>& places) const
{
    // Beside the arrow, the words a step or more from the node's edge, as far as the arrow
    // reaches: clear of a border that runs close by the node.
    const float arrowHeight = m_ArrowSprite->getContentSize().height;
    for (float further = kFurtherStep; further <= arrowHeight; further += kFurtherStep)
        for (bool side : {above, !above})
            for (bool hintRight : {true, false}) {
                Placement place = besideArrow(area, side, hintRight);
                place.hint.y += side ? further : -further;
                places.push_back(place);
            }
    // Where the places at the node's edge all cover what the player reads (a list whose
    // rows lie close above and below the node's): the arrow anywhere along the edge, the
    // words further beyond it, nearest first, on the side toward the middle first.
    const float arrowWidth = m_ArrowSprite->getContentSize().width;
    const float left = area.getMinX() + arrowWidth / 2, right = area.getMaxX() - arrowWidth / 2;
    std::vector<float> arrowXs = {midX(area)};
    for (int i = 0; right > left && i <= kArrowPlaces; ++i)
        arrowXs.push_back(left + (right - left) * i / kArrowPlaces);
    std::stable_sort(arrowXs.begin(), arrowXs.end(),
                     [&area](float a, float b) { return std::fabs(a - midX(area)) < std::fabs(b - midX(area)); });
    const float height = getContentSize().height;
    for (float further = 0; further < height; further += kFurtherStep)
        for (bool side : {above, !above})
            for (float x : arrowXs) {
                Placement place = farSide(area, side);
                place.arrow.x = x;
                place.hint.y += side ? further : -further;
                places.push_back(place);
            }
}

float GuideSpotLightControl::covered(const Placement& placement, const KeepClear& keepClear) const
{
    const CCSize& layer = getContentSize();
    const CCRect screen(0, 0, layer.width, layer.height);
    std::vector<CCRect> shown = {placedBox(m_ArrowSprite, placement.arrow)};
    if (m_HintNode)
        shown.push_back(placedBox(m_HintNode, placement.hint));
    float total = 0;
    for (const CCRect& box : shown) {
        // Words the screen's edge cuts cannot be read at all: any place on the screen is better.
        total += kCutWeight * (box.size.width * box.size.height - sharedArea(box, screen, 0));
        for (const Clear& clear : keepClear)
            if (!clear.panel)
                total += clear.weight * sharedArea(box, clear.box);
    }
    // The words lying across a panel's edge (half in a list's frame, half over the bar
    // below it): what would have to move for them to lie wholly in or out.
    if (shown.size() > 1)
        for (const Clear& clear : keepClear)
            if (clear.panel) {
                const float inside = sharedArea(shown[1], clear.box, 0);
                total += clear.weight * std::min(inside, shown[1].size.width * shown[1].size.height - inside);
            }
    return total;
}

GuideSpotLightControl::KeepClear GuideSpotLightControl::keepClearNow() const
{
    // Under the spotlight: what the running scene draws before it, whichever screen it
    // belongs to (not a popup over the spotlight).
    KeepClear keepClear;
    CCScene* running = CCDirector::sharedDirector()->getRunningScene();
    if (!running)
        return keepClear;
    const CCSize& size = getContentSize();
    const CCRect screen(0, 0, size.width, size.height);
    const CCSize panel = m_HintNode ? m_HintNode->getContentSize() : CCSize(size.width + 1, size.height + 1);
    running->sortAllChildren();
    CCArray* children = running->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i) {
        CCNode* child = static_cast<CCNode*>(children->objectAtIndex(i));
        if (child == this || child->getZOrder() > kSpotLightZOrder)
            break;
        collectKeepClear(child, m_HighlightNode.get(), screen, screen, panel, keepClear);
    }
    return keepClear;
}

void GuideSpotLightControl::layoutArrow()
{
    if (!m_TouchArea || !m_ArrowSprite)
        return;
    if (m_HintNode && !m_HintLayoutXKnown) {
        m_HintLayoutX = m_HintNode->getPositionX();
        m_HintLayoutXKnown = true;
    }
    const CCRect& area = m_LitBox;
    // Toward the screen's middle, the hint beyond the arrow, unless that covers what the
    // player reads there (the rows beside a list's row) and another place covers less.
    const bool above = area.getMinY() + area.size.height / 2 < getContentSize().height / 2;
    std::vector<Placement> candidates = {farSide(area, above),
                                         farSide(area, !above),
                                         besideArrow(area, above, true),
                                         besideArrow(area, above, false),
                                         besideArrow(area, !above, true),
                                         besideArrow(area, !above, false)};
    furtherPlaces(area, above, candidates);
    const KeepClear keepClear = keepClearNow();
    m_LaidOutAround = keepClear;
    const Placement* best = &candidates[0];
    float least = covered(*best, keepClear);
    for (const Placement& candidate : candidates) {
        const float cost = covered(candidate, keepClear);
        if (cost < least) {
            best = &candidate;
            least = cost;
        }
    }
    m_ArrowSprite->setFlipY(best->flipped);
    m_ArrowSprite->setPosition(best->arrow);
    if (m_HintNode)
        m_HintNode->setPosition(best->hint);
}

void GuideSpotLightControl::setHintString(const std::string& text)
{
    if (m_HintNode)
        m_HintNode->setVisible(!text.empty());
    if (m_HintLabel)
        m_HintLabel->setString(text.c_str());
    if (m_HintNode && m_ArrowSprite && !m_ArrowSprite->isVisible())
        m_HintNode->setVisible(false);
}

void GuideSpotLightControl::setArrowVisible(bool visible)
{
    if (m_ArrowSprite)
        m_ArrowSprite->setVisible(visible);
    if (m_HintNode)
        m_HintNode->setVisible(visible);
}

bool GuideSpotLightControl::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    followRow();
    if (isLit())
        return !m_TouchArea || !insideHighlight(touch->getLocation());
    // Its node scrolled out of sight: of all the screen only the list that hides it takes
    // a finger, to scroll (not to tap a row), so that the player can bring it back.
    CCScrollView* list = hidingList();
    if (list && !m_ListTouch && shownBy(list).containsPoint(touch->getLocation()) &&
        list->CCScrollView::ccTouchBegan(touch, event)) {
        m_DraggedList.reset(list);
        m_ListTouch.reset(touch);
    }
    return holdsTouches();
}

void GuideSpotLightControl::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    if (m_DraggedList && touch == m_ListTouch.get())
        m_DraggedList->CCScrollView::ccTouchMoved(touch, event);
}

void GuideSpotLightControl::ccTouchEnded(CCTouch* touch, CCEvent* event) { letGoOfList(touch, event, true); }

void GuideSpotLightControl::ccTouchCancelled(CCTouch* touch, CCEvent* event) { letGoOfList(touch, event, false); }

void GuideSpotLightControl::letGoOfList(CCTouch* touch, CCEvent* event, bool ended)
{
    if (!m_DraggedList || !touch || touch != m_ListTouch.get())
        return;
    if (ended)
        m_DraggedList->CCScrollView::ccTouchEnded(touch, event);
    else
        m_DraggedList->CCScrollView::ccTouchCancelled(touch, event);
    m_DraggedList = nullptr;
    m_ListTouch = nullptr;
}

SEL_MenuHandler GuideSpotLightControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler GuideSpotLightControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GuideSpotLightControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this)
        return true;
    if (std::strcmp(name, "m_HintNode") == 0)
        m_HintNode = node;
    else
        bindLayoutMember(name, "m_ArrowSprite", node, m_ArrowSprite) || bindLayoutMember(name, "m_HintLabel", node, m_HintLabel) ||
            bindLayoutMember(name, "m_HintSprite", node, m_HintSprite);
    return true;
}
