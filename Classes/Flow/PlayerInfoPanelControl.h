#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Player/GameAchievement.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCScrollView;
}
}

class SliderControl;

// The home menu's information bar: name, level, prestige over what the next level needs
// (with a bar), copper, ingots, stamina over 30 (with a bar) and the broadcast line that
// crosses its strip from right to left in 30 s. It follows the account state.
class PlayerInfoPanelControl : public cc::CCNode,
                               public cc::extension::CCBMemberVariableAssigner,
                               public cc::extension::CCNodeLoaderListener,
                               public GameAchievementObserver {
public:
    // The stamina shown as a full bar.
    static const unsigned int kFullStamina = 30;

    static PlayerInfoPanelControl* create();
    static const char* className() { return "PlayerInfoPanelControl"; }

    ~PlayerInfoPanelControl() override;

    void onEnter() override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void gameAchievementUpdated(GameAchievement* achievement, GameAchievement::AchievementType type) override;

    void updateInfo();
    void updateGoldAmount();
    void updateDollarAmount();
    void updatePowerValue();
    // An empty text hides the line; another starts crossing from the strip's right edge.
    void updateBroadcast(const char* text);

    cc::CCLabelTTF* getPlayerNameLabel() const { return m_PlayerNameLabel; }
    cc::CCLabelTTF* getGoldAmountLabel() const { return m_GoldAmountLabel; }
    cc::CCLabelTTF* getDollarAmountLabel() const { return m_DollarAmountLabel; }
    cc::CCLabelTTF* getPowerValueLabel() const { return m_PowerValueLabel; }
    cc::CCLabelTTF* getWeiwangLabel() const { return m_WeiwangLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getBroadcastLabel() const { return m_BroadcastLabel; }
    SliderControl* getPowerBar() const { return m_PowerBar; }
    SliderControl* getWeiwangSlider() const { return m_WeiwangSlider; }

private:
    // A bar in the placeholder's place (which is hidden), with its label above it.
    SliderControl* barInPlaceOf(cc::CCNode* placeholder, const char* frame, cc::CCLabelTTF* label);

    cc::CCLabelTTF* m_PlayerNameLabel = nullptr;
    cc::CCLabelTTF* m_GoldAmountLabel = nullptr;
    cc::CCLabelTTF* m_DollarAmountLabel = nullptr;
    cc::CCLabelTTF* m_PowerValueLabel = nullptr;
    cc::CCLabelTTF* m_WeiwangLabel = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_BroadcastLabel = nullptr;
    cc::CCNode* m_BroadcastBackground = nullptr;
    cc::CCSprite* m_BlockLeft = nullptr;
    cc::CCSprite* m_BlockRight = nullptr;
    cc::CCNode* m_HealthBar = nullptr;
    SliderControl* m_PowerBar = nullptr;
    cc::CCNode* m_WeiwangBar = nullptr;
    SliderControl* m_WeiwangSlider = nullptr;
};

typedef ScreenLoader<PlayerInfoPanelControl, cc::extension::CCNodeLoader> PlayerInfoPanelControlLoader;
