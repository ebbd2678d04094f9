// The flow controller's finish replies: the server's result of each mode's battle goes
// into the account state and comes up in the mode's result view. The campaign, ladder
// and arena results lie over the after-battle view; the invasion and hunt results take
// its place. A failed reply leads to a plain home menu and changes no account state;
// when the server may have taken the battle all the same (a 200 that cannot be read, or
// no answer after the request went out), the account is fetched again.
#include "Battle/GameStateModel.h"
#include "Battle/TeamManager.h"
#include "Data/BattleAward.h"
#include "Data/HumanPlayer.h"
#include "Data/JiesuanModel.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Data/Reward.h"
#include "Flow/FlowReplies.h"
#include "Flow/FlowScreens.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Network/NetworkManager.h"
#include "support/ccLog.h"
#include "UI/GameMenu.h"
#include "UI/MenuScene.h"
#include "UI/SceneManager.h"

using namespace cc;
using namespace ReplyReading;

namespace {

GameStateModel* battleState() { return GameStateModel::sharedModel(); }

SceneManager* scenes() { return SceneManager::sharedManager(); }

void startPlainHomeMenu()
{
    if (MainMenu* home = MainMenu::menu())
        scenes()->startMenu(home);
}

// A result panel over the after-battle view, the current menu.
void addToCurrentMenu(CCNode* view)
{
    GameMenu* current = scenes()->getMenuScene()->getCurrentMenu();
    if (view && current)
        current->addChild(view);
}

// Appended to the battle's award (which owns it) and to the settlement.
template <class R>
R* addReward(JiesuanModel* settlement)
{
    R* reward = new R();
    battleState()->addReward(reward);
    settlement->addReward(reward);
    return reward;
}

void showDefeat()
{
    GameStateModel* state = battleState();
    // Heroes standing when the time ran out, otherwise all fell.
    const int reason = state->m_TeamCount > 0 && state->m_RemainingTime < 1 ? 1 : 0;
    addToCurrentMenu(FlowScreens::open(FlowScreens::shared().defeatPanel, "JiesuanLoseControl", reason,
                                       data()->getCurrentPlayerZhandouli()));
}

void showUpgradeReward(int ingots, int level)
{
    FlowScreens::open(FlowScreens::shared().showPlayerUpgradeReward, "PlayerUpgradeRewardControl", ingots, level);
}

} // namespace

