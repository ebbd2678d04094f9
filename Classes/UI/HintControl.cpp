#include "UI/HintControl.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "CCDirector.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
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
    if (m_HintCount > 0)
        hideHint();
    if (m_HintCount == 0 && !m_SharedHint) {
        m_SharedHint = readScreenLayout<HintControl, HintControlLoader>(kHintLayout, nullptr);
        if (!m_SharedHint) {
            CCLogRefusal(kHintLayout, "gives no hint; \"%s\" is not shown", text);
            return;
        }
        m_SharedHint->retain();
    }
    if (m_SharedHint->m_HintLabel)
        m_SharedHint->m_HintLabel->setString(text);
    else
        CCLogRefusal(kHintLayout, "has no m_HintLabel; \"%s\" is not shown", text);
    m_SharedHint->show();
    ++m_HintCount;
}

void HintControl::hideHint()
{
    m_HintCount = m_HintCount > 1 ? m_HintCount - 1 : 0;
    if (m_HintCount > 0 || !m_SharedHint)
        return;
    HintControl* hint = m_SharedHint;
    m_SharedHint = nullptr;
    hint->removeFromParent();
    hint->release();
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
        m_HintBody->stopAllActions();
        m_HintBody->setPositionY(getContentSize().height * 0.65f);
        m_HintBody->runAction(CCFadeIn::create(kFadeTime));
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
