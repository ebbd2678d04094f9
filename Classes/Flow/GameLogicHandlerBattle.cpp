// The flow controller's battles: the way home from the result views.
#include "Battle/GameStateModel.h"
#include "Battle/TeamManager.h"
#include "Data/Reward.h"
#include "Flow/FlowScreens.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/ReplyReading.h"
#include "Player/GameDataManager.h"
#include "UI/SceneManager.h"

using namespace cc;
using namespace ReplyReading;

namespace {

const int kHomeMusic = 10;

GameStateModel* battleState() { return GameStateModel::sharedModel(); }

int levelChapter()
{
    const GameLevel* level = battleState()->getLevelData();
    return level ? level->_chapter_value_var : 0;
}

void playHomeMusic() { SceneManager::sharedManager()->playBackgroundMusic(kHomeMusic, true); }

// A new home menu, filled by the call, then shown; nothing when its layout is missing.
template <class Fill>
void showHome(Fill fill)
{
    if (MainMenu* home = MainMenu::menu()) {
        fill(home);
        SceneManager::sharedManager()->startMenu(home);
    }
}

} // namespace

void GameLogicHandler::startExtraGuideAfterLevelUp()
{
    if (m_GuideHandler->isAllGuideFinished() && data()->m_GameAchievement->m_PlayerLevelUp)
        m_GuideHandler->updateExtraGuideAfterPlayerLevelUp();
}

void GameLogicHandler::startHomeMenuWith(void (MainMenu::*entry)(), bool homeMusic)
{
    if (homeMusic)
        playHomeMusic();
    showHome([entry](MainMenu* home) { (home->*entry)(); });
}

void GameLogicHandler::levelCompleteMenuSelectClose()
{
    startExtraGuideAfterLevelUp();
    if (data()->m_GameAchievement->m_UncheckedRewards.empty() && data()->hasChapterCompleteReward()) {
        startChapterCompleteRewardMenu();
        return;
    }
    playHomeMusic();
    const int chapter = levelChapter();
    const int difficulty = battleState()->m_Difficulty;
    showHome([=](MainMenu* home) { home->startWithChapterTable(chapter, difficulty); });
}

void GameLogicHandler::levelCompleteMenuSelectHero()
{
    startHomeMenu();
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->startWithHeroTable();
}

void GameLogicHandler::levelCompleteMenuSelectEquip()
{
    startHomeMenu();
    if (MainMenu* home = SceneManager::sharedManager()->getHomeMenu())
        home->startWithEquipTable();
}

void GameLogicHandler::chapterCompleteMenuChallengeHard()
{
    playHomeMusic();
    showHome([](MainMenu* home) { home->startWithChapterMap(1); });
}

void GameLogicHandler::chapterCompleteMenuChallengeNext()
{
    playHomeMusic();
    const int chapter = levelChapter();
    const int difficulty = battleState()->m_Difficulty;
    const bool hasNext = data()->m_GameConfig->m_ScriptConfig.getChapterStageInfo(chapter + 1) != nullptr;
    showHome([=](MainMenu* home) {
        if (hasNext)
            home->startWithChapterTable(chapter + 1, difficulty);
        else
            home->startWithChapterMap(difficulty);
    });
}

void GameLogicHandler::ggzjCompleteMenuSelectClose() { startHomeMenuWith(&MainMenu::startWithGGZJ, true); }

void GameLogicHandler::jwcCompleteMenuSelectClose()
{
    startExtraGuideAfterLevelUp();
    startHomeMenuWith(&MainMenu::startWithJWC, true);
    TeamManager::sharedManager()->clearJWCTarget();
}

void GameLogicHandler::nmrqCompleteMenuSelectClose() { startHomeMenuWith(&MainMenu::startWithDailyTask, true); }

void GameLogicHandler::xtdwCompleteMenuSelectClose() { startHomeMenuWith(&MainMenu::startWithDailyTask, true); }

void GameLogicHandler::startChapterCompleteRewardMenu()
{
    Reward* pending = data()->getChapterCompleteReward();
    const ChapterCompleteReward* reward = dynamic_cast<ChapterCompleteReward*>(pending);
    const ChapterStageInfo* chapter =
        reward ? data()->m_GameConfig->m_ScriptConfig.getChapterStageInfo(reward->m_Chapter) : nullptr;
    GameMenu* menu = FlowScreens::open(FlowScreens::shared().chapterCompleteMenu, "ChapterCompleteMenu",
                                       chapter ? chapter->name : std::string(), pending);
    if (menu)
        SceneManager::sharedManager()->startMenu(menu);
    data()->clearChapterCompleteReward();
}
