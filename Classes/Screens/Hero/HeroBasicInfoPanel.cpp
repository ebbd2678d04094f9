/*
 * Shows one hero's numbers on labels and an experience bar, either at once (updateHeroInfo) or by
 * moving them toward new values. An animated refresh keeps two Values records: m_Shown, the
 * numbers the labels start from, and m_Target, read from the hero. startPhase schedules one of
 * three per-frame updates at a time, and each hands over to the next when its numbers arrive; the
 * last copies m_Target into m_Shown and tells the responder. m_Progress is the clock of the
 * running phase, reset to zero by each startPhase. The preview methods run blink actions on their
 * own labels and on a second bar drawn beneath the main bar's progress, and
 * stopPreviewValueAnimation undoes them.
 */
#include "Screens/Hero/HeroBasicInfoPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Data/CharacterAttribute.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Hero/HeroLabels.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/SliderControl.h"

using namespace cc;

namespace {

// A phase whose numbers rise reaches its end once progress hits 1, after about 0.67 s (1 / 1.5).
const float kProgressPerSecond = 1.5f;
// Values of m_Phase; 0 means no phase runs, which is what isRefreshing reads.
const int kPhaseFullExp = 1, kPhaseExp = 2, kPhaseValue = 3;


// The bar's share; a level cap needs no experience and shows full.
float barValue(int exp, int needed)
{
    // Example: 30 of 120 gives 0.25, 150 of 120 is capped to 1, and a negative experience gives 0.
    if (needed <= 0)
        return 1.0f;
    return std::min(1.0f, std::max(0.0f, float(exp) / float(needed)));
}

// Both updateHeroInfo and animateRefreshHeroInfo read the hero through this, so the instant and
// animated paths truncate the same numbers to int.
HeroBasicInfoPanel::Values valuesOf(CharacterAttribute* hero)
{
    HeroBasicInfoPanel::Values values;
    values.health = int(hero->getCurrentHealthLimit());
    values.attack = int(hero->getCurrentAttack());
    values.defence = int(hero->getCurrentDefense());
    values.level = int(hero->m_Level);
    values.qualityLevel = int(hero->getCurrentQualityLevel());
    values.exp = int(hero->m_Exp);
    values.expNeeded = int(hero->getExperienceUp());
    return values;
}

CCAction* blinkForever()
{
    // Fades in over one second and out over one, repeating until stopAllActions is called on the
    // node that runs it.
    return CCRepeatForever::create(CCSequence::create(CCFadeIn::create(1), CCFadeOut::create(1), nullptr));
}

SliderControl* expBar(bool withBackground)
{
    CCSprite* background = CCSprite::createWithSpriteFrameName("QUV_UI_Hero_Exp_Background.png");
    CCSprite* progress = CCSprite::createWithSpriteFrameName("QUV_UI_Hero_Exp.png");
    // When either sprite cannot be made there is no bar, and callers then skip everything that
    // uses it.
    if (!background || !progress)
        return nullptr;
    // The preview bar passes false, so only its progress sprite draws.
    background->setVisible(withBackground);
    SliderControl* bar = SliderControl::create(background, progress, CCSprite::create());
    if (bar) {
        // Starts empty and ignores touches: the bar only displays values.
        bar->setValue(0);
        bar->setTouchEnabled(false);
    }
    return bar;
}

} // namespace

HeroBasicInfoPanel* HeroBasicInfoPanel::create() { return createNode<HeroBasicInfoPanel>(); }

// Stops the per-frame phase updates before the panel goes away.
HeroBasicInfoPanel::~HeroBasicInfoPanel() { unscheduleAllSelectors(); }

void HeroBasicInfoPanel::onEnter() { CCNode::onEnter(); }

