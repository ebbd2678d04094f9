#include "UI/GuideSpotLightControl.h"

#include <GLES2/gl2ext.h>

#include "actions/CCActionInterval.h"
#include "CCDirector.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "math/kmGL.h"
#include "misc_nodes/CCClippingNode.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "support/TransformUtils.h"
#include "touch_dispatcher/CCTouch.h"
#include "UI/CreateNode.h"
#include "UI/UIPriorities.h"

using namespace cc;

namespace {

const char* const kSpotLightLayout = "QUV_UIControl_GuideSpotLight.ccbi";
const float kFadeInTime = 0.7f;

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

void GuideSpotLightControl::layoutArrow()
{
    if (!m_TouchArea || !m_ArrowSprite)
        return;
    const CCSize& area = m_TouchArea->getContentSize();
    const CCPoint& at = m_TouchArea->getPosition();
    const float arrowHeight = m_ArrowSprite->getContentSize().height;
    const float y0 = at.y + 0.5f * area.height;
    const bool below = y0 < getContentSize().height / 2;
    const float arrowY = below ? y0 + 0.5f * area.height : y0 - 0.5f * area.height - arrowHeight;
    m_ArrowSprite->setFlipY(!below);
    m_ArrowSprite->setPosition(CCPoint(at.x + (0.5f - m_TouchArea->getAnchorPoint().x) * area.width, arrowY));
    if (m_HintNode) {
        const float hintY = below ? arrowY + arrowHeight + 0.5f * m_HintNode->getContentSize().height : arrowY - arrowHeight;
        m_HintNode->setPositionY(hintY);
    }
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
