// The flow controller's finish replies: the server's result of each mode's battle goes
// into the account state and comes up in the mode's result view. The campaign, ladder
// and arena results lie over the after-battle view; the invasion and hunt results take
// its place. A failed reply leads to a plain home menu and changes no account state.
#include "Battle/GameStateModel.h"
#include "Battle/TeamManager.h"
#include "Data/BattleAward.h"
#include "Data/HumanPlayer.h"
#include "Data/JiesuanModel.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Data/Reward.h"
#include "Flow/FlowScreens.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Network/NetworkManager.h"
#include "support/ccLog.h"
#include "UI/GameMenu.h"
#include "UI/HintControl.h"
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

int64_t int64Of(const Json::Value& object, const char* key)
{
    return static_cast<int64_t>(QuvJson::uint64Of(object, key));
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
    if (status == 200) {
        showBusy();
        NetworkManager::sharedManager()->getPlayerAnabasisProgressData(this);
        if (!state->isLevelPassed()) {
            showDefeat();
        } else {
            const Json::Value& reply = replyOf(result);
            GameAchievement* player = account();
            player->setPowerValue(static_cast<unsigned int>(QuvJson::uint64Of(reply, "powers")));
            player->setYuanbaoAmount(QuvJson::uint64Of(reply, "golds"));
            player->setTongqianAmount(QuvJson::uint64Of(reply, "coppers"));
            player->setPlayerLevel(QuvJson::uint64Of(reply, "level"));
            player->m_Prestige = QuvJson::intOf(reply, "prestige");
            player->setJJDAmount(QuvJson::uint64Of(reply, "pills"));
            player->setYouqingdian(QuvJson::uint64Of(reply, "friend"));
            data()->setPlayerZhandouli(QuvJson::uint64Of(reply, "force"));
            const bool levelledUp = QuvJson::boolOf(QuvJson::member(reply, "upgrade"), "level");

            JiesuanModel* settlement = new JiesuanModel();
            state->setJiesuan(settlement);
            const Json::Value& awards = QuvJson::member(reply, "awards");
            const Json::Value& stuffs = QuvJson::member(awards, "stuffs");
            for (const Json::Value& entry : QuvJson::arrayMember(stuffs, "characters")) {
                NPCReward* hero = addReward<NPCReward>(settlement);
                hero->m_ModelID = static_cast<unsigned int>(QuvJson::intOf(entry, "id"));
                hero->m_UID = QuvJson::uint64Of(entry, "uid");
            }
            for (const Json::Value& entry : QuvJson::arrayMember(stuffs, "equipments")) {
                EquipReward* equip = addReward<EquipReward>(settlement);
                equip->m_ModelID = static_cast<unsigned int>(QuvJson::intOf(entry, "id"));
                equip->m_UID = QuvJson::uint64Of(entry, "uid");
            }
            for (const Json::Value& id : QuvJson::arrayMember(stuffs, "souls"))
                addReward<NPCSoulReward>(settlement)->m_ModelID = static_cast<unsigned int>(QuvJson::toInt(id));
            for (const Json::Value& id : QuvJson::arrayMember(stuffs, "pieces"))
                addReward<EquipPieceReward>(settlement)->m_ModelID = static_cast<unsigned int>(QuvJson::toInt(id));
            const int pills = QuvJson::intOf(stuffs, "pills");
            if (pills > 0)
                addReward<JJDReward>(settlement)->m_Count = pills;

            const Json::Value& coppers = QuvJson::member(awards, "coppers");
            settlement->m_FightCopper = int64Of(coppers, "fight");
            settlement->m_StageCopper = int64Of(coppers, "section");
            settlement->m_PrestigeGained = int64Of(awards, "prestige");
            settlement->m_PrestigeTotal = int64Of(reply, "prestige");
            settlement->m_PlayerLevel = int64Of(reply, "level");
            settlement->m_CombatPower = QuvJson::uint64Of(reply, "force");
            settlement->m_PillsGained = pills;
            const PlayerLevelUp* level = ResourceManage::sharedResourceMange()->getObjParseEngine()->getPlayerLevelUpByID(
                QuvJson::uint64Of(reply, "level"));
            settlement->m_LevelNeed = level ? level->experience : 0;
            settlement->m_FriendshipGained = QuvJson::intOf(awards, "friend");
            const HumanPlayer* reinforcement = TeamManager::sharedManager()->getReinforcementPlayer();
            if (settlement->m_FriendshipGained > 0 && reinforcement)
                settlement->m_ReinforcementText = "您使用了好友" + reinforcement->m_Name + "的武将助战，获得" +
                                                  std::to_string(settlement->m_FriendshipGained) + "点友情点";
            settlement->m_Result = QuvJson::stringOf(QuvJson::member(reply, "anabasis"), "status");

            state->applyCurrentBattleAward();
            BattleAward* award = state->getBattleAward();
            if (award && award->m_Jiesuan)
                addToCurrentMenu(FlowScreens::open(FlowScreens::shared().victoryPanel, "JiesuanWinControl",
                                                   *award->m_Jiesuan));
            if (levelledUp)
                showUpgradeReward(QuvJson::intOf(QuvJson::member(awards, "golds"), "level"), QuvJson::intOf(reply, "level"));
        }
        const HumanPlayer* reinforcement = TeamManager::sharedManager()->getReinforcementPlayer();
        // A helper who is not yet a friend stays for the home menu's invitation.
        if (!reinforcement || reinforcement->m_IsFriend)
            TeamManager::sharedManager()->clearReinforcementPlayer();
    } else if (status == 204) {
        // The server took the result without rewards. A won battle is not shown as a
        // defeat: like a quit one, it goes home.
        if (state->m_Quit || state->isLevelPassed())
            levelCompleteMenuSelectClose();
        else
            showDefeat();
    } else {
        HintControl::showHint(result->getSubErrorDescription().c_str());
        startPlainHomeMenu();
        // The server has not taken the battle: the tutorial still waits for it, and does
        // not point at a result panel that never opens.
        m_GuideHandler->releaseFocusAfterUnsentFight();
        return;
    }
    continueGuideAfterFight();
}