SEL_MenuHandler HeroBasicInfoPanel::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler HeroBasicInfoPanel::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroBasicInfoPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this)
        return false;
    // Each binding is tried in turn; the chain stops at the first name that matches and returns
    // false for a name none claims.
    return bindLayoutMember(name, "m_Background", node, m_Background) ||
           bindLayoutMember(name, "m_HPLabel", node, m_HPLabel) ||
           bindLayoutMember(name, "m_AttackLabel", node, m_AttackLabel) ||
           bindLayoutMember(name, "m_DefenceLabel", node, m_DefenceLabel) ||
           bindLayoutMember(name, "m_LevelLabel", node, m_LevelLabel) ||
           bindLayoutMember(name, "m_EXPLabel", node, m_EXPLabel) ||
           bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
           bindLayoutMember(name, "m_QualityLevel", node, m_QualityLevel) ||
           bindLayoutMember(name, "m_TitleHeadersNode", node, m_TitleHeadersNode) ||
           bindLayoutMember(name, "m_ExpSliderPlaceholder", node, m_ExpSliderPlaceholder) ||
           bindLayoutMember(name, "m_LevelPreviewLabel", node, m_LevelPreviewLabel) ||
           bindLayoutMember(name, "m_HPPreviewLabel", node, m_HPPreviewLabel) ||
           bindLayoutMember(name, "m_AttackPreviewLabel", node, m_AttackPreviewLabel) ||
           bindLayoutMember(name, "m_DefencePreviewLabel", node, m_DefencePreviewLabel);
}

void HeroBasicInfoPanel::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The value labels stay blank until a hero is shown.
    for (CCLabelTTF* label : {m_HPLabel, m_AttackLabel, m_DefenceLabel, m_LevelLabel})
        setLabelText(label, "");
    if (!m_ExpSliderPlaceholder)
        return;
    const CCSize& size = m_ExpSliderPlaceholder->getContentSize();
    m_ExpSlider = expBar(true);
    if (!m_ExpSlider)
        return;
    m_ExpSlider->setPosition(CCPoint(size.width / 2, size.height / 2));
    m_ExpSliderPlaceholder->addChild(m_ExpSlider);
    m_PreviewExpSlider = expBar(false);
    if (!m_PreviewExpSlider)
        return;
    // The preview bar becomes a child of the main bar, one z step below its progress sprite, so
    // the main fill covers the preview up to the current value and only the part beyond it blinks.
    CCSprite* progress = m_ExpSlider->getSliderProgressSprite();
    m_PreviewExpSlider->setPosition(CCPoint(size.width / 2, size.height / 2));
    m_PreviewExpSlider->setVisible(false);
    m_ExpSlider->addChild(m_PreviewExpSlider, progress ? progress->getZOrder() - 1 : 0);
}

void HeroBasicInfoPanel::showExp(int exp, int expNeeded)
{
    // Text such as "30/120"; the bar takes its share from barValue.
    setLabelText(m_EXPLabel, std::to_string(exp) + "/" + std::to_string(expNeeded));
    if (m_ExpSlider)
        m_ExpSlider->setValue(barValue(exp, expNeeded));
}

void HeroBasicInfoPanel::updateHeroInfo(CharacterAttribute* hero)
{
    if (!hero)
        return;
    m_Shown = valuesOf(hero);
    setLabelText(m_HPLabel, std::to_string(m_Shown.health));
    setLabelText(m_AttackLabel, std::to_string(m_Shown.attack));
    setLabelText(m_DefenceLabel, std::to_string(m_Shown.defence));
    setLabelText(m_LevelLabel, std::to_string(m_Shown.level));
    showExp(m_Shown.exp, m_Shown.expNeeded);
    setLabelText(m_NameLabel, hero->m_Name);
    if (m_QualityLevel) {
        // The quality number is the label tagged 1 inside m_QualityLevel; the whole node is hidden
        // while the quality level is 0.
        setLabelText(dynamic_cast<CCLabelTTF*>(m_QualityLevel->getChildByTag(1)), std::to_string(m_Shown.qualityLevel));
        m_QualityLevel->setVisible(m_Shown.qualityLevel > 0);
    }
}

void HeroBasicInfoPanel::animateRefreshHeroInfo(CharacterAttribute* hero)
{
    if (!hero)
        return;
    // Only the target is read: m_Shown keeps the numbers of the last update, so the phases start
    // from them.
    m_Target = valuesOf(hero);
    // The quality level has no phase of its own and is taken over at once.
    m_Shown.qualityLevel = m_Target.qualityLevel;
    animateRefreshLevel();
}

