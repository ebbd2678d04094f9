/*
 * Runs the ladder start page. control() reads the layout, and onNodeLoaded fills the labels and
 * the avatar and places one slider in each placeholder, with this page as their responder. When a
 * slider is released, the combined price of both bonuses is checked against the ladder score; if
 * it is too high, that slider goes back to its last value and a hint is shown. onStart runs the
 * same check for both sliders through applyBuff, then passes the stage, a copy of the wave table
 * and the two percents to startGGZJ. The score, stage, tokens and prices are all read from the
 * shared reply data.
 */
#include "Screens/Modes/GGZJStartControl.h"

#include <cstring>
#include <string>

#include "cocoa/CCRefPtr.h"
#include "Data/GameConfig.h"
#include "Data/ResourceManage.h"
#include "Data/RushTable.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Modes/GGZJRankTableControl.h"
#include "Screens/Modes/ModePanelHelpers.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/AlertControl.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"

using namespace cc;
using ReplyReading::data;

namespace {
const char* const kLayout = "QUV_UIControl_GGZJStart.ccbi";
const char* const kNotEnoughPoints = "积分不足，请重新选择";

// The bonus prices come from the ladder section of the script config.
const GgzjMission& ladderSettings() { return data()->m_GameConfig->m_ScriptConfig.m_GgzjMission; }

CCSprite* frameSprite(const char* name)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    return frame ? CCSprite::createWithSpriteFrame(frame) : nullptr;
}

// A missing slider counts as 0 percent, so it adds nothing to the price.
int sliderPercent(const GGZJSliderControl* slider) { return slider ? GGZJSliderControl::percentOf(slider->getValue()) : 0; }

// This restores the value the slider stored when its touch began.
void restoreLastValue(GGZJSliderControl* slider)
{
    if (slider)
        slider->setValue(slider->getLastValue());
}
} // namespace

GGZJStartControl* GGZJStartControl::create() { return createNode<GGZJStartControl>(); }

GGZJStartControl* GGZJStartControl::control()
{
    // The card class is registered before the layout is read, so the layout's card node, bound to
    // m_Avatar, can be built.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<GGZJStartControl, GGZJStartControlLoader>(kLayout, "ladder start page");
}

GGZJSliderControl* GGZJStartControl::createSpecialSliderControl()
{
    CCSprite* thumb = frameSprite("QUV_UI_GGZJ_Button.png");
    if (thumb)
        thumb->setAnchorPoint(CCPoint(0.51f, 0.66f));
    // create gives null when any of the three frames is missing, and then this returns null.
    GGZJSliderControl* slider = GGZJSliderControl::create(frameSprite("QUV_UI_GGZJ_Scroll_Bar_Grey.png"),
                                                          frameSprite("QUV_UI_GGZJ_Scroll_Bar_Light.png"), thumb);
    if (!slider)
        return nullptr;
    // The maximum matches the top step, and the slider starts at 0, which means no bonus.
    slider->setMaximumAllowedValue(1.0f);
    slider->setValue(0);
    return slider;
}

int GGZJStartControl::getBuffPointCost(int percent)
{
    // Any percent other than 20, 50 or 100, including 0, costs nothing.
    switch (percent) {
    case 20: return ladderSettings()._buff_low_var;
    case 50: return ladderSettings()._buff_medium_var;
    case 100: return ladderSettings()._buff_high_var;
    default: return 0;
    }
}

int64_t GGZJStartControl::chosenPrice() const
{
    // Both costs are widened before they are added, so two large int prices cannot overflow. For
    // example, attack 100 and defence 50 cost the high price plus the medium price.
    return static_cast<int64_t>(getBuffPointCost(sliderPercent(m_AttackSlider))) +
           static_cast<int64_t>(getBuffPointCost(sliderPercent(m_DefenceSlider)));
}

// Compared as the server keeps them: a price never makes the points negative.
static bool canPay(int64_t score, int64_t price) { return price <= 0 || (score >= 0 && score >= price); }

