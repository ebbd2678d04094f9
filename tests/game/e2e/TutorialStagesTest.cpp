// Each stage the main tutorial leads to, played by a plainer pilot than the road's thumb
// (it only turns towards the nearest enemy, half a second after it saw), with the team the
// tutorial gives a newcomer there: the hero chosen at sign-up, joined by the recruit of
// each stage won before. For each of the three heroes a newcomer may choose, each stage is
// tried with several seeds of the battle's random source, through the flow and the
// stand-in server as the stage list starts it; the pilot wins most of the tries.
#include <random>

#include "Helper/QuvRandom.h"
#include "PlainPilot.h"
#include "RoadFixture.h"

using namespace cc;
using namespace e2e;

namespace {

// The battle's randomness from a seed: the field's own reseeding from the clock is ignored.
class SeededRandom : public QuvRandom::Source {
public:
    explicit SeededRandom(unsigned seed) : m_Engine(seed) { QuvRandom::setSource(this); }
    ~SeededRandom() override { QuvRandom::setSource(nullptr); }
    int rand() override { return int(m_Engine() & 0x7fffffff); }
    long random() override { return long(m_Engine() & 0x7fffffff); }
    void srand(unsigned int) override {}

private:
    std::mt19937 m_Engine;
};

const unsigned kSeeds[] = {3, 17, 29, 41, 53};

class TutorialStagesTest : public RoadFixture, public testing::WithParamInterface<unsigned> {
protected:
    // The account the chosen hero's sign-up made, with the tutorial marked done (its
    // spotlights would keep the stage list asleep) and stamina for every try; signed in.
    void signUpAndRestart(unsigned hero)
    {
        ASSERT_NO_FATAL_FAILURE(signUp(hero));
        ASSERT_NO_FATAL_FAILURE(restartWithAccountChanged([](standin::Account& account) {
            account.guideFinished = true;
            account.guideStep = 19999;
            account.powers = 500;
        }));
        EXPECT_EQ(spotlight(), nullptr);
    }

    // One try of the stage with the seed, from the start request to the result panel and
    // home again; true when won. The enemies felled are added to `felled`.
    bool tryStage(const sample::Stage& stage, unsigned seed, int& felled)
    {
        SeededRandom random(seed);
        flow()->startLevel(stage.chapter, stage.section, 0);
        deliverAll();
        tick(1.0f / 60);
        tick(1.0f / 60);
        GameScene* scene = SceneManager::sharedManager()->currentGameScene();
        EXPECT_TRUE(scene && scene->getGameLayer()) << hint() << testing::PrintToString(alerts());
        if (!scene || !scene->getGameLayer())
            return false;
        PlainPilot pilot(seed);
        std::vector<std::string> lessons;
        const bool ended = playBattleBySwipes(lessons, nullptr, [&pilot](GameLayer* field, QUV_DIRECT& way) {
            return pilot.swipeNow(field, way);
        });
        EXPECT_TRUE(ended) << "the battle never ended";
        felled += GameStateModel::sharedModel()->getSceneInfo()->m_Counter1;
        const bool won = resultPanel<JiesuanWinControl>() != nullptr;
        confirmLevelUp();
        flow()->levelCompleteMenuSelectClose();
        settle();
        deliverAll();
        return won;
    }

    // The stage's first-win hero joins the line, as the tutorial leads the newcomer to do.
    void recruitJoins(const sample::Stage& stage)
    {
        if (!stage.firstClearHero)
            return;
        GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
        CharacterAttribute* recruit = account->getBestHero(stage.firstClearHero);
        ASSERT_NE(recruit, nullptr) << "the stage's first win gave no hero";
        GameDataManager::sharedManager()->appendHeroToFightTeam(recruit);
        flow()->uploadTeamArrange();
        deliverAll();
    }
};

TEST_P(TutorialStagesTest, PlainPilotWinsMostTriesOfEachTutorialStage)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(signUpAndRestart(GetParam()));
    for (int section = 1; section <= sample::kTutorialStages; ++section) {
        const sample::Stage& stage = *sample::findStage(1, section);
        SCOPED_TRACE(stage.name);
        int wins = 0, felled = 0;
        for (unsigned seed : kSeeds)
            wins += tryStage(stage, seed, felled);
        const int tries = int(std::size(kSeeds));
        EXPECT_GT(2 * wins, tries) << wins << " of " << tries << " won, " << felled << " enemies felled in all";
        ASSERT_NO_FATAL_FAILURE(recruitJoins(stage));
    }
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
}

INSTANTIATE_TEST_SUITE_P(EachStartingHero, TutorialStagesTest,
                         testing::Values(sample::kStartingStrategist, sample::kStartingWarrior, sample::kStartingArcher));

} // namespace
