// After the start road: the roster from the home menu, the starting hero fed the recruit
// its first victory gave on the hero upgrade screen against the stand-in server, and the
// new level kept after a restart. The tutorial's spotlight still waits on the home button
// (to lead the recruit into the line) and takes every other touch of the home menu, so the
// roster is opened and its row's button pressed through their handlers; the upgrade screen
// and its material table lie over the spotlight and are tapped. Each screen is drawn and
// read back.
#include "RoadFixture.h"
#include "SampleGrowth.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "Screens/Hero/HeroConsumeCell.h"
#include "Screens/Hero/HeroConsumeTableControl.h"
#include "Screens/Hero/HeroScreens.h"
#include "Screens/Hero/HeroUpgradeControl.h"
#include "Screens/Hero/NPCAssetsTableControl.h"
#include "Screens/Hero/NPCInfoControl.h"
#include "UI/CardLargeControl.h"
#include "UI/CardSmallControl.h"

using namespace cc;
using namespace e2e;

namespace {

class HeroRoadTest : public RoadFixture {
protected:
    // The roster, opened as the home menu's hero button opens it (the screens' entries
    // filled as the program's start-up fills them).
    NPCAssetsTableControl* openRoster()
    {
        installHeroScreens(FlowScreens::shared());
        return openFromHome<NPCAssetsTableControl>(&MainMenu::startWithHeroTable);
    }

    static NPCInfoControl* rosterRow(NPCAssetsTableControl* roster, unsigned int row)
    {
        return dynamic_cast<NPCInfoControl*>(roster->getHeroTable()->cellAtIndex(row));
    }

    // Whether the node shows on the screen: the frame drawn with it differs, somewhere in
    // its box, from the frame drawn without it.
    bool shows(CCNode* node)
    {
        const CCRect box = screenBox(node);
        auto grab = [&] {
            drawFrame();
            std::vector<testsupport::Pixel> pixels;
            for (int y = int(box.getMinY()) + 1; y < int(box.getMaxY()); y += 3)
                for (int x = int(box.getMinX()) + 1; x < int(box.getMaxX()); x += 3)
                    pixels.push_back(uitest::readPixel(x, y));
            return pixels;
        };
        const bool visible = node->isVisible();
        node->setVisible(false);
        const std::vector<testsupport::Pixel> without = grab();
        node->setVisible(visible);
        return grab() != without;
    }

    static std::string text(CCLabelTTF* label) { return label ? label->getString() : "(no label)"; }
};

TEST_F(HeroRoadTest, TheStartingHeroFedTheFirstRecruitKeepsItsNewLevelAfterARestart)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(playStartRoad());
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    CharacterAttribute* warrior = account->getBestHero(sample::kStartingWarrior);
    const unsigned recruitModel = sample::findStage(1, 1)->firstClearHero;
    CharacterAttribute* recruit = account->getBestHero(recruitModel);
    ASSERT_NE(warrior, nullptr);
    ASSERT_NE(recruit, nullptr) << "the first victory's recruit";
    ASSERT_EQ(warrior->m_Level, 1u);
    const uint64_t warriorUid = warrior->m_UID, recruitUid = recruit->m_UID;
    const uint64_t copper = account->m_TongqianAmount;

    // The roster: the fighting hero first, then the recruit.
    NPCAssetsTableControl* roster = openRoster();
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(roster->getHeroes(), (std::vector<CharacterAttribute*>{warrior, recruit}));
    NPCInfoControl* row = rosterRow(roster, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text(row->getLevelLabel()), "等级: 1");
    EXPECT_TRUE(row->getFightState()->isVisible());
    EXPECT_TRUE(shows(row->getLevelLabel()));
    ASSERT_NE(rosterRow(roster, 1), nullptr);
    EXPECT_FALSE(rosterRow(roster, 1)->getFightState()->isVisible());

