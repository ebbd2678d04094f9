/*
 * Drives the home menu's information bar from the account record. The layout loader binds its
 * labels and placeholders. onNodeLoaded swaps the two bar placeholders for sliders that ignore
 * touch, and it moves the broadcast label into a clipping view over its strip. onEnter then fills
 * every field and subscribes to account changes. Each change type redraws only its own part, while
 * level changes and record reloads redraw the whole bar. The broadcast text comes from outside
 * through updateBroadcast, which restarts the endless crossing.
 */
#include "Flow/PlayerInfoPanelControl.h"

#include <cstring>

#include "actions/CCActionInterval.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "Player/GameDataManager.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"
#include "UI/SliderControl.h"

using namespace cc;

namespace {

// One crossing always takes this many seconds whatever the text length, so a longer text moves
// faster: a strip 400 wide and a label 200 wide give 600 points in 30 s, 20 points a second.
const float kBroadcastCrossTime = 30.0f;

GameAchievement* account() { return GameDataManager::sharedManager()->m_GameAchievement; }

// Counters are written in base 10 with no grouping.
std::string decimal(unsigned long long value) { return std::to_string(value); }

} // namespace

PlayerInfoPanelControl* PlayerInfoPanelControl::create() { return createNode<PlayerInfoPanelControl>(); }

// Stops any selectors still scheduled on the bar before it goes.
PlayerInfoPanelControl::~PlayerInfoPanelControl() { unscheduleAllSelectors(); }

bool PlayerInfoPanelControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        bindLayoutMember(name, "m_PlayerNameLabel", node, m_PlayerNameLabel) ||
            bindLayoutMember(name, "m_GoldAmountLabel", node, m_GoldAmountLabel) ||
            bindLayoutMember(name, "m_DollarAmountLabel", node, m_DollarAmountLabel) ||
            bindLayoutMember(name, "m_PowerValueLabel", node, m_PowerValueLabel) ||
            bindLayoutMember(name, "m_WeiwangLabel", node, m_WeiwangLabel) ||
            bindLayoutMember(name, "m_LevelLabel", node, m_LevelLabel) ||
            bindLayoutMember(name, "m_BroadcastLabel", node, m_BroadcastLabel) ||
            bindLayoutMember(name, "m_BroadcastBackground", node, m_BroadcastBackground) ||
            bindLayoutMember(name, "m_BlockLeft", node, m_BlockLeft) ||
            bindLayoutMember(name, "m_BlockRight", node, m_BlockRight) ||
            bindLayoutMember(name, "m_HealthBar", node, m_HealthBar) ||
            bindLayoutMember(name, "m_WeiwangBar", node, m_WeiwangBar);
    }
    return true;
}

SliderControl* PlayerInfoPanelControl::barInPlaceOf(CCNode* placeholder, const char* frame, CCLabelTTF* label)
{
    // No bar without a placeholder that has a parent, since the bar takes the placeholder's parent
    // and place.
    if (!placeholder || !placeholder->getParent())
        return nullptr;
    placeholder->setVisible(false);
    CCSprite* background = CCSprite::createWithSpriteFrameName(frame);
    CCSprite* progress = CCSprite::createWithSpriteFrameName(frame);
    // Both sprites use the same frame; a missing frame gives no bar and leaves the placeholder
    // hidden.
    SliderControl* bar = background && progress ? SliderControl::create(background, progress, CCSprite::create()) : nullptr;
    if (!bar)
        return nullptr;
    // Only the progress sprite shows, so the unfilled part of the bar stays blank.
    background->setVisible(false);
    // The bar only displays a value; a touch must not change it.
    bar->setTouchEnabled(false);
    placeholder->getParent()->addChild(bar, placeholder->getZOrder());
    bar->setPosition(placeholder->getPosition());
    // Only the horizontal scale is copied.
    bar->setScaleX(placeholder->getScaleX());
    if (label && label->getParent())
        label->getParent()->reorderChild(label, bar->getZOrder() + 1);
    return bar;
}

void PlayerInfoPanelControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_BroadcastLabel && m_BroadcastBackground) {
        // The line stays empty until the first updateBroadcast.
        m_BroadcastLabel->setString("");
        const CCSize strip = m_BroadcastBackground->getContentSize();
        extension::CCScrollView* view = extension::CCScrollView::create(strip);
        // A clipping view the size of the strip hides the text outside it while it crosses; touch
        // is off so it cannot be dragged by hand.
        view->setClippingToBounds(true);
        view->setTouchEnabled(false);
        m_BroadcastBackground->addChild(view);
        // Holds the label while it has no parent; removal with cleanup false keeps its actions and
        // timers.
        CCRefPtr<CCLabelTTF> label(m_BroadcastLabel);
        m_BroadcastLabel->removeFromParentAndCleanup(false);
        view->getContainer()->addChild(m_BroadcastLabel);
        // Waits at the right edge, centred vertically.
        m_BroadcastLabel->setPosition(CCPoint(strip.width, strip.height / 2));
    }
    m_PowerBar = barInPlaceOf(m_HealthBar, "QUV_UI_Power_Bar.png", m_PowerValueLabel);
    m_WeiwangSlider = barInPlaceOf(m_WeiwangBar, "QUV_UI_Prestige_Bar.png", m_WeiwangLabel);
}