void GameLogicHandler::respondToFinishChuZhengResult(NetworkTaskResult* result)
{
    GameStateModel* state = battleState();
    const int status = statusOf(result);
    // A won battle's reply is read whole before the account takes any of it.
    flowreplies::CampaignResult won;
    const bool readable =
        status != 200 || !state->isLevelPassed() || flowreplies::readCampaignResult(replyOf(result), won);
    if (status == 200 && readable) {
        // The stage records come with their fetch, which leaves them stale if it fails; a
        // defeat changed nothing else. A reward the account cannot take is left to the
        // record fetched again.
        fetchStageRecords();
        bool whole = true;
        if (!state->isLevelPassed()) {
            showDefeat();
        } else {
            GameAchievement* player = account();
            player->setPowerValue(won.stamina);
            player->setYuanbaoAmount(won.ingots);
            player->setTongqianAmount(won.copper);
            player->setPlayerLevel(won.level);
            player->m_Prestige = won.prestige;
            player->setJJDAmount(won.pills);
            player->setYouqingdian(won.friendship);
            data()->setPlayerZhandouli(won.force);

            JiesuanModel* settlement = new JiesuanModel();
            state->setJiesuan(settlement);
            for (const auto& given : won.heroes) {
                NPCReward* hero = addReward<NPCReward>(settlement);
                hero->m_ModelID = given.first;
                hero->m_UID = given.second;
            }
            for (const auto& given : won.items) {
                EquipReward* equip = addReward<EquipReward>(settlement);
                equip->m_ModelID = given.first;
                equip->m_UID = given.second;
            }
            for (unsigned int model : won.souls)
                addReward<NPCSoulReward>(settlement)->m_ModelID = model;
            for (unsigned int model : won.pieces)
                addReward<EquipPieceReward>(settlement)->m_ModelID = model;
            if (won.pillsGained > 0)
                addReward<JJDReward>(settlement)->m_Count = won.pillsGained;

            settlement->m_FightCopper = won.fightCopper;
            settlement->m_StageCopper = won.stageCopper;
            settlement->m_PrestigeGained = won.prestigeGained;
            settlement->m_PrestigeTotal = won.prestige;
            settlement->m_PlayerLevel = static_cast<int64_t>(won.level);
            settlement->m_CombatPower = won.force;
            settlement->m_PillsGained = won.pillsGained;
            const PlayerLevelUp* level =
                ResourceManage::sharedResourceMange()->getObjParseEngine()->getPlayerLevelUpByID(won.level);
            settlement->m_LevelNeed = level ? level->experience : 0;
            settlement->m_FriendshipGained = won.friendshipGained;
            const HumanPlayer* reinforcement = TeamManager::sharedManager()->getReinforcementPlayer();
            if (settlement->m_FriendshipGained > 0 && reinforcement)
                settlement->m_ReinforcementText = "您使用了好友" + reinforcement->m_Name + "的武将助战，获得" +
                                                  std::to_string(settlement->m_FriendshipGained) + "点友情点";
            settlement->m_Result = won.grade;

            whole = state->applyCurrentBattleAward();
            BattleAward* award = state->getBattleAward();
            if (award && award->m_Jiesuan)
                addToCurrentMenu(FlowScreens::open(FlowScreens::shared().victoryPanel, "JiesuanWinControl",
                                                   *award->m_Jiesuan));
            if (won.levelledUp)
                showUpgradeReward(won.upgradeIngots, static_cast<int>(won.level));
        }
        const HumanPlayer* reinforcement = TeamManager::sharedManager()->getReinforcementPlayer();
        // A helper who is not yet a friend stays for the home menu's invitation.
        if (!reinforcement || reinforcement->m_IsFriend)
            TeamManager::sharedManager()->clearReinforcementPlayer();
        if (whole)
            result->markApplied();
    } else if (status == 204) {
        // The server took the result without rewards: nothing the client holds changed. A
        // won battle is not shown as a defeat: like a quit one, it goes home.
        result->markApplied();
        if (state->m_Quit || state->isLevelPassed())
            levelCompleteMenuSelectClose();
        else
            showDefeat();
    } else {
        tellRefusal(result);
        startPlainHomeMenu();
        // The server may have taken the battle: what it changed, the stage records and
        // the account, is fetched again.
        continueGuideAfterFight(false);
        return;
    }
    continueGuideAfterFight(true);
}

void GameLogicHandler::continueGuideAfterFight(bool resultShown)
{
    GameStateModel* state = battleState();
    const GameLevel* level = state->getLevelData();
    if (!level)
        return;
    const int chapter = level->_chapter_value_var;
    const int stage = level->_chapter_stage_var;
    if (!m_GuideHandler->shouldContinueGuideAfterFight(chapter, stage, state->m_Difficulty, state->isLevelPassed()))
        return;
    // No result panel for the tutorial to point at: it leads back to the stage.
    if (!resultShown) {
        m_GuideHandler->leadBackToStageAfterFight();
        return;
    }
    TeamManager::sharedManager()->clearReinforcementPlayer();
    m_GuideHandler->continueGuideAfterFight(chapter, stage, state->m_Difficulty, state->isLevelPassed());
}

