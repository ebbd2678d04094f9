/*
 * Wires the UI kit into managers outside it: each install call hands a manager an object or
 * presenter that the manager then calls back into.
 */
#include "UI/UIServices.h"

#include "Battle/IBattleFlow.h"
#include "Battle/IBattleSpriteFactory.h"
#include "Data/ResourceManage.h"
#include "Player/GameDataManager.h"
#include "Player/GameMessageManager.h"
#include "UI/AlertControl.h"
#include "UI/CustomSprites.h"
#include "UI/SceneManager.h"

namespace {

// Adapts CustomSprites' static walk-figure makers to the battle's sprite factory interface; it
// holds no state of its own.
class WalkFigures : public IBattleSpriteFactory {
public:
    cc::CCSprite* characterWalkUpSpriteByCharacterID(unsigned int modelId) override
    {
        return CustomSprites::characterWalkUpSpriteByCharacterID(modelId);
    }
    cc::CCSprite* characterWalkDownSpriteByCharacterID(unsigned int modelId) override
    {
        return CustomSprites::characterWalkDownSpriteByCharacterID(modelId);
    }
};

// Static objects live until program exit, so the pointers handed to the install calls stay valid.
WalkFigures s_walkFigures;

// The pause menu's quit and continue faces, over the battle widgets installed before.
class PauseMenuFaces : public ChainedBattleWidgets {
public:
    cc::CCNode* buttonSpriteForQuitItem() override { return CustomSprites::buttonSpriteForQuitItem(); }
    cc::CCNode* buttonSpriteForContinueItem() override { return CustomSprites::buttonSpriteForContinueItem(); }
};

PauseMenuFaces s_pauseMenuFaces;

} // namespace

void UIServices::install()
{
    ResourceManage::sharedResourceMange()->registerCCBNodes();
    GameMessageManager::sharedManager()->setAlertPresenter(AlertControl::presenter());
    GameDataManager::sharedManager()->setBackgroundMusicPlayer(SceneManager::sharedManager());
    IBattleSpriteFactory::install(&s_walkFigures);
    // Called last, so the pause faces chain over whichever battle widgets are current at this
    // point.
    s_pauseMenuFaces.installOverCurrent();
}
