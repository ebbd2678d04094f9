// A player past the tutorial borrows heroes before campaign battles, end to end against the
// stand-in server: a sample player made a friend on the friends screen, the reinforcement
// picker listing the friend's hero and strangers' heroes, a battle fought with the friend's
// hero and one with a stranger's (each lent hero named in the battle's opening, kept by the
// stand-in, waiting on the field and joining the line), the stranger's help followed by the
// friend invitation, sent and answered; and a hero the stand-in never offered refused.
#include "RoadFixture.h"
#include "Battle/SummonNpcItem.h"
#include "Battle/TeamManager.h"
#include "Data/CharacterAttribute.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "Screens/Social/FriendHelpCell.h"
#include "Screens/Social/FriendInfoCell.h"
#include "Screens/Social/FriendTableControl.h"
#include "Screens/Social/SearchFriendControl.h"
#include "StoreStatement.h"
#include "UI/AlertControl.h"

using namespace cc;
using namespace e2e;

namespace {

class ReinforcementRoadTest : public RoadFixture {
protected:
    void frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            tick(1.0f / 60);
    }

    // A sample player found by name on the friends screen and invited; sample players
    // answer at once.
    void befriendOnFriendsScreen(const std::string& name)
    {
        MainMenu* home = currentMenu<MainMenu>();
        ASSERT_NE(home, nullptr);
        tapNode(home->getMainMenuControl()->itemFor(MainMenuControlItem::kFriend));
        frames(60);
        deliverAll();
        FriendTableControl* friends = panelOnHome<FriendTableControl>();
        ASSERT_NE(friends, nullptr);
        friends->onMenuItem(friends->getAddMenuItem());
        deliverAll();
        SearchFriendControl* search = friends->getSearchPanel();
        search->getNameBox()->setText(name.c_str());
        search->onSearchMenuItem(nullptr);
        deliverAll();
        ASSERT_EQ(search->getRows().size(), 1u);
        FriendInfoCell* found = dynamic_cast<FriendInfoCell*>(search->getTableView()->cellAtIndex(0));
        ASSERT_NE(found, nullptr);
        found->onInvite(nullptr);
        deliverAll();
        EXPECT_EQ(hint(), "已向" + name + "发出好友邀请");
        home->popTransitionView();
        frames(60);
    }

    // The picker of the first chapter's first stage, opened by taps from the home menu.
    FriendHelpTableControl* openPicker()
    {
        MainMenu* home = currentMenu<MainMenu>();
        EXPECT_NE(home, nullptr);
        if (!home)
            return nullptr;
        tapNode(home->getSystemMenu()->itemFor(SystemMenuItem::kCampaign));
        deliverAll();
        frames(60);
        ChapterMapControl* map = panelOnHome<ChapterMapControl>();
        EXPECT_NE(map, nullptr);
        if (!map)
            return nullptr;
        tapNode(map->getChapterItem(0, 1));
        deliverAll();
        frames(60);
        ChapterInfoControl* stages = panelOnHome<ChapterInfoControl>();
        EXPECT_NE(stages, nullptr);
        if (!stages)
            return nullptr;
        tapNode(stages->getTableView()->cellAtIndex(0));
        deliverAll();
        frames(60);
        return panelOnHome<FriendHelpTableControl>();
    }

    // The alert over the running scene confirmed by a tap, its request answered.
    void confirmAlert()
    {
        CCArray* children = CCDirector::sharedDirector()->getRunningScene()->getChildren();
        AlertControl* alert = nullptr;
        for (unsigned int i = 0; children && i < children->count() && !alert; ++i)
            alert = dynamic_cast<AlertControl*>(children->objectAtIndex(i));
        ASSERT_NE(alert, nullptr);
        tapNode(alert->getConfirmMenuItem());
        deliverAll();
    }

    static std::vector<std::string> rowNames(FriendHelpTableControl* picker)
    {
        std::vector<std::string> names;
        for (const HumanPlayer& player : picker->getPlayers())
            names.push_back((player.m_IsFriend ? "friend " : "") + player.m_Name);
        return names;
    }

