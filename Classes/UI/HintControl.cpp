/*
 * Keeps at most one toast hint on screen through two statics: the shared hint, which this code
 * retains, and a count of 0 or 1. showHint hides any hint already up, reads a fresh one from its
 * layout, sets its text, fits its body to the words and calls show(). The last action of show()
 * calls actionDidFinished and so hideHint, which drops the count and, at 0, removes and releases
 * the shared hint.
 */
#include "UI/HintControl.h"

#include <cstring>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCDirector.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "UI/AlertControl.h"
#include "UI/CreateNode.h"
#include "UI/UIPriorities.h"

using namespace cc;

namespace {

const char* const kHintLayout = "QUV_UIControl_Hint.ccbi";
const float kFadeTime = 0.3f;
const float kRiseTime = 0.5f;
const float kStayTime = 2.0f;

} // namespace

int HintControl::m_HintCount = 0;
HintControl* HintControl::m_SharedHint = nullptr;

HintControl* HintControl::create() { return createNode<HintControl>(); }

void HintControl::showHint(const char* text)
{
    // An empty box tells the player nothing; the one on screen stays.
    if (!text || !*text) {
        CCLog("HintControl: an empty hint is not shown");
        return;
    }
    if (AlertControl::isNoReplyShownSaying(text)) {
        CCLog("HintControl: the alert over it already says so");
        return;
    }
    // With a hint up, the count goes from 1 to 0 and the old hint is released, so the check below
    // reads a new one.
    if (m_HintCount > 0)
        hideHint();
    if (m_HintCount == 0 && !m_SharedHint) {
        m_SharedHint = readScreenLayout<HintControl, HintControlLoader>(kHintLayout, nullptr);
        if (!m_SharedHint) {
            CCLogRefusal(kHintLayout, "gives no hint; \"%s\" is not shown", text);
            return;
        }
        // The static holds its own reference, so the hint survives until hideHint releases it.
        m_SharedHint->retain();
    }
    if (m_SharedHint->m_HintLabel)
        m_SharedHint->m_HintLabel->setString(text);
    else
        CCLogRefusal(kHintLayout, "has no m_HintLabel; \"%s\" is not shown", text);
    m_SharedHint->fitBodyToWords();
    m_SharedHint->show();
    ++m_HintCount;
}

void HintControl::hideHint()
{
    // Clamps at 0, so extra hides never drive the count negative.
    m_HintCount = m_HintCount > 1 ? m_HintCount - 1 : 0;
    if (m_HintCount > 0 || !m_SharedHint)
        return;
    HintControl* hint = m_SharedHint;
    m_SharedHint = nullptr;
    hint->removeFromParent();
    hint->release();
}

void HintControl::hideHintSaying(const char* text)
{
    // A hint with another text, a missing label or no hint at all is left alone; the comparison is
    // exact.
    if (m_SharedHint && m_SharedHint->m_HintLabel && text && std::strcmp(m_SharedHint->m_HintLabel->getString(), text) == 0)
        hideHint();
}

void HintControl::fitBodyToWords()
{
    if (!m_HintBody || !m_HintLabel)
        return;
    // The layout's scales are captured on the first fit, so later fits start from them and growth
    // does not compound.
    if (m_LaidOutBodyScaleY == 0) {
        m_LaidOutBodyScaleY = m_HintBody->getScaleY();
        m_LaidOutLabelScaleY = m_HintLabel->getScaleY();
    }
    const float bodyHeight = m_HintBody->getContentSize().height;
    bool inside = false;
    // Walks up from the label's parent; inside becomes true when the body is one of the label's
    // ancestors, whose scale the label then inherits.
    for (CCNode* node = m_HintLabel->getParent(); node && !inside; node = node->getParent())
        inside = node == m_HintBody;
    // The words' height in the body's own units, with half a line's margin above and below.
    float words = m_HintLabel->getContentSize().height * m_LaidOutLabelScaleY;
    // Outside the body, the label's height is turned into body units by dividing by the body's
    // layout scale.
    if (!inside && m_LaidOutBodyScaleY != 0)
        words /= m_LaidOutBodyScaleY;
    const float needed = words + m_HintLabel->getFontSize() * m_LaidOutLabelScaleY;
    // Example: label 40 high at scale 1, body outside at scale 2 and 30 high, font 20: words = 40
    // / 2 = 20, needed = 20 + 20 = 40, grow = 40 / 30 ≈ 1.33, body scale 2 × 1.33 ≈ 2.67. When the
    // words fit, grow stays 1.
    const float grow = bodyHeight > 0 && needed > bodyHeight ? needed / bodyHeight : 1.0f;
    m_HintBody->setScaleY(m_LaidOutBodyScaleY * grow);
    if (inside)
        m_HintLabel->setScaleY(m_LaidOutLabelScaleY / grow);
}

void HintControl::show()
{
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (getParent() != scene) {
        removeFromParent();
        if (scene)
            scene->addChild(this, 0);
        else
            CCLog("HintControl: no running scene to show the hint in");
    }
    CCCallFunc* done = CCCallFunc::create(this, callfunc_selector(HintControl::actionDidFinished));
    if (m_HintBody) {
        m_HintBody->setOpacity(0);
        // Old actions on the body are stopped first, so no earlier sequence and its callback keep
        // running beside the new one.
        m_HintBody->stopAllActions();
        m_HintBody->setPositionY(getContentSize().height * 0.65f);
        m_HintBody->runAction(CCFadeIn::create(kFadeTime));
        // The fade-in runs beside this sequence: rise 0.5 s, stay 2 s, fade 0.3 s, so done fires
        // 2.8 s after the show.
        m_HintBody->runAction(CCSequence::create(CCMoveBy::create(kRiseTime, CCPoint(0, 15 * QuvUtils::getResolutionScale())),
                                                 CCDelayTime::create(kStayTime), CCFadeOut::create(kFadeTime), done, nullptr));
    } else {
        // Without its body the hint still goes away on time.
        CCLogRefusal(kHintLayout, "has no m_HintBody");
        stopAllActions();
        runAction(CCSequence::create(CCDelayTime::create(kRiseTime + kStayTime + kFadeTime), done, nullptr));
    }
    if (m_HintLabel) {
        m_HintLabel->setOpacity(0);
        // The label's fade spans 0.3 + 2 + 0.3 = 2.6 s and calls nothing; only the body's
        // sequence, or the layer's timer, ends the hint.
        m_HintLabel->runAction(
            CCSequence::create(CCFadeIn::create(kFadeTime), CCDelayTime::create(kStayTime), CCFadeOut::create(kFadeTime), nullptr));
    }
}

void HintControl::actionDidFinished() { hideHint(); }

bool HintControl::init()
{
    if (!CCLayer::init())
        return false;
    // Shown above everything, yet never in the way of a touch.
    setOverlayTouches(this, kModalTouchPriority, false);
    return true;
}

bool HintControl::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

SEL_MenuHandler HintControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler HintControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HintControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_HintLabel", node, m_HintLabel) || bindLayoutMember(name, "m_HintBody", node, m_HintBody);
    return true;
}