void GameLogicHandler::continueGuideAfterFight()
{
    GameStateModel* state = battleState();
    const GameLevel* level = state->getLevelData();
    if (!level)
        return;
    const int chapter = level->_chapter_value_var;
    const int stage = level->_chapter_stage_var;
    if (!m_GuideHandler->shouldContinueGuideAfterFight(chapter, stage, state->m_Difficulty, state->isLevelPassed()))
        return;
    TeamManager::sharedManager()->clearReinforcementPlayer();
    m_GuideHandler->continueGuideAfterFight(chapter, stage, state->m_Difficulty, state->isLevelPassed());
}

void GameLogicHandler::respondToFinishGGZJResult(NetworkTaskResult* result)
{
    if (statusOf(result) != 200) {
        startPlainHomeMenu();
        alert("提交过关斩将关卡失败\n" + result->getError().getError());
        return;
    }
    const Json::Value& reply = replyOf(result);
    const Json::Value& numbers = QuvJson::member(reply, "numbers");
    account()->setYuanbaoAmount(QuvJson::uint64Of(numbers, "golds"));
    account()->setTongqianAmount(QuvJson::uint64Of(numbers, "coppers"));
    account()->setTalvekMiling(QuvJson::uint64Of(numbers, "talvek"));
    const Json::Value& ladder = QuvJson::member(reply, "guoguan");
    GGZJChallengeInfo progress;
    progress.tokens = QuvJson::intOf(ladder, "tokens");
    progress.stage = QuvJson::intOf(ladder, "stage");
    progress.score = static_cast<int64_t>(QuvJson::intOf(ladder, "score"));
    progress.rank = static_cast<int64_t>(QuvJson::uint64Of(ladder, "rank"));  // null reads 0
    data()->setGGZJChallengeGroup(QuvJson::intOf(ladder, "group"));
    data()->updateGGZJInfo(progress);
    const Json::Value& awards = QuvJson::member(reply, "awards");
    GGZJCompleteMenuModel model;
    model.success = battleState()->isLevelPassed();
    model.tokens = progress.tokens;
    model.stage = progress.stage;
    model.copper = QuvJson::intOf(awards, "coppers");
    model.ingots = QuvJson::intOf(awards, "golds");
    model.score = QuvJson::intOf(awards, "score");
    model.talvek = QuvJson::intOf(awards, "talvek");
    addToCurrentMenu(FlowScreens::open(FlowScreens::shared().ladderResultMenu, "GGZJCompleteMenu", model));
    battleState()->m_LadderMissionID = 0;
    battleState()->storeGGZJMissionID();
}