    // The row lending the player's hero, tapped on its help button: the battle it opens,
    // or null.
    GameScene* fightWith(FriendHelpTableControl* picker, const std::string& name)
    {
        FriendHelpCell* row = nullptr;
        for (unsigned int i = 0; i < picker->getPlayers().size() && !row; ++i) {
            FriendHelpCell* cell = dynamic_cast<FriendHelpCell*>(picker->getTableView()->cellAtIndex(i));
            if (cell && cell->getPlayer() && cell->getPlayer()->m_Name == name)
                row = cell;
        }
        EXPECT_NE(row, nullptr) << name;
        if (!row)
            return nullptr;
        EXPECT_EQ(std::string(row->getHelpHeroLabel()->getString()),
                  "助战武将: " + std::string(row->getPlayer()->m_BestHero->m_Name));
        tapNode(row->getHelpButtonNode());
        deliverAll();
        tick(1.0f / 60);
        tick(1.0f / 60);
        GameScene* scene = SceneManager::sharedManager()->currentGameScene();
        EXPECT_TRUE(scene && scene->getGameLayer()) << hint() << testing::PrintToString(alerts());
        return scene && scene->getGameLayer() ? scene : nullptr;
    }

    // The lent hero's pick-up waiting on the field, or null.
    static SummonNpcItem* lentHeroOnField(GameLayer* field)
    {
        CCArray* items = field->getItems();
        for (unsigned int i = 0; items && i < items->count(); ++i)
            if (SummonNpcItem* item = dynamic_cast<SummonNpcItem*>(items->objectAtIndex(i)))
                if (item->m_IsReinforcement)
                    return item;
        return nullptr;
    }

    static bool inLine(GameLayer* field, uint64_t hero)
    {
        Team* line = field->getPlayerTeam();
        CCArray* members = line ? line->getMembers() : nullptr;
        for (unsigned int i = 0; members && i < members->count(); ++i) {
            Character* unit = static_cast<Character*>(members->objectAtIndex(i));
            if (unit->getCharacterAttribute() && unit->getCharacterAttribute()->m_UID == hero)
                return true;
        }
        return false;
    }

    // The battle with the lent hero: its pick-up waits on the field and, picked up, the hero
    // joins the line; then won and closed, home on the stage list.
    void winWithLentHero(GameScene* scene, uint64_t hero, unsigned model)
    {
        ASSERT_NE(scene, nullptr);
        GameLayer* field = scene->getGameLayer();
        SummonNpcItem* pickUp = lentHeroOnField(field);
        ASSERT_NE(pickUp, nullptr) << "no lent hero waits on the field";
        EXPECT_EQ(pickUp->m_NpcId, model);
        std::vector<std::string> lessons;
        bool joined = false;
        playBattleBySwipes(lessons, [&] { return joined = inLine(field, hero); });
        EXPECT_TRUE(joined) << "the lent hero never joined the line";
        ASSERT_TRUE(playBattleBySwipes(lessons)) << "the battle never ended";
        ASSERT_NE(resultPanel<JiesuanWinControl>(), nullptr) << "the battle is lost";
        confirmLevelUp();
        flow()->levelCompleteMenuSelectClose();
        settle();
        deliverAll();
        ASSERT_NE(currentMenu<MainMenu>(), nullptr);
    }

    // The lent heroes the stand-in kept with the account's battles, in order: hero, lender.
    std::vector<std::pair<uint64_t, uint64_t>> storedReinforcements()
    {
        std::vector<std::pair<uint64_t, uint64_t>> lent;
        changeStore([&lent](standin::AccountStore& store, uint64_t account) {
            standin::StoreStatement query(store.database(),
                                          "SELECT r.hero, r.lender FROM battle_reinforcements AS r"
                                          " JOIN battles AS b ON b.id = r.battle WHERE b.account = ?1 ORDER BY r.battle");
            query.bind(1, account);
            while (query.step())
                lent.emplace_back(uint64_t(query.integer(0)), uint64_t(query.integer(1)));
        });
        return lent;
    }
};