bool GGZJStartControl::applyBuff()
{
    // With no bonus chosen the start always goes ahead, whatever the score.
    if (sliderPercent(m_AttackSlider) == 0 && sliderPercent(m_DefenceSlider) == 0)
        return true;
    // For example, a score of 30 against a price of 50 fails, and both sliders go back.
    if (!canPay(data()->m_GGZJChallengeInfo->score, chosenPrice())) {
        restoreLastValue(m_AttackSlider);
        restoreLastValue(m_DefenceSlider);
        AlertControl::showAlert(kNotEnoughPoints, AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
        return false;
    }
    return true;
}

void GGZJStartControl::showStartNode()
{
    const GGZJChallengeInfo& ladder = *data()->m_GGZJChallengeInfo;
    // stage counts the levels passed, so the level shown is one higher; stage 4 shows level 5.
    modescreens::setText(m_LevelTitleLabel, "第 " + std::to_string(ladder.stage + 1) + " 关");
    modescreens::setText(m_ScoreLabel, std::to_string(static_cast<uint64_t>(ladder.score)));
    modescreens::setText(m_PassedLevelCountLabel, std::to_string(ladder.stage));
    // The three prices are listed in order: low, medium, high.
    modescreens::setText(m_BuffCostHintLabel, "（加成仅对下一关有效，三档加成分别消耗积分" +
                                                  std::to_string(ladderSettings()._buff_low_var) + "、" +
                                                  std::to_string(ladderSettings()._buff_medium_var) + "、" +
                                                  std::to_string(ladderSettings()._buff_high_var) + "）");
}

void GGZJStartControl::ggzjSliderDidSetSegmentValue(GGZJSliderControl* slider)
{
    // A slider released while the page is hidden is not checked.
    if (!isVisible() || !slider)
        return;
    // The price counts both sliders, but only the slider just released goes back; the other keeps
    // its step.
    if (!canPay(data()->m_GGZJChallengeInfo->score, chosenPrice())) {
        restoreLastValue(slider);
        HintControl::showHint(kNotEnoughPoints);
    }
}

void GGZJStartControl::onStart(CCObject*)
{
    if (!applyBuff())
        return;
    // The hold keeps the page alive through startGGZJ even if the flow removes it from its parent.
    CCRefPtr<GGZJStartControl> hold(this);
    // With no wave table, a default-constructed one is passed.
    MissionRushTable mission;
    if (m_RushTable)
        mission = *m_RushTable;
    GameLogicHandler::sharedHandler()->startGGZJ(data()->m_GGZJChallengeInfo->stage, mission,
                                                 sliderPercent(m_AttackSlider), sliderPercent(m_DefenceSlider));
}

void GGZJStartControl::onRank(CCObject*) { modescreens::pushPanel(GGZJRankTableControl::control()); }

void GGZJStartControl::onReturn(CCObject*) { modescreens::popPanel(); }

void GGZJStartControl::enterWithAnimation()
{
    CustomActions::runHomeMenuDropDownEffect(this, nullptr);
    // The sliders are shown and hidden together with the page.
    for (GGZJSliderControl* slider : {m_AttackSlider, m_DefenceSlider})
        if (slider)
            slider->setVisible(true);
}

void GGZJStartControl::exitWithAnimation(bool remove)
{
    CustomActions::runHomeMenuDrawUpEffect(this, nullptr, remove);
    for (GGZJSliderControl* slider : {m_AttackSlider, m_DefenceSlider})
        if (slider)
            slider->setVisible(false);
}

SEL_MenuHandler GGZJStartControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    // Only this page's selectors are resolved, and only these three names.
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onStart:") == 0)
        return menu_selector(GGZJStartControl::onStart);
    if (std::strcmp(name, "onRank:") == 0)
        return menu_selector(GGZJStartControl::onRank);
    if (std::strcmp(name, "onReturn:") == 0)
        return menu_selector(GGZJStartControl::onReturn);
    return nullptr;
}

SEL_CCControlHandler GGZJStartControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool GGZJStartControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The chain stops at the first matching name; an unknown name binds nothing, yet the call
    // still returns true.
    if (target == this)
        bindLayoutMember(name, "m_MissionChapter", node, m_MissionChapter) ||
            bindLayoutMember(name, "m_PassedLevelCountLabel", node, m_PassedLevelCountLabel) ||
            bindLayoutMember(name, "m_ScoreLabel", node, m_ScoreLabel) ||
            bindLayoutMember(name, "m_LevelTitleLabel", node, m_LevelTitleLabel) ||
            bindLayoutMember(name, "m_BuffCostHintLabel", node, m_BuffCostHintLabel) ||
            bindLayoutMember(name, "m_RemainTokenCountLabel", node, m_RemainTokenCountLabel) ||
            bindLayoutMember(name, "m_Avatar", node, m_Avatar) ||
            bindLayoutMember(name, "m_StartMenuItem", node, m_StartMenuItem) ||
            bindLayoutMember(name, "m_RankMenuItem", node, m_RankMenuItem) ||
            bindLayoutMember(name, "m_AttackBuffPlaceholder", node, m_AttackBuffPlaceholder) ||
            bindLayoutMember(name, "m_DefenceBuffPlaceholder", node, m_DefenceBuffPlaceholder);
    return true;
}

void GGZJStartControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The labels stay blank until showStartNode fills them at the end of this method.
    modescreens::setText(m_LevelTitleLabel, "");
    modescreens::setText(m_ScoreLabel, "");
    modescreens::setText(m_PassedLevelCountLabel, "");
    if (m_StartMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForTiaozhan())
            m_StartMenuItem->setNormalImage(face);
    // The table pointer is kept so onStart can copy it later.
    m_RushTable = data()->getGGZJRushTable();
    // With no table, leader ID 0 is looked up.
    const unsigned int leader = m_RushTable ? static_cast<unsigned int>(m_RushTable->npc_id) : 0;
    CCSpriteFrame* frame = CustomSprites::characterReadySpriteFrameByCharacterID(leader);
    if (m_Avatar) {
        // The avatar is hidden when no frame exists for the leader.
        m_Avatar->setVisible(frame != nullptr);
        if (frame)
            m_Avatar->updateCard(ResourceManage::sharedResourceMange()->getDefaultNPCQuality(leader), frame, 0, "",
                                 false, false, false);
    }
    // A slider lives in its placeholder; without one there is no slider.
    auto placeSlider = [this](CCNode* placeholder) -> GGZJSliderControl* {
        GGZJSliderControl* slider = placeholder ? createSpecialSliderControl() : nullptr;
        if (slider) {
            slider->setResponder(this);
            placeholder->addChild(slider);
        }
        return slider;
    };
    // Each slider gets this page as its responder before it is added to its placeholder.
    m_AttackSlider = placeSlider(m_AttackBuffPlaceholder);
    m_DefenceSlider = placeSlider(m_DefenceBuffPlaceholder);
    modescreens::setText(m_RemainTokenCountLabel, std::to_string(data()->m_GGZJChallengeInfo->tokens));
    showStartNode();
}
