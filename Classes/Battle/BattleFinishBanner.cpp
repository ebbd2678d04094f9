/*
 * Runs the finish banner's fixed timeline: a hidden delay, the animate hook, showing, a display
 * delay, then the stored callback. m_Playing is set by playAnimation and cleared by the final
 * step.
 */
#include "Battle/BattleFinishBanner.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"

using namespace cc;

BattleFinishBanner* BattleFinishBanner::create()
{
    BattleFinishBanner* banner = new BattleFinishBanner();
    if (!banner->init()) {
        delete banner;
        return nullptr;
    }
    banner->autorelease();
    return banner;
}

void BattleFinishBanner::setAnimationFinishCallFunc(CCObject* target, SEL_CallFunc selector)
{
    m_Target = target;
    m_Selector = selector;
}

void BattleFinishBanner::playAnimation()
{
    m_Playing = true;
    // Stopping earlier actions lets a replay start the timeline over instead of running two
    // timelines at once.
    stopAllActions();
    setVisible(false);
    runAction(CCSequence::create(CCDelayTime::create(kPrepareTime),
                                 CCCallFunc::create(this, callfunc_selector(BattleFinishBanner::animate)),
                                 CCShow::create(), CCDelayTime::create(kShowTime),
                                 CCCallFunc::create(this, callfunc_selector(BattleFinishBanner::animationDidFinish)),
                                 nullptr));
}

void BattleFinishBanner::animationDidFinish()
{
    m_Playing = false;
    // With either half unset no callback runs, but the playing flag has already been cleared.
    if (m_Target && m_Selector)
        (m_Target->*m_Selector)();
}