void GameLogicHandler::respondToFinishGGZJResult(NetworkTaskResult* result)
{
    flowreplies::LadderResult finished;
    if (statusOf(result) != 200 || !flowreplies::readLadderResult(replyOf(result), finished)) {
        startPlainHomeMenu();
        alertFailed("提交过关斩将关卡失败\n", result);
        return;
    }
    result->markApplied();
    account()->setYuanbaoAmount(finished.ingots);
    account()->setTongqianAmount(finished.copper);
    account()->setTalvekMiling(finished.talvek);
    GGZJChallengeInfo progress;
    progress.tokens = finished.tokens;
    progress.stage = finished.stage;
    progress.score = static_cast<int64_t>(finished.score);
    progress.rank = finished.rank;
    data()->setGGZJChallengeGroup(finished.group);
    data()->updateGGZJInfo(progress);
    GGZJCompleteMenuModel model;
    model.success = battleState()->isLevelPassed();
    model.tokens = progress.tokens;
    model.stage = progress.stage;
    model.copper = finished.copperGained;
    model.ingots = finished.ingotsGained;
    model.score = finished.scoreGained;
    model.talvek = finished.talvekGained;
    addToCurrentMenu(FlowScreens::open(FlowScreens::shared().ladderResultMenu, "GGZJCompleteMenu", model));
    battleState()->m_LadderMissionID = 0;
    battleState()->storeGGZJMissionID();
}

void GameLogicHandler::respondToFinishJWCResult(NetworkTaskResult* result)
{
    flowreplies::ArenaResult finished;
    if (statusOf(result) != 200 || !flowreplies::readArenaResult(replyOf(result), finished)) {
        startPlainHomeMenu();
        alertFailed("提交校武场数据失败\n", result);
        return;
    }
    result->markApplied();
    account()->setYuanbaoAmount(finished.ingots);
    account()->setPlayerLevel(finished.level);
    account()->m_Prestige = finished.prestige;
    addToCurrentMenu(FlowScreens::open(FlowScreens::shared().arenaResultMenu, "JWCCompleteMenu",
                                       battleState()->isLevelPassed(), finished.prestigeGained, finished.rank));
    if (finished.levelledUp)
        showUpgradeReward(finished.upgradeIngots, static_cast<int>(finished.level));
}

void GameLogicHandler::respondToFinishNMRQResult(NetworkTaskResult* result)
{
    flowreplies::InvasionResult finished;
    if (statusOf(result) != 200 || !flowreplies::readInvasionResult(replyOf(result), finished)) {
        tellRefusal(result);
        startPlainHomeMenu();
        return;
    }
    result->markApplied();
    const uint64_t copperBefore = account()->m_TongqianAmount;
    account()->setTongqianAmount(finished.copper);
    account()->setPowerValue(finished.stamina);
    battleState()->m_InvasionMines = finished.mines;
    // Copper that fell (spent elsewhere meanwhile) is no gain, not a wrapped huge one.
    const uint64_t copperAfter = account()->m_TongqianAmount;
    const int64_t copperGained = copperAfter > copperBefore ? static_cast<int64_t>(copperAfter - copperBefore) : 0;
    GameMenu* menu = FlowScreens::open(FlowScreens::shared().invasionResultMenu, "NMRQCompleteMenu", copperGained,
                                       static_cast<unsigned long long>(static_cast<int64_t>(battleState()->m_InvasionMines)));
    if (menu)
        scenes()->startMenu(menu);
}

void GameLogicHandler::respondToFinishXTDWResult(NetworkTaskResult* result)
{
    flowreplies::HuntResult finished;
    if (statusOf(result) != 200 || !flowreplies::readHuntResult(replyOf(result), finished)) {
        tellRefusal(result);
        startPlainHomeMenu();
        return;
    }
    GameStateModel* state = battleState();
    JiesuanModel* settlement = new JiesuanModel();
    account()->setPowerValue(finished.stamina);
    for (const auto& given : finished.heroes) {
        NPCReward* hero = new NPCReward();
        hero->m_ModelID = given.first;
        hero->m_UID = given.second;
        state->addReward(hero);
        settlement->addReward(hero);
    }
    state->setJiesuan(settlement);
    // A hero the account cannot take is left to the record fetched again.
    if (state->applyCurrentBattleAward())
        result->markApplied();
    BattleAward* award = state->getBattleAward();
    GameMenu* menu = FlowScreens::open(FlowScreens::shared().huntResultMenu, "XTDWCompleteMenu",
                                       award ? award->m_Jiesuan : nullptr);
    if (menu)
        scenes()->startMenu(menu);
}