void PlayerInfoPanelControl::onEnter()
{
    CCNode::onEnter();
    // Fills the labels before subscribing, so the first change only adjusts a display that is
    // already current.
    updateInfo();
    account()->addObserver(this);
}

void PlayerInfoPanelControl::updateInfo()
{
    GameAchievement* state = account();
    if (m_PlayerNameLabel)
        m_PlayerNameLabel->setString(state->m_PlayerName.c_str());
    updateGoldAmount();
    updateDollarAmount();
    updatePowerValue();
    if (m_LevelLabel)
        m_LevelLabel->setString(decimal(state->m_PlayerLevel).c_str());
    const PlayerLevelUp* level =
        ResourceManage::sharedResourceMange()->getObjParseEngine()->getPlayerLevelUpByID(state->m_PlayerLevel);
    // A level without a record shows its prestige over 0 and an empty bar.
    const unsigned int needed = level ? level->experience : 0;
    if (m_WeiwangLabel)
        m_WeiwangLabel->setString(QuvUtils::format("%d/%u", state->m_Prestige, needed).c_str());
    if (m_WeiwangSlider) {
        // A maximum of 1 with value 0 keeps the slider's range positive when no target is known;
        // otherwise prestige 120 of 500 gives the label 120/500 and a bar at 120 of 500.
        m_WeiwangSlider->setMaximumValue(needed > 0 ? static_cast<float>(needed) : 1.0f);
        m_WeiwangSlider->setValue(needed > 0 ? static_cast<float>(state->m_Prestige) : 0.0f);
    }
}

void PlayerInfoPanelControl::updateGoldAmount()
{
    if (m_GoldAmountLabel)
        m_GoldAmountLabel->setString(decimal(account()->m_TongqianAmount).c_str());
}

void PlayerInfoPanelControl::updateDollarAmount()
{
    if (m_DollarAmountLabel)
        m_DollarAmountLabel->setString(decimal(account()->m_YuanbaoAmount).c_str());
}

void PlayerInfoPanelControl::updatePowerValue()
{
    const unsigned long long stamina = account()->m_PowerValue;
    if (m_PowerValueLabel)
        m_PowerValueLabel->setString(QuvUtils::format("%llu/%u", stamina, kFullStamina).c_str());
    if (m_PowerBar) {
        m_PowerBar->setMaximumValue(static_cast<float>(kFullStamina));
        m_PowerBar->setValue(static_cast<float>(stamina));
    }
}

void PlayerInfoPanelControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    switch (type) {
    case GameAchievement::kTongqian:
        updateGoldAmount();
        break;
    case GameAchievement::kYuanbao:
        updateDollarAmount();
        break;
    case GameAchievement::kPower:
        updatePowerValue();
        break;
    // A new level, or the player record read again (told as heroes): the level and the
    // prestige come with it.
    case GameAchievement::kPlayerLevel:
    case GameAchievement::kHeroes:
        updateInfo();
        break;
    // Other change types leave this bar as it is.
    default:
        break;
    }
}

void PlayerInfoPanelControl::updateBroadcast(const char* text)
{
    if (!m_BroadcastLabel || !m_BroadcastBackground)
        return;
    // Stops the previous loop so two crossings never run on the label at once.
    m_BroadcastLabel->stopAllActions();
    m_BroadcastLabel->setString(text ? text : "");
    // Null counts as empty: the label is cleared and hidden, and no loop starts.
    if (!text || !*text) {
        m_BroadcastLabel->setVisible(false);
        return;
    }
    m_BroadcastLabel->setVisible(true);
    const CCSize strip = m_BroadcastBackground->getContentSize();
    const float y = strip.height / 2;
    m_BroadcastLabel->setPosition(CCPoint(strip.width, y));
    // Each round jumps back to x equal to the strip width, then moves to minus the label's width
    // as measured with the new text, and repeats until the next call.
    m_BroadcastLabel->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(
        CCMoveTo::create(0, CCPoint(strip.width, y)),
        CCMoveTo::create(kBroadcastCrossTime, CCPoint(-m_BroadcastLabel->getContentSize().width, y)))));
}