void GameLogicHandler::respondToFinishJWCResult(NetworkTaskResult* result)
{
    if (statusOf(result) != 200) {
        startPlainHomeMenu();
        alert(result->getError().getErrorWithTitle("提交校武场数据失败"));
        return;
    }
    const Json::Value& reply = replyOf(result);
    account()->setYuanbaoAmount(QuvJson::uint64Of(reply, "golds"));
    account()->setPlayerLevel(QuvJson::uint64Of(reply, "level"));
    account()->m_Prestige = QuvJson::intOf(reply, "prestige");
    const int rank = QuvJson::intOf(QuvJson::member(reply, "challenge"), "rank");
    const Json::Value& awards = QuvJson::member(reply, "awards");
    const bool levelledUp = QuvJson::boolOf(QuvJson::member(reply, "upgrade"), "level");
    addToCurrentMenu(FlowScreens::open(FlowScreens::shared().arenaResultMenu, "JWCCompleteMenu",
                                       battleState()->isLevelPassed(), QuvJson::intOf(awards, "prestige"), rank));
    if (levelledUp)
        showUpgradeReward(QuvJson::intOf(awards, "golds"), QuvJson::intOf(reply, "level"));
}

void GameLogicHandler::respondToFinishNMRQResult(NetworkTaskResult* result)
{
    if (statusOf(result) != 200) {
        HintControl::showHint(result->getSubErrorDescription().c_str());
        startPlainHomeMenu();
        return;
    }
    const Json::Value& reply = replyOf(result);
    const uint64_t copperBefore = account()->m_TongqianAmount;
    account()->setTongqianAmount(QuvJson::uint64Of(reply, "coppers"));
    account()->setPowerValue(static_cast<unsigned int>(QuvJson::uint64Of(reply, "powers")));
    battleState()->m_InvasionMines = QuvJson::intOf(reply, "mines");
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
    if (statusOf(result) != 200) {
        HintControl::showHint(result->getSubErrorDescription().c_str());
        startPlainHomeMenu();
        return;
    }
    GameStateModel* state = battleState();
    const Json::Value& reply = replyOf(result);
    JiesuanModel* settlement = new JiesuanModel();
    account()->setPowerValue(static_cast<unsigned int>(QuvJson::uint64Of(reply, "powers")));
    for (const Json::Value& entry : QuvJson::arrayMember(QuvJson::member(reply, "awards"), "characters")) {
        NPCReward* hero = new NPCReward();
        hero->m_ModelID = static_cast<unsigned int>(QuvJson::intOf(entry, "model"));
        hero->m_UID = QuvJson::uint64Of(entry, "uid");
        state->addReward(hero);
        settlement->addReward(hero);
    }
    state->setJiesuan(settlement);
    state->applyCurrentBattleAward();
    BattleAward* award = state->getBattleAward();
    GameMenu* menu = FlowScreens::open(FlowScreens::shared().huntResultMenu, "XTDWCompleteMenu",
                                       award ? award->m_Jiesuan : nullptr);
    if (menu)
        scenes()->startMenu(menu);
}