    // The row's upgrade button: the screen asks the server how far the hero has to go.
    row->onMenuItem(row->getUpgradeMenuItem());
    deliverAll();
    HeroUpgradeControl* upgrade = shown<HeroUpgradeControl>();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->getHero(), warrior);
    EXPECT_EQ(text(upgrade->getTongqianOwnedLabel()), std::to_string(copper));
    EXPECT_FALSE(text(upgrade->getEXPFullNeedLabel()).empty());
    EXPECT_EQ(text(upgrade->getBasicInfoPanel()->getLevelLabel()), "1");
    EXPECT_TRUE(shows(upgrade->getCardAvatar()));

    // The first slot offers the recruit, the one hero that may be fed; picked, the server's
    // preview shows what it gives.
    CCNode* slot = upgrade->getMenu()->getChildByTag(0);
    ASSERT_NE(slot, nullptr);
    tapNode(slot);
    HeroConsumeTableControl* materials = shown<HeroConsumeTableControl>();
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->getHeroes(), std::vector<CharacterAttribute*>{recruit});
    HeroConsumeCell* candidate = dynamic_cast<HeroConsumeCell*>(materials->getTableView()->cellAtIndex(0));
    ASSERT_NE(candidate, nullptr);
    EXPECT_TRUE(shows(candidate->getCardAvatar()));
    tapNode(candidate->getConsumeMenuItem());
    EXPECT_EQ(shown<HeroConsumeTableControl>(), nullptr) << "closed after the pick";
    deliverAll();
    EXPECT_EQ(upgrade->getMaterialUids(), std::vector<uint64_t>{recruitUid});
    EXPECT_EQ(text(upgrade->getEXPWillGetLabel()), std::to_string(sample::materialExperience(1)));
    EXPECT_EQ(text(upgrade->getTongqianWillCostLabel()), std::to_string(sample::kCopperPerMaterial));
    EXPECT_EQ(text(upgrade->getBasicInfoPanel()->getLevelPreviewLabel()), "2");

    // The upgrade: the account takes the reply at once, the animation and the panel's
    // refresh run to their end and leave the screen ready again.
    tapNode(upgrade->getUpgradeMenuItem());
    deliverAll();
    EXPECT_EQ(account->getHero(recruitUid), nullptr) << "the recruit was fed";
    ASSERT_EQ(account->getHero(warriorUid), warrior);
    EXPECT_EQ(warrior->m_Level, 2u);
    EXPECT_EQ(account->m_TongqianAmount, copper - uint64_t(sample::kCopperPerMaterial));
    EXPECT_TRUE(upgrade->isBusy());
    for (int frame = 0; frame < 600 && upgrade->isBusy(); ++frame)
        tick(1.0f / 60);
    deliverAll();
    EXPECT_FALSE(upgrade->isBusy());
    EXPECT_EQ(text(upgrade->getBasicInfoPanel()->getLevelLabel()), "2");
    EXPECT_TRUE(upgrade->getMaterialUids().empty());
    EXPECT_TRUE(shows(upgrade->getCardAvatar()));
    // The roster behind follows: the recruit is gone, the hero at its new level.
    EXPECT_EQ(roster->getHeroes(), std::vector<CharacterAttribute*>{warrior});
    EXPECT_EQ(text(rosterRow(roster, 0)->getLevelLabel()), "等级: 2");
    upgrade->onClose(nullptr);
    EXPECT_EQ(shown<HeroUpgradeControl>(), nullptr);
    expectNoMissingFiles();

    ASSERT_NO_FATAL_FAILURE(restartKeepingAccount());
    account = GameDataManager::sharedManager()->m_GameAchievement;
    ASSERT_NE(account->getHero(warriorUid), nullptr);
    EXPECT_EQ(account->getHero(warriorUid)->m_Level, 2u);
    EXPECT_EQ(account->getHero(recruitUid), nullptr);
    EXPECT_EQ(account->m_TongqianAmount, copper - uint64_t(sample::kCopperPerMaterial));
    roster = openRoster();
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(roster->getHeroes().size(), 1u);
    row = rosterRow(roster, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(text(row->getLevelLabel()), "等级: 2");
    EXPECT_TRUE(shows(row->getLevelLabel()));
    expectNoMissingFiles();
}

} // namespace
