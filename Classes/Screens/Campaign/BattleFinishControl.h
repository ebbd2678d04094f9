#pragma once

#include "Battle/BattleFinishBanner.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCNodeLoader.h"
#include "cocoa/CCRefPtr.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCSprite;
}

// The kinds of banner the battle scene asks for.
enum BattleFinishType {
    kBattleFinishTypeWin = BattleFinishBanner::kWin,
    kBattleFinishTypeEnd = BattleFinishBanner::kEnd,
    kBattleFinishTypeFail = BattleFinishBanner::kLose,
};

// The pictured battle-end banner: a turning light, a blinking star (won or over only)
// and two text pieces that slide in from the sides, over the battle's own timing of
// 0.5 s hidden and 2.0 s shown before the callback.
class BattleFinishControl : public BattleFinishBanner, public cc::extension::CCBMemberVariableAssigner {
public:
    static constexpr float kSlideTime = 0.5f;
    static constexpr float kTurnTime = 2.0f;
    static constexpr int kStarBlinks = 6;

    static BattleFinishControl* create();
    static const char* className() { return "BattleFinishControl"; }
    // "QUV_UIControl_BattleFinish.ccbi"; null, with a log line, when it cannot be read.
    static BattleFinishControl* control();

    // Chooses the four pieces of the type and the container that holds them.
    void setControlType(int type) override;
    void playAnimation() override;

    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;

    cc::CCNode* getWinContainer() const { return m_AnimateContainerWin.get(); }
    cc::CCNode* getFailContainer() const { return m_AnimateContainerFail.get(); }
    cc::CCNode* getCurrentLight() const { return m_CurrentLight.get(); }
    cc::CCNode* getCurrentStar() const { return m_CurrentStar.get(); }
    cc::CCNode* getCurrentTextBattle() const { return m_CurrentTextBattle.get(); }
    cc::CCNode* getCurrentTextState() const { return m_CurrentTextState.get(); }
    bool showsWinContainer() const { return m_ShowsWinContainer; }

protected:
    void animate() override;

private:
    cc::CCNode* containerInUse() const;

    cc::CCRefPtr<cc::CCNode> m_AnimateContainerWin;
    cc::CCRefPtr<cc::CCNode> m_AnimateContainerFail;
    cc::CCRefPtr<cc::CCNode> m_BodyLightWin;
    cc::CCRefPtr<cc::CCNode> m_BodyStarWin;
    cc::CCRefPtr<cc::CCNode> m_BodyTextBattleWin;
    cc::CCRefPtr<cc::CCSprite> m_BodyTextStateWin;
    cc::CCRefPtr<cc::CCNode> m_BodyLightFail;
    cc::CCRefPtr<cc::CCNode> m_BodyTextBattleFail;
    cc::CCRefPtr<cc::CCNode> m_BodyTextStateFail;
    cc::CCRefPtr<cc::CCNode> m_CurrentLight;
    cc::CCRefPtr<cc::CCNode> m_CurrentStar;  // none for a defeat
    cc::CCRefPtr<cc::CCNode> m_CurrentTextBattle;
    cc::CCRefPtr<cc::CCNode> m_CurrentTextState;
    bool m_ShowsWinContainer = true;
};

typedef ScreenLoader<BattleFinishControl, cc::extension::CCNodeLoader> BattleFinishControlLoader;
