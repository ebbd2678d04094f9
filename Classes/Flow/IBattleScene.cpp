/*
 * Chooses the battle scene the flow talks to. An override set through setCurrent wins; otherwise
 * one adapter forwards each call to the scene manager's current game scene.
 */
#include "Flow/IBattleScene.h"

#include "Battle/GameScene.h"
#include "UI/SceneManager.h"

namespace {

// The scene manager's battle scene, while it has one.
class SceneManagerBattle : public IBattleScene {
public:
    // Looked up on each call. The forwarders use it without a check, and current() hands out this
    // adapter only while this returns a scene.
    static GameScene* scene() { return SceneManager::sharedManager()->currentGameScene(); }
    void pauseGameScene() override { scene()->pauseGameScene(); }
    void resumeGameScene() override { scene()->resumeGameScene(); }
    void startBattleGuide() override { scene()->startBattleGuide(); }
    bool isOutcomeDecided() const override { return scene()->isOutcomeDecided(); }
};

SceneManagerBattle s_SceneManagerBattle;
IBattleScene* s_Current = nullptr;

} // namespace

IBattleScene* IBattleScene::current()
{
    if (s_Current)
        return s_Current;
    return SceneManagerBattle::scene() ? &s_SceneManagerBattle : nullptr;
}

void IBattleScene::setCurrent(IBattleScene* scene) { s_Current = scene; }