// The responder hears of the refresh once, when its last phase ends.
void HeroBasicInfoPanel::animateRefreshLevel()
{
    // Levels gained first fill the bar to the old level's end; otherwise the experience phase
    // starts directly.
    startPhase(m_Shown.level < m_Target.level ? kPhaseFullExp : kPhaseExp);
}

void HeroBasicInfoPanel::startPhase(int phase)
{
    // All three updates are unscheduled before the chosen one, so only one phase ever runs. Any
    // other phase number, such as 0, leaves none running.
    unschedule(schedule_selector(HeroBasicInfoPanel::updateFullExp));
    unschedule(schedule_selector(HeroBasicInfoPanel::updateExp));
    unschedule(schedule_selector(HeroBasicInfoPanel::updateValue));
    m_Progress = 0;
    m_Phase = phase;
    if (phase == kPhaseFullExp)
        schedule(schedule_selector(HeroBasicInfoPanel::updateFullExp));
    else if (phase == kPhaseExp)
        schedule(schedule_selector(HeroBasicInfoPanel::updateExp));
    else if (phase == kPhaseValue)
        schedule(schedule_selector(HeroBasicInfoPanel::updateValue));
}

int HeroBasicInfoPanel::stepValue(int start, int end) const
{
    // Example: start 100, end 160, progress 0.5 gives 130; progress 1.2 gives 172, clamped to 160.
    // When end is below start the value is never below end, so the result is end from the first
    // tick.
    const double value = std::trunc(double(start) + double(m_Progress) * (double(end) - double(start)));
    return int(std::min(value, double(end)));
}

void HeroBasicInfoPanel::updateFullExp(float dt)
{
    m_Progress += kProgressPerSecond * dt;
    // Runs from the shown experience to the old level's requirement. Several levels gained still
    // fill the bar only once.
    const int exp = stepValue(m_Shown.exp, m_Shown.expNeeded);
    showExp(exp, m_Shown.expNeeded);
    if (exp != m_Shown.expNeeded)
        return;
    // Once full, the shown experience restarts at 0 against the new level's requirement.
    m_Shown.exp = 0;
    m_Shown.expNeeded = m_Target.expNeeded;
    startPhase(kPhaseExp);
}

void HeroBasicInfoPanel::updateExp(float dt)
{
    // The level label jumps to the new level on the first tick of this phase, after any full-bar
    // phase.
    if (m_Shown.level != m_Target.level) {
        m_Shown.level = m_Target.level;
        setLabelText(m_LevelLabel, std::to_string(m_Shown.level));
    }
    m_Progress += kProgressPerSecond * dt;
    // Moves from the shown experience (0 after a level-up) to the target, with the new level's
    // requirement in the text throughout.
    const int exp = stepValue(m_Shown.exp, m_Target.exp);
    showExp(exp, m_Target.expNeeded);
    if (exp != m_Target.exp)
        return;
    m_Shown.exp = m_Target.exp;
    startPhase(kPhaseValue);
}

void HeroBasicInfoPanel::updateValue(float dt)
{
    m_Progress += kProgressPerSecond * dt;
    // The three values share one clock, so rising ones all arrive when progress reaches 1, and
    // unchanged or falling ones arrive at once.
    const int health = stepValue(m_Shown.health, m_Target.health);
    const int attack = stepValue(m_Shown.attack, m_Target.attack);
    const int defence = stepValue(m_Shown.defence, m_Target.defence);
    setLabelText(m_HPLabel, std::to_string(health));
    setLabelText(m_AttackLabel, std::to_string(attack));
    setLabelText(m_DefenceLabel, std::to_string(defence));
    if (health != m_Target.health || attack != m_Target.attack || defence != m_Target.defence)
        return;
    // The phase is cleared and m_Shown set before the responder is called, so inside
    // updateValueComplete isRefreshing is false and getShown returns the new numbers.
    startPhase(0);
    m_Shown = m_Target;
    if (m_Responder)
        m_Responder->updateValueComplete();
}