TEST_F(ReinforcementRoadTest, AFriendsAndAStrangersHeroFightAndTheStrangerIsInvited)
{
    startGame();
    ASSERT_NO_FATAL_FAILURE(signUp());
    ASSERT_NO_FATAL_FAILURE(restartWithAccountChanged([](standin::Account& account) {
        account.guideFinished = true;
        account.guideStep = 19999;
        account.powers = 500;
    }));
    ASSERT_EQ(spotlight(), nullptr);
    ASSERT_NO_FATAL_FAILURE(befriendOnFriendsScreen("石敢当"));

    // The friend's hero first, then the strangers nearest the newcomer's level.
    FriendHelpTableControl* picker = openPicker();
    ASSERT_NE(picker, nullptr) << hint() << testing::PrintToString(alerts());
    EXPECT_EQ(rowNames(picker), (std::vector<std::string>{"friend 石敢当", "流萤", "Moss Lantern", "晚晴"}));
    FriendHelpCell* first = dynamic_cast<FriendHelpCell*>(picker->getTableView()->cellAtIndex(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getFriendIcon()->isVisible());
    EXPECT_EQ(std::string(first->getLevelLabel()->getString()), "等级: 15");
    const HumanPlayer rock = picker->getPlayers()[0], firefly = picker->getPlayers()[1];
    ASSERT_TRUE(rock.m_BestHero && firefly.m_BestHero);

    // A hero the stand-in did not offer: the open is refused, no battle.
    HumanPlayer forged = firefly;
    forged.m_BestHero->m_UID = rock.m_BestHero->m_UID + 1000;
    TeamManager::sharedManager()->setReinforcementPlayer(forged);
    flow()->startLevel(1, 1, 0);
    deliverAll();
    frames(2);
    EXPECT_EQ(SceneManager::sharedManager()->currentGameScene(), nullptr);
    EXPECT_NE(hint().find("这位援军不存在"), std::string::npos) << hint() << testing::PrintToString(alerts());
    dismissAlerts();
    TeamManager::sharedManager()->clearReinforcementPlayer();

    // With the friend's hero: no invitation after it.
    picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_NO_FATAL_FAILURE(winWithLentHero(fightWith(picker, "石敢当"), rock.m_BestHero->m_UID, rock.m_BestHero->m_ID));
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());
    EXPECT_EQ(TeamManager::sharedManager()->getReinforcementPlayer(), nullptr);

    // With a stranger's hero: the invitation follows, and is sent.
    picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_NO_FATAL_FAILURE(winWithLentHero(fightWith(picker, "流萤"), firefly.m_BestHero->m_UID, firefly.m_BestHero->m_ID));
    ASSERT_EQ(alerts().size(), 1u) << testing::PrintToString(alerts());
    EXPECT_EQ(alerts()[0], "流萤还不是你的好友，你要向其发出邀请吗？");
    ASSERT_NO_FATAL_FAILURE(confirmAlert());
    EXPECT_EQ(TeamManager::sharedManager()->getReinforcementPlayer(), nullptr);
    EXPECT_TRUE(alerts().empty()) << testing::PrintToString(alerts());

    // She answered: a friend in the picker's next list, and the next stranger by level
    // lends beside the others.
    picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(rowNames(picker),
              (std::vector<std::string>{"friend 石敢当", "friend 流萤", "Moss Lantern", "晚晴", "孤舟客"}));
    expectNoMissingFiles();

    endGame();
    stopServer();
    const std::vector<std::pair<uint64_t, uint64_t>> kept = {{rock.m_BestHero->m_UID, rock.m_UID},
                                                             {firefly.m_BestHero->m_UID, firefly.m_UID}};
    EXPECT_EQ(storedReinforcements(), kept) << "the lent heroes the battles opened with";
    ASSERT_NO_FATAL_FAILURE(changeStore([&](standin::AccountStore& store, uint64_t account) {
        standin::StoreStatement query(store.database(), "SELECT 1 FROM friendships WHERE account = ?1 AND friend = ?2");
        query.bind(1, account).bind(2, firefly.m_UID);
        EXPECT_TRUE(query.step()) << "the stranger invited is a friend";
    }));
}

} // namespace
