#include "UI/GuideSpotLightControl.h"

#include <GLES2/gl2ext.h>

#include <algorithm>

#include "actions/CCActionInterval.h"
#include "CCDirector.h"
#include "CCProtocols.h"
#include "Data/ResourceManage.h"
#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "math/kmGL.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "support/TransformUtils.h"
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

float midX(const CCRect& box) { return box.getMinX() + box.size.width / 2; }

bool within(CCNode* node, CCNode* ancestor)
{
    for (CCNode* up = node; up; up = up->getParent())
        if (up == ancestor)
            return true;
    return false;
}

// What the player reads or presses on the screen under the spotlight, as far as its lists
// show it: every word, every button and every list row, but for the highlight and what
// holds it.
void collectKeepClear(CCNode* node, CCNode* highlight, CCRect view, std::vector<CCRect>& boxes)
{
    if (!node->isVisible() || within(node, highlight))
        return;
    CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(node);
    const bool read = label ? label->getString() && *label->getString()
                            : dynamic_cast<CCMenuItem*>(node) || dynamic_cast<CCControl*>(node) ||
                                  dynamic_cast<CCTableViewCell*>(node);
    if (read && !within(highlight, node)) {
        const CCRect box = screenBox(node);
        if (sharedArea(box, view) > 0)
            boxes.push_back(box);
    }
    if (label)
        return;
    if (auto* scroll = dynamic_cast<CCScrollView*>(node); scroll && scroll->isClippingToBounds()) {
        const CCSize& size = scroll->getViewSize();
        const CCRect shown = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), scroll->nodeToWorldTransform());
        const float left = std::max(view.getMinX(), shown.getMinX()), bottom = std::max(view.getMinY(), shown.getMinY());
        view = CCRect(left, bottom, std::max(0.0f, std::min(view.getMaxX(), shown.getMaxX()) - left),
                      std::max(0.0f, std::min(view.getMaxY(), shown.getMaxY()) - bottom));
    }
    CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        collectKeepClear(static_cast<CCNode*>(children->objectAtIndex(i)), highlight, view, boxes);
}

void fadeIn(CCNode* node)
{
    CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(node);
    if (!rgba)
        return;
    rgba->setOpacity(0);
    node->runAction(CCFadeIn::create(kFadeInTime));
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
    setZOrder(1);
}

void GuideSpotLightControl::removeDarkening()
{
    if (m_DarkenSprite) {
        m_DarkenSprite->removeFromParent();
        m_DarkenSprite = nullptr;
    }
}

CCNode* GuideSpotLightControl::stencilFor(CCNode* node)
{
    const CCSize& layerSize = getContentSize();
    CCRenderTexture* stencil = CCRenderTexture::create(int(layerSize.width), int(layerSize.height), kCCTexture2DPixelFormat_RGBA4444);
    if (!stencil)
        return nullptr;
    stencil->begin();
    kmGLPushMatrix();
    if (CCNode* parent = node->getParent()) {
        kmMat4 toScreen;
        const CCAffineTransform parentToScreen = parent->nodeToWorldTransform();
        CGAffineToGL(&parentToScreen, toScreen.mat);
        kmGLMultMatrix(&toScreen);
    }
    node->visit();
    kmGLPopMatrix();
    stencil->end();
    stencil->getSprite()->setColor(ccWHITE);
    stencil->getSprite()->ignoreAnchorPointForPosition(true);
    return stencil;
}