void HeroBasicInfoPanel::showPreviewValueAnimation(int health, int attack, int defence, int level, int, int exp,
                                                   int expNeeded)
{
    // Each gain is measured against the numbers shown: health 520 against 480 shown gives "+40". A
    // gain of 0 or less hides its label.
    const struct {
        CCLabelTTF* label;
        int gain;
    } values[] = {{m_HPPreviewLabel, health - m_Shown.health},
                  {m_AttackPreviewLabel, attack - m_Shown.attack},
                  {m_DefencePreviewLabel, defence - m_Shown.defence}};
    for (const auto& value : values) {
        if (!value.label)
            continue;
        value.label->stopAllActions();
        if (value.gain >= 1) {
            value.label->setString(("+" + std::to_string(value.gain)).c_str());
            value.label->runAction(blinkForever());
        }
        value.label->setVisible(value.gain > 0);
    }
    setLabelText(m_LevelPreviewLabel, std::to_string(level));
    // At the same level the preview bar shows the new experience share. At a higher level it shows
    // full, and the two level labels take turns fading.
    const bool sameLevel = level == m_Shown.level;
    if (m_PreviewExpSlider) {
        m_PreviewExpSlider->setValue(sameLevel ? barValue(exp, expNeeded) : 1.0f);
        m_PreviewExpSlider->setVisible(true);
        if (CCSprite* progress = m_PreviewExpSlider->getSliderProgressSprite()) {
            // Stopping first keeps repeated previews from stacking blink actions.
            progress->stopAllActions();
            progress->runAction(blinkForever());
        }
    }
    if (sameLevel) {
        if (m_LevelPreviewLabel) {
            m_LevelPreviewLabel->stopAllActions();
            m_LevelPreviewLabel->setVisible(false);
        }
        if (m_LevelLabel) {
            m_LevelLabel->stopAllActions();
            // Opacity is restored because a stopped fade can leave the label transparent.
            m_LevelLabel->setOpacity(255);
        }
    } else {
        startAnimateCurrentLevelLabel();
    }
}

void HeroBasicInfoPanel::startAnimateCurrentLevelLabel()
{
    if (!m_LevelLabel)
        return;
    m_LevelLabel->stopAllActions();
    // The current and preview level labels hand over to each other through CCCallFunc, two seconds
    // each, until stopAllActions on both ends the loop.
    m_LevelLabel->runAction(CCSequence::create(
        CCFadeIn::create(1), CCFadeOut::create(1),
        CCCallFunc::create(this, callfunc_selector(HeroBasicInfoPanel::startAnimatePreviewLevelLabel)), nullptr));
}

void HeroBasicInfoPanel::startAnimatePreviewLevelLabel()
{
    if (!m_LevelPreviewLabel)
        return;
    m_LevelPreviewLabel->stopAllActions();
    m_LevelPreviewLabel->setVisible(true);
    m_LevelPreviewLabel->runAction(CCSequence::create(
        CCFadeIn::create(1), CCFadeOut::create(1),
        CCCallFunc::create(this, callfunc_selector(HeroBasicInfoPanel::startAnimateCurrentLevelLabel)), nullptr));
}

void HeroBasicInfoPanel::stopPreviewValueAnimation()
{
    // Hides every preview element and stops its actions, then brings the current level label back
    // fully opaque and visible, whatever point its fade had reached.
    for (CCLabelTTF* label : {m_HPPreviewLabel, m_AttackPreviewLabel, m_DefencePreviewLabel}) {
        if (label) {
            label->setVisible(false);
            label->stopAllActions();
        }
    }
    if (m_PreviewExpSlider) {
        if (CCSprite* progress = m_PreviewExpSlider->getSliderProgressSprite())
            progress->stopAllActions();
        m_PreviewExpSlider->setVisible(false);
    }
    if (m_LevelPreviewLabel) {
        m_LevelPreviewLabel->stopAllActions();
        m_LevelPreviewLabel->setVisible(false);
    }
    if (m_LevelLabel) {
        m_LevelLabel->stopAllActions();
        m_LevelLabel->setOpacity(255);
        m_LevelLabel->setVisible(true);
    }
}

void HeroBasicInfoPanel::setTitleHeadersVisible(bool visible)
{
    if (m_TitleHeadersNode)
        m_TitleHeadersNode->setVisible(visible);
}
