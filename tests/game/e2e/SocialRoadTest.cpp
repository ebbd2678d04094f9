// After the start road, the friends and reward screens end to end on the sample set and the
// stand-in server: a sample player found by name and invited (sample players answer at
// once), the friend shown in the list, the reward centre's test award claimed into the
// account, and both kept after a restart. The tutorial's spotlight keeps the home menu's
// other buttons asleep meanwhile, so the panels are opened through the flow's entries and
// their buttons pressed through their handlers; each screen is drawn and read back.
#include "RoadFixture.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "Screens/Social/FriendTableControl.h"
#include "Screens/Social/RewardTableControl.h"
#include "Screens/Social/SocialScreens.h"
#include "UI/BadgeControl.h"

using namespace cc;
using namespace e2e;

namespace {

class SocialRoadTest : public RoadFixture {
protected:
    template <class Panel>
    Panel* openPanel(const char* name)
    {
        MainMenu* home = currentMenu<MainMenu>();
        EXPECT_NE(home, nullptr);
        if (!home)
            return nullptr;
        home->pushTransitionView(FlowScreens::panel(name), 0.5f, 0.5f);
        for (int frame = 0; frame < 60; ++frame)
            tick(1.0f / 60);
        deliverAll();
        return panelOnHome<Panel>();
    }
    void closePanel()
    {
        currentMenu<MainMenu>()->popTransitionView();
        for (int frame = 0; frame < 60; ++frame)
            tick(1.0f / 60);
    }
    static std::vector<std::string> friendNames(FriendTableControl* panel)
    {
        std::vector<std::string> names;
        for (const FriendInfoCellModel& row : panel->getRows())
            names.push_back(row.nickname);
        return names;
    }
    // Whether drawing the frame puts anything but the panel's ground where the node is.
    bool drawnOver(CCNode* node)
    {
        drawFrame();
        const CCRect box = screenBox(node);
        const testsupport::Pixel corner = testsupport::readPixel(int(box.getMinX()) + 1, int(box.getMinY()) + 1);
        for (int y = int(box.getMinY()) + 1; y < int(box.getMaxY()); y += 2)
            for (int x = int(box.getMinX()) + 1; x < int(box.getMaxX()); x += 2)
                if (!(testsupport::readPixel(x, y) == corner))
                    return true;
        return false;
    }
};

TEST_F(SocialRoadTest, ASamplePlayerIsInvitedAndTheRewardCentreClaimedKeptAfterARestart)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(playStartRoad());
    installSocialScreens(FlowScreens::shared());

    FriendTableControl* friends = openPanel<FriendTableControl>("FriendTableControl");
    ASSERT_NE(friends, nullptr);
    EXPECT_TRUE(friends->getRows().empty());
    EXPECT_EQ(friends->getFriendCountLabel()->getString(), std::string("0/30"));
    friends->onMenuItem(friends->getAddMenuItem());
    deliverAll();
    SearchFriendControl* search = friends->getSearchPanel();
    EXPECT_EQ(search->getRows().size(), 5u) << "recommended sample players";
    search->getNameBox()->setText(" Moss Lantern ");
    search->onSearchMenuItem(nullptr);
    deliverAll();
    ASSERT_EQ(search->getRows().size(), 1u);
    FriendInfoCell* found = dynamic_cast<FriendInfoCell*>(search->getTableView()->cellAtIndex(0));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(drawnOver(found->getAvatarMenuItem())) << "the player's lead hero";
    found->onInvite(nullptr);
    deliverAll();
    EXPECT_EQ(hint(), "已向Moss Lantern发出好友邀请");
    EXPECT_TRUE(search->getRows().empty());
    closePanel();

    friends = openPanel<FriendTableControl>("FriendTableControl");
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friendNames(friends), std::vector<std::string>{"Moss Lantern"});
    FriendInfoCell* row = dynamic_cast<FriendInfoCell*>(friends->getTableView()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(drawnOver(row->getAvatarMenuItem()));
    closePanel();

    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    const uint64_t ingots = account->m_YuanbaoAmount;
    RewardTableControl* rewards = openPanel<RewardTableControl>("RewardTableControl");
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->getAwards().size(), 2u);
    EXPECT_EQ(rewards->getAwards()[0].type, "alpha");
    RewardCell* alpha = dynamic_cast<RewardCell*>(rewards->getTableView()->cellAtIndex(0));
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(drawnOver(alpha->getIcon())) << "the gold icon";
    alpha->onAccept(nullptr);
    deliverAll();
    EXPECT_EQ(rewards->getAwards().size(), 1u);
    EXPECT_EQ(account->m_YuanbaoAmount, ingots + 100);
    EXPECT_TRUE(rewards->getBadge(0)->isVisible()) << "the first day's sign-in award waits";
    closePanel();
    expectNoMissingFiles();

    ASSERT_NO_FATAL_FAILURE(restartKeepingAccount());
    installSocialScreens(FlowScreens::shared());
    account = GameDataManager::sharedManager()->m_GameAchievement;
    EXPECT_EQ(account->m_YuanbaoAmount, ingots + 100);
    friends = openPanel<FriendTableControl>("FriendTableControl");
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friendNames(friends), std::vector<std::string>{"Moss Lantern"});
    closePanel();
    rewards = openPanel<RewardTableControl>("RewardTableControl");
    ASSERT_NE(rewards, nullptr);
    ASSERT_EQ(rewards->getAwards().size(), 1u);
    EXPECT_EQ(rewards->getAwards()[0].type, "reinforcement");
    expectNoMissingFiles();
}

} // namespace