bool GuideSpotLightControl::insideHighlight(const CCPoint& location) const
{
    if (!m_HighlightNode)
        return false;
    const CCPoint local = __CCPointApplyAffineTransform(location, m_ScreenToHighlight);
    const CCSize& size = m_HighlightNode->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

void GuideSpotLightControl::setHighlightNode(CCNode* node)
{
    if (m_ArrowSprite)
        m_ArrowSprite->setVisible(node != nullptr);
    m_HighlightNode.reset(node);
    m_TouchArea = nullptr;
    removeDarkening();
    if (!node)
        return;

    const CCSize& size = node->getContentSize();
    CCLog("sz:%d", int(size.width));
    const CCAffineTransform nodeToScreen = node->nodeToWorldTransform();
    m_ScreenToHighlight = CCAffineTransformInvert(nodeToScreen);
    const CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, size.width, size.height), nodeToScreen);
    const CCPoint anchor = node->getAnchorPoint();
    m_TouchArea.reset(CCNode::create());
    m_TouchArea->setContentSize(box.size);
    m_TouchArea->setAnchorPoint(anchor);
    m_TouchArea->setPosition(CCPoint(box.origin.x + anchor.x * box.size.width, box.origin.y + anchor.y * box.size.height));

    CCNode* stencil = stencilFor(node);
    CCClippingNode* clip = stencil ? CCClippingNode::create(stencil) : nullptr;
    CCLayerColor* shade = CCLayerColor::create(ccc4(0, 0, 0, 200));
    if (!clip || !shade) {
        CCLog("GuideSpotLightControl: the darkening cannot be made");
        layoutArrow();
        return;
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
        return;
    }
    baked->beginWithClear(0, 0, 0, 0, 1, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    clip->visit();
    baked->end();

    m_DarkenSprite = CCSprite::createWithSpriteFrame(baked->getSprite()->displayFrame());
    m_DarkenSprite->setScaleY(-1);
    m_DarkenSprite->ignoreAnchorPointForPosition(true);
    addChild(m_DarkenSprite, m_ArrowSprite ? m_ArrowSprite->getZOrder() - 1 : 0);

    layoutArrow();
    fadeIn(m_ArrowSprite);
    fadeIn(m_DarkenSprite);
    fadeIn(m_HintSprite);
    fadeIn(m_HintLabel);
    if (m_HintNode && m_HintLabel && m_HintLabel->getString() && m_HintLabel->getString()[0])
        m_HintNode->setVisible(true);
}

void GuideSpotLightControl::replaceHighlightNode(CCNode* node)
{
    removeDarkening();
    setHighlightNode(node);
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

float GuideSpotLightControl::covered(const Placement& placement, const std::vector<CCRect>& keepClear) const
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
        for (const CCRect& clear : keepClear)
            total += sharedArea(box, clear);
    }
    return total;
}

void GuideSpotLightControl::layoutArrow()
{
    if (!m_TouchArea || !m_ArrowSprite)
        return;
    if (m_HintNode && !m_HintLayoutXKnown) {
        m_HintLayoutX = m_HintNode->getPositionX();
        m_HintLayoutXKnown = true;
    }
    const CCRect area = placedBox(m_TouchArea.get(), m_TouchArea->getPosition());
    // Toward the screen's middle, the hint beyond the arrow, unless that covers what the
    // player reads there (the rows beside a list's row) and another place covers less.
    const bool above = area.getMinY() + area.size.height / 2 < getContentSize().height / 2;
    const Placement candidates[] = {farSide(area, above),
                                    farSide(area, !above),
                                    besideArrow(area, above, true),
                                    besideArrow(area, above, false),
                                    besideArrow(area, !above, true),
                                    besideArrow(area, !above, false)};
    // The screen the highlight is on: the running scene's layer that holds it (not a screen
    // still leaving, nor a popup over the spotlight).
    std::vector<CCRect> keepClear;
    CCNode* screen = m_HighlightNode.get();
    while (screen && screen->getParent() && screen->getParent() != CCDirector::sharedDirector()->getRunningScene())
        screen = screen->getParent();
    if (screen && screen->getParent()) {
        const CCSize& size = getContentSize();
        collectKeepClear(screen, m_HighlightNode.get(), CCRect(0, 0, size.width, size.height), keepClear);
    }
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

bool GuideSpotLightControl::ccTouchBegan(CCTouch* touch, CCEvent*)
{
    return !m_TouchArea || !insideHighlight(touch->getLocation());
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
