// Every layout of the sample set as the game shows it: the game signs in to the stand-in
// server as its hero keeper (grown to the longest name and figures the sample game gives)
// and opens each screen as its button would, with what the server answers; what the
// running scene then shows is judged (LayoutFit.h): every word and control lies on the
// screen, inside what it is drawn on, clear of every other, and uncut by its list; a
// tutorial's spotlight or a popup leaves the words of the screen under it whole (and a
// spotlight its list rows too). Each
// test also names the layouts it must have read, and together they name the whole set.
#include <filesystem>
#include <set>

#include "AccountStore.h"
#include "Battle/BattleFinishBanner.h"
#include "CCBReader/CCBReader.h"
#include "Data/JiesuanModel.h"
#include "Data/Reward.h"
#include "Flow/InputDeviceNameView.h"
#include "Flow/SNSLoginControl.h"
#include "Image.h"
#include "KeeperRoad.h"
#include "LayoutFit.h"
#include "SampleEquipment.h"
#include "SampleRoster.h"
#include "Screens/Campaign/ChapterCompleteMenu.h"
#include "Screens/Campaign/ChapterMapControl.h"
#include "Screens/Social/FriendHelpTableControl.h"
#include "Data/GuideInfo.h"
#include "Data/GameConfig.h"
#include "Data/ScriptConfig.h"
#include "SamplePlayers.h"
#include "Screens/Equipment/EquipAssetsTableControl.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "Screens/Equipment/EquipInfoControl.h"
#include "Screens/Equipment/EquipTableResponder.h"
#include "Screens/Equipment/EquipmentScreens.h"
#include "Screens/Equipment/HechengEffectControl.h"
#include "Screens/Equipment/JinnangControl.h"
#include "Screens/Equipment/JinnangRewardControl.h"
#include "Screens/Hero/CollectionBookScreens.h"
#include "Screens/Hero/DianjiangEntranceControl.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroConsumeCell.h"
#include "Screens/Hero/HeroDescriptionControl.h"
#include "Screens/Hero/HeroEvolveControl.h"
#include "Screens/Hero/HeroLinks.h"
#include "Screens/Hero/HeroReplaceCell.h"
#include "Screens/Hero/HeroReplaceTableControl.h"
#include "Screens/Hero/HeroScreens.h"
#include "Screens/Hero/HeroTeamControl.h"
#include "Screens/Hero/HeroUpgradeControl.h"
#include "Screens/Hero/JXLEntranceControl.h"
#include "Screens/Hero/JXLMainControl.h"
#include "Screens/Hero/NPCAssetsTableControl.h"
#include "Screens/Hero/NPCInfoControl.h"
#include "Screens/Hero/SummonScreens.h"
#include "Screens/Modes/ArenaScreens.h"
#include "Screens/Modes/ContestStartControl.h"
#include "Screens/Modes/ContestTableCell.h"
#include "Screens/Modes/DailyTaskControl.h"
#include "Screens/Modes/GGZJStartControl.h"
#include "Screens/Modes/NMRQStartControl.h"
#include "Screens/Modes/XTDWStartControl.h"
#include "Screens/Modes/ModeScreens.h"
#include "Screens/Modes/NMRQMoneyRewardControl.h"
#include "Screens/Shop/ShopControl.h"
#include "Screens/Shop/ShopScreens.h"
#include "Screens/Social/FriendTableControl.h"
#include "Screens/Social/GonggaoControl.h"
#include "Screens/Social/LipinDuihuanControl.h"
#include "Screens/Social/RewardTableControl.h"
#include "Screens/Social/SearchFriendControl.h"
#include "Screens/Social/SocialScreens.h"
#include "UI/AlertControl.h"
#include "UI/CardSmallControl.h"
#include "UI/CustomSprites.h"
#include "UI/GameMenu.h"
#include "UI/GuideSpotLightControl.h"
#include "UI/GuideTipControl.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"

using namespace cc;

namespace {

// The stand-in's clock in these suites (RoadFixture's).
const int64_t kServerClock = 1'800'000'000;

// Twelve characters, the most a name may have, each as wide as any.
const char* const kLongestNickname = "鹰鹰鹰鹰鹰鹰鹰鹰鹰鹰鹰鹰";

// The layouts each test shows, besides the button faces (every face is shown on its own by
// the last test); together with the faces they are the whole set.
const std::vector<std::string> kHomeLayouts = {
    "QUV_Menu_Main.ccbi", "QUV_UIControl_SystemMenu.ccbi", "QUV_UIControl_PlayerInfo.ccbi",
    "QUV_UIControl_MainMenu.ccbi", "QUV_UIControl_HeroTeam.ccbi", "QUV_UIControl_Settings.ccbi",
    "QUV_UIControl_Badge.ccbi", "QUV_UIControl_Gonggao.ccbi", "QUV_UIControl_GonggaoBody.ccbi"};
// The layouts HeroScreens must have read by its end; expectFitting checks each name against the
// base names the read observer collected, so an entry must match the file name exactly, with no
// folder.
const std::vector<std::string> kHeroLayouts = {
    "QUV_UIControl_NPCAssetsTable.ccbi", "QUV_UIControl_NPCInfo.ccbi", "QUV_UIControl_NPCSoulInfo.ccbi",
    "QUV_UIControl_HeroCardInfo.ccbi", "QUV_UIControl_HeroCardReview.ccbi", "QUV_UIControl_HeroSwitchTeam.ccbi",
    "QUV_UIControl_HeroDescription.ccbi", "QUV_UIControl_HeroBasicInfo.ccbi", "QUV_UIControl_HeroXiejia.ccbi",
    "QUV_UIControl_HeroUpgrade.ccbi", "QUV_UIControl_HeroConsumeTable.ccbi", "QUV_UIControl_HeroConsumeCell.ccbi",
    "QUV_UIControl_HeroEvolve.ccbi", "QUV_UIControl_HeroReplaceTable.ccbi", "QUV_UIControl_HeroReplaceCell.ccbi",
    "QUV_UIControl_EquipReplaceTable.ccbi", "QUV_UIControl_EquipReplaceCell.ccbi", "QUV_UIControl_CardLarge.ccbi",
    "QUV_UIControl_CardSmall.ccbi", "QUV_UIControl_ZhaomuEffect.ccbi"};
// The layouts EquipmentAndShopScreens must have read. QUV_UIControl_Hint.ccbi is also named by
// kStartRoadLayouts; the whole-set test gathers every list into one set, so a name listed twice
// counts once.
const std::vector<std::string> kEquipmentAndShopLayouts = {
    "QUV_UIControl_EquipAssetsTable.ccbi", "QUV_UIControl_EquipInfo.ccbi", "QUV_UIControl_EquipPieceInfo.ccbi",
    "QUV_Node_EquipSubTab.ccbi", "QUV_UIControl_EquipCardInfo.ccbi", "QUV_UIControl_EquipCardLarge.ccbi",
    "QUV_UIControl_EquipUpgrade.ccbi", "QUV_UIControl_EquipSellTable.ccbi", "QUV_UIControl_EquipSellCell.ccbi",
    "QUV_UIControl_HechengEffect.ccbi", "QUV_UIControl_Shop.ccbi", "QUV_UIControl_Hint.ccbi",
    "QUV_UIControl_DianjiangEntrance.ccbi", "QUV_UIControl_DianjiangShenjiang.ccbi",
    "QUV_UIControl_DianjiangEffect.ccbi", "QUV_UIControl_Jinnang.ccbi", "QUV_UIControl_JinnangReward.ccbi",
    "QUV_Node_JinnangReward_JJD.ccbi", "QUV_Node_JinnangReward_Tongqian.ccbi", "QUV_Node_JinnangReward_Equip.ccbi",
    "QUV_Node_JinnangReward_EquipPiece.ccbi", "QUV_UIControl_Zhaocai.ccbi"};
// The layouts SocialScreens must have read, from the friend list and search through messages,
// rewards, achievements and the gift code.
const std::vector<std::string> kSocialLayouts = {
    "QUV_UIControl_FriendTable.ccbi", "QUV_UIControl_FriendInfoCell.ccbi", "QUV_UIControl_SearchFriend.ccbi",
    "QUV_UIControl_FriendDetailInfo.ccbi", "QUV_UIControl_MessageTable.ccbi", "QUV_UIControl_MessageCell.ccbi",
    "QUV_UIControl_RewardTable.ccbi", "QUV_UIControl_RewardCell.ccbi", "QUV_UIControl_AchievementTable.ccbi",
    "QUV_UIControl_AchievementCell.ccbi", "QUV_UIControl_LipinDuihuan.ccbi", "QUV_UIControl_LipinJiangli.ccbi",
    "QUV_UIControl_JiangliSmallCard.ccbi"};
// The layouts DailyModesArenaAndCollectionBook must have read: the daily hub's three modes, the
// arena and the collection book.
const std::vector<std::string> kModesLayouts = {
    "QUV_UIControl_DailyTask.ccbi", "QUV_UIControl_GGZJStart.ccbi", "QUV_UIControl_GGZJRankTable.ccbi",
    "QUV_UIControl_GGZJRankCell.ccbi", "QUV_UIControl_GGZJSummary.ccbi", "QUV_UIControl_NMRQStart.ccbi",
    "QUV_UIControl_XTDWStart.ccbi", "QUV_UIControl_ContestStart.ccbi", "QUV_UIControl_ContestTableCell.ccbi",
    "QUV_UIControl_JJDExchange.ccbi", "QUV_UIControl_JXLEntrance.ccbi", "QUV_UIControl_JXLMain.ccbi",
    "QUV_UIControl_JXLGroupCell.ccbi"};
// The layouts StartRoadAndTheKitsOverlays must have read: the splash and its dialogs, the kit's
// overlays, the tutorial's tip and spotlight, and the new player's menu with each hero's selected
// and unselected node.
const std::vector<std::string> kStartRoadLayouts = {
    "QUV_UI_SplashLoadingView.ccbi", "QUV_UI_InputDeviceNameView.ccbi", "QUV_UIControl_SNSLogin.ccbi",
    "QUV_UIControl_Alert.ccbi", "QUV_UIControl_Indicator.ccbi", "QUV_UIControl_LoadingEffect.ccbi",
    "QUV_UIControl_Hint.ccbi", "QUV_UIControl_GuideTip.ccbi", "QUV_UIControl_GuideSpotLight.ccbi",
    "QUV_Menu_Start.ccbi", "QUV_Node_ChooseHero_Moushi_Unselected.ccbi", "QUV_Node_ChooseHero_Moushi_Selected.ccbi",
    "QUV_Node_ChooseHero_Zhanshi_Unselected.ccbi", "QUV_Node_ChooseHero_Zhanshi_Selected.ccbi",
    "QUV_Node_ChooseHero_Gongshou_Unselected.ccbi", "QUV_Node_ChooseHero_Gongshou_Selected.ccbi"};
// The layouts ResultScreens must have read: the victory and defeat panels, each mode's result menu
// and the reward popups.
const std::vector<std::string> kResultLayouts = {
    "QUV_UIControl_Jiesuan_Win.ccbi", "QUV_UIControl_Jiesuan_Lose.ccbi", "QUV_Menu_GGZJComplete.ccbi",
    "QUV_Menu_JWCComplete.ccbi", "QUV_Menu_NMRQComplete.ccbi", "QUV_Menu_XTDWComplete.ccbi",
    "QUV_Menu_ChapterComplete.ccbi", "QUV_UIControl_NMRQMoneyRewardControl.ccbi", "QUV_UIControl_ItemReward.ccbi",
    "QUV_UIControl_PlayerUpgradeReward.ccbi"};
// The layouts CampaignAndBattles must have read. The game scene and the three mode panels are also
// in kBattleLayouts, because each of those two tests must read them on its own.
const std::vector<std::string> kCampaignLayouts = {
    "QUV_UIControl_ChapterMap.ccbi", "QUV_UI_ChapterBackground_Normal.ccbi", "QUV_UI_ChapterBackground_Hard.ccbi",
    "QUV_UIControl_ChapterInfo.ccbi", "QUV_UIControl_LevelInfo.ccbi", "QUV_UIControl_FriendHelpTable.ccbi",
    "QUV_UIControl_FriendHelpCell.ccbi", "QUV_Menu_Loading.ccbi", "QUV_GameScene.ccbi",
    "QUV_UIControl_BattleGuide_SlideRight.ccbi", "QUV_UIControl_BattleGuide_SlideUp.ccbi",
    "QUV_UIControl_BattleGuide_EatXiangbing.ccbi", "QUV_UIControl_BattleGuide_Collide.ccbi",
    "QUV_UIControl_BattleGuide_EatItem.ccbi", "QUV_UIControl_BattleFinish.ccbi", "QUV_UIControl_GGZJBuffPanel.ccbi",
    "QUV_UIControl_NMRQTitlePanel.ccbi", "QUV_UIControl_XTDWTitlePanel.ccbi"};
// The layouts ModeBattles must have read; each mode's battle loads the game scene together with
// that mode's own panel.
const std::vector<std::string> kBattleLayouts = {
    "QUV_GameScene.ccbi", "QUV_UIControl_GGZJBuffPanel.ccbi", "QUV_UIControl_NMRQTitlePanel.ccbi",
    "QUV_UIControl_XTDWTitlePanel.ccbi"};

// The least contrast of words against their ground (a ratio of 1 to 21 of luminance).
const double kLeastContrast = 3.0;

// Names in their quality's colour on a line that shows several qualities: the quality
// colours (white and green, pure blue and purple) admit no one ground that all stand out
// from, and the layout gives the line one: the hero's line a light grey, the others navy.
const std::vector<layoutfit::Meant> kFaintNames = {
    {"equipment pieces", "\"雾刃\"", "", "a blue name among white and green ones on the pieces' rows"},
    {"equipment pieces", "\"断斧\"", "", "a purple name among white and green ones on the pieces' rows"},
    {"equipment card", "\"夜枭\"", "", "a blue hero among green ones of the item's exclusive heroes"},
};

// Overlaps the sample layouts mean.
const std::vector<layoutfit::Meant> kMeant = {
    // A list row's card opens its details through a clear spot laid over the card.
    {"", "QUV_UI_Equip_Spot.png", "CardSmallControl/", "a clear tap spot over its card"},
    {"", "QUV_UI_Growth_Tap.png", "CardSmallControl/", "a clear tap spot over its card"},
    // The chapter map hangs each city's name plate at the city's foot, over the picture's
    // clear bottom: the name lies on its plate.
    {"", "CCLabelTTF", "CCSprite QUV_UI_Chapter_", "a city's name on the plate at its foot"},
    // The splash's test button carries its badge on its corner.
    {"splash", "BadgeControl/CCLabelTTF", "QUV_UI_Face_Account.png", "a badge on its button's corner"},
};

// A fixture on top of KeeperRoad. SetUp records the base name of every layout file the CCB reader
// opens, and each test walks screens as the player would, calling judge on each one. judge only
// appends to m_Faults and never asserts, so a single run reports every fault on every screen;
// expectFitting then fails once with the whole list and checks that the test's layouts were all
// read.
class SampleLayoutFitTest : public KeeperRoad {
protected:
    // Runs before each test. It starts the keeper's road, hooks the layout reader, and indexes the
    // frames of every sprite sheet in the resource folder for layoutfit.
    void SetUp() override
    {
        // The base setup runs first; the rest of this setup reads m_Folders.
        KeeperRoad::SetUp();
        // Keeps only the text after the last '/': "CCBFiles/QUV_Menu_Main.ccbi" becomes
        // "QUV_Menu_Main.ccbi", the form the lists above use. A path with no '/' gives npos, and
        // npos + 1 wraps to 0, so the whole path is kept.
        extension::CCBReader::setFileReadObserver(
            [this](const std::string& path) { m_Read.insert(path.substr(path.rfind('/') + 1)); });
        std::vector<std::string> sheets;
        // Lists only the top level of the resource folder, not its subfolders, and matches the
        // extension ".plist" exactly.
        for (const auto& entry : std::filesystem::directory_iterator(m_Folders->resources()))
            if (entry.path().extension() == ".plist")
                sheets.push_back(entry.path().filename().string());
        // Passes layoutfit the file names of the sheets, not full paths, together with the folder
        // they are in.
        layoutfit::indexFrames(m_Folders->resources(), sheets);
    }

    // Prints each layout read, one "READ name" line apiece and in the set's sorted order, then
    // unhooks the reader before the road shuts down.
    void TearDown() override
    {
        for (const std::string& file : m_Read) fprintf(stderr, "READ %s\n", file.c_str());
        // The observer captures this fixture. Clearing it stops a later read from writing into the
        // set of a fixture that no longer exists.
        extension::CCBReader::setFileReadObserver(nullptr);
        KeeperRoad::TearDown();
    }

    // The hero keeper grown to the longest texts: the longest name a player may take, and
    // copper and ingots to eight and six digits.
    void growKeeper()
    {
        // The server seeds the keeper when it opens.
        stopServer();
        // Opens the database the server uses, directly, while the server is stopped, so the edits
        // below are in place when it starts again.
        standin::AccountStore store;
        std::string error;
        // An ASSERT here returns only from growKeeper. Callers wrap it in ASSERT_NO_FATAL_FAILURE
        // so that the test stops too.
        ASSERT_TRUE(store.open(m_Database, error)) << error;
        // The keeper is found by the hero keeper's device. Having no such account is fatal,
        // because every later row is keyed on its id.
        std::optional<standin::Account> account = store.accountByDevice(sample::heroKeeper().device);
        ASSERT_TRUE(account.has_value());
        account->nickname = kLongestNickname;
        account->coppers = 99'999'999;
        account->ingots = 999'999;
        // The result of the update is not checked; any failure shows up later as shorter texts on
        // screen.
        store.updateAccount(*account);
        // Pieces of every item, the day's ladder climbed by everyone, and a sample player's
        // invitation waiting in the keeper's messages.
        std::string sql;
        // One row of 99 pieces for each sample equipment model. INSERT OR REPLACE overwrites a row
        // with the same key rather than failing on it.
        for (const sample::EquipmentModel& model : sample::equipmentModels())
            sql += "INSERT OR REPLACE INTO pieces (account, model, amount) VALUES (" + std::to_string(account->id) + ", " +
                   std::to_string(model.id) + ", 99);";
        // The day number is the whole days in the clock: 1'800'000'000 / 86400 = 20833, with
        // 28'800 seconds left over.
        const int64_t today = kServerClock / 86400;
        // The keeper comes first, then each sample player that has an account; a sample player
        // with none is skipped, so the list has at least one entry.
        std::vector<uint64_t> players = {account->id};
        for (const sample::SamplePlayer& player : sample::samplePlayers())
            if (std::optional<standin::Account> other = store.accountByDevice(player.device))
                players.push_back(other->id);
        // Each player climbs to stage 99 - i on the day with no loss and has 99999 points. The
        // keeper, at i = 0, gets 99, the next player 98, and so on down the list.
        for (size_t i = 0; i < players.size(); ++i)
            sql += "INSERT OR REPLACE INTO ladder_days (account, day, stage, lost) VALUES (" + std::to_string(players[i]) +
                   ", " + std::to_string(today) + ", " + std::to_string(99 - int(i)) + ", 0);" +
                   "INSERT OR REPLACE INTO ladder_points (account, score) VALUES (" + std::to_string(players[i]) + ", 99999);";
        // The free draws just used: the summoning shows both countdowns at their longest.
        sql += "INSERT OR REPLACE INTO summon_state (account, hu_free_at, shen_free_at, shen_left) VALUES (" +
               std::to_string(account->id) + ", " + std::to_string(kServerClock + 86400) + ", " +
               std::to_string(kServerClock + 2 * 86400) + ", 9);";
        // The request comes from the last player in the list, which is the keeper itself when no
        // sample player has an account. The message must follow the request in the same batch,
        // because last_insert_rowid() takes the request's row id.
        sql += "INSERT INTO friend_requests (sender, receiver, created) VALUES (" + std::to_string(players.back()) + ", " +
               std::to_string(account->id) + ", " + std::to_string(kServerClock) + ");" +
               "INSERT INTO messages (account, other, event, request, created) VALUES (" + std::to_string(account->id) + ", " +
               std::to_string(players.back()) + ", 'add', last_insert_rowid(), " + std::to_string(kServerClock) + ");";
        // The whole batch runs as one statement string; the first error fails the step and its
        // text is printed.
        ASSERT_TRUE(store.execute(sql.c_str(), error)) << error;
        // Restarted so the server serves the grown account.
        startServer();
    }

    // The program's start-up with every screen, to the splash.
    void startWithEveryScreen()
    {
        // Every family of screens is installed into the shared FlowScreens after the game starts
        // and before the splash is entered. The panels the tests later fetch by name come from
        // these installs.
        startGame();
        installSummonScreens(FlowScreens::shared());
        installShopScreens(FlowScreens::shared());
        installSocialScreens(FlowScreens::shared());
        installEquipmentScreens(FlowScreens::shared());
        installArenaScreens(FlowScreens::shared());
        installCollectionBookScreens(FlowScreens::shared());
        installHeroScreens(FlowScreens::shared());
        installModeScreens(FlowScreens::shared());
    }

    // Signed in as the grown keeper, home with the day's announcements closed.
    void signInHome()
    {
        // Grows the keeper first, because growKeeper stops and restarts the server, which has to
        // happen before the game connects.
        growKeeper();
        startWithEveryScreen();
        // A fatal failure inside enterFromSplash is passed up, so callers wrapping signInHome stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(enterFromSplash());
        // No home menu means the sign-in stopped short; the alerts shown at that moment are
        // printed to say why.
        ASSERT_NE(home(), nullptr) << testing::PrintToString(alerts());
        settleAll();
        // The day's announcements are judged only when they pop up, then closed with their confirm
        // button before home is remembered.
        if (GonggaoControl* notices = shown<GonggaoControl>()) {
            judge("announcements");
            notices->onConfirm(nullptr);
            settleAll();
        }
        // Called last, once the announcements popup has been closed and the scene has settled.
        rememberHome();
    }

    // The words the sample art painted into its pictures, as the set was written.
    static const layoutfit::PaintedWords& paintedWords()
    {
        // Built on the first call and kept for the rest of the process, shared by every test. Each
        // frame name maps to the rectangles of words painted into that frame.
        static layoutfit::PaintedWords words;
        if (words.empty())
            for (const auto& [frame, boxes] : sampleart::paintedWords())
                for (const sampleart::Box& box : boxes)
                    words[frame].push_back(CCRect(box.x, box.y, box.width, box.height));
        return words;
    }

    // Pushed on the home menu as the panel's button pushes it.
    void push(TransitionDelegate* panel)
    {
        // A panel fetched by name and cast to the wrong type arrives here as null and fails the
        // step.
        ASSERT_NE(panel, nullptr);
        home()->pushTransitionView(panel, 0.5f, 0.5f);
        // Settles the transition before anything is judged, so the panel is judged where it comes
        // to rest.
        settleAll();
    }

    // The faults of what the running scene shows now.
    void judge(const std::string& screen)
    {
        // One walk of the running scene feeds the geometry checks and the contrast check; the gap
        // and empty-card checks walk the scene on their own.
        const layoutfit::Walk walk(director->getRunningScene());
        // With LAYOUTFIT_DUMP set, every node the walk sees is printed as the screen name, its
        // kind as a number, its description and its box.
        if (std::getenv("LAYOUTFIT_DUMP"))
            for (const layoutfit::Shown& each : walk.shown())
                fprintf(stderr, "%s| %d %s %s\n", screen.c_str(), int(each.kind), layoutfit::describe(each.node).c_str(),
                        layoutfit::rectText(each.box).c_str());
        // Words and controls off the screen, outside what they are drawn on, overlapping, or cut
        // by their list, less the overlaps in kMeant.
        const std::vector<std::string> found = layoutfit::faults(walk.shown(), screen, kMeant);
        m_Faults.insert(m_Faults.end(), found.begin(), found.end());
        // Gaps between list rows, read from the scene itself rather than from the walk.
        const std::vector<std::string> gaps = layoutfit::rowGapFaults(director->getRunningScene(), screen, kMeant);
        m_Faults.insert(m_Faults.end(), gaps.begin(), gaps.end());
        // Shown nodes that cover words painted into the art's pictures.
        const std::vector<std::string> covered = layoutfit::coveredWordFaults(walk.shown(), screen, paintedWords(), kMeant);
        m_Faults.insert(m_Faults.end(), covered.begin(), covered.end());
        // Runs after the geometry checks, because it redraws the screen several times with the
        // words recoloured and hidden; it restores them before returning.
        const std::vector<std::string> faint = legibility(walk, screen);
        m_Faults.insert(m_Faults.end(), faint.begin(), faint.end());
        emptyCards(director->getRunningScene(), screen);
        // Records the name of each screen judged.
        m_Judged.push_back(screen);
    }

    // Small cards that show their frame with no picture in it: a card the screen never filled.
    void emptyCards(CCNode* node, const std::string& screen)
    {
        // A hidden node is skipped together with everything under it.
        if (!node->isVisible())
            return;
        if (auto* card = dynamic_cast<CardSmallControl*>(node)) {
            CCSprite* frame = card->getCardFrame();
            CCSprite* picture = card->getAvatarSprite();
            // A sprite counts as drawn only if it exists, is visible, has a texture and has a
            // width greater than zero.
            auto drawn = [](CCSprite* sprite) {
                return sprite && sprite->isVisible() && sprite->getTexture() && sprite->getContentSize().width > 0;
            };
            // Only a drawn frame with no drawn picture is a fault. A card with neither drawn shows
            // nothing and is not reported.
            if (drawn(frame) && !drawn(picture))
                m_Faults.push_back(screen + ": " + layoutfit::describe(card) + " " +
                                   layoutfit::rectText(layoutfit::worldBox(frame)) + " shows an empty card");
        }
        // Descends into every child, including a card's own children, so cards nested inside cards
        // are checked too.
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            emptyCards(static_cast<CCNode*>(children->objectAtIndex(i)), screen);
    }

    // The figures among `figures` with no word beside them on the screen now.
    void nameFigures(const std::string& screen, const std::vector<CCNode*>& figures)
    {
        // A fresh walk, because the screen may have changed since the last judge.
        const layoutfit::Walk walk(director->getRunningScene());
        for (const std::string& fault : layoutfit::unnamedFigureFaults(walk.shown(), screen, figures))
            m_Faults.push_back(fault);
    }

    // The life, attack and defence figures of every row of the kind shown under `node`.
    template <typename Row>
    static void rowFigures(CCNode* node, std::vector<CCNode*>& figures)
    {
        // Static, because it only reads the scene. Hidden subtrees are skipped, as in emptyCards.
        if (!node->isVisible())
            return;
        // Takes the three value labels of each row of the given type and skips any that is null,
        // then keeps descending into the row's children.
        if (auto* row = dynamic_cast<Row*>(node))
            for (CCNode* figure : {row->getHealthValueLabel(), row->getAttackValueLabel(), row->getDefenceValueLabel()})
                if (figure)
                    figures.push_back(figure);
        CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            rowFigures<Row>(static_cast<CCNode*>(children->objectAtIndex(i)), figures);
    }
    template <typename Row>
    void nameRowFigures(const std::string& screen)
    {
        // Finding no row is a non-fatal failure; nameFigures still runs with the empty list.
        std::vector<CCNode*> figures;
        rowFigures<Row>(director->getRunningScene(), figures);
        EXPECT_FALSE(figures.empty()) << screen << ": no row shown";
        nameFigures(screen, figures);
    }

    // The words of the screen under the shade that what is shown over it covers (or, with
    // `cutOnly`, cuts across); `lit`, the node a spotlight shows.
    void judgeShaded(const std::string& screen, bool cutOnly, CCNode* lit = nullptr)
    {
        // The full 640 by 960 screen is the area searched, the size readScreen also reads back.
        // Passing cutOnly as false reports words that are covered; true reports only words that
        // are cut across.
        const layoutfit::Walk walk(director->getRunningScene());
        for (const std::string& fault :
             layoutfit::shadedWordFaults(walk.shown(), screen, cutOnly, paintedWords(), CCRect(0, 0, 640, 960), lit))
            m_Faults.push_back(fault);
    }

    // Each of the words the tutorial gives a spotlight on the location (a first visit's and
    // a replay's).
    static std::set<std::string> guideWords(int location)
    {
        // Returns the words of every type 3 item at the location, across all the guide's lists.
        // The set drops a word repeated between a first visit's list and a replay's.
        std::set<std::string> words;
        GuideInfo* guide = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.getGuideConfig();
        // Having no guide config leaves the set empty, and spotlight then fails on it.
        for (int list = 0; guide && list < GuideInfo::kListCount; ++list)
            for (const PassItem& item : guide->m_Lists[list])
                if (item.type == 3 && item.location == location)
                    words.insert(item.text);
        return words;
    }
    // The tutorial's spotlight on a node with each of its words.
    void spotlight(CCNode* node, int location, const std::string& screen)
    {
        // A location with no words is fatal, and the location is printed.
        const std::set<std::string> words = guideWords(location);
        ASSERT_FALSE(words.empty()) << location;
        for (const std::string& text : words) {
            // A new spotlight for each word; each one is removed at the end of its pass, so no two
            // are ever on screen together.
            GuideSpotLightControl* spot = GuideSpotLightControl::control();
            ASSERT_NE(spot, nullptr);
            spot->setHighlightNode(node);
            spot->setHintString(text);
            spot->show();
            tick(1.0f);
            // The word joins the screen name only when the location has more than one, so two
            // words at one location give two distinct names.
            const std::string name = words.size() > 1 ? screen + " \"" + text + "\"" : screen;
            judge(name);
            // Judged with the lit node passed in, so what the spotlight shows through its hole is
            // treated apart from the words it shades.
            judgeShaded(name, false, node);
            // Reads the screen with the spotlight hidden, shows it again, and reads once more
            // inside the call. litBox takes the area between those two pictures, and the arrow's
            // tip is checked against it.
            spot->setVisible(false);
            const layoutfit::Pixels plain = readScreen();
            spot->setVisible(true);
            for (const std::string& fault : layoutfit::arrowTipFaults(spot->getArrowSprite(), layoutfit::litBox(plain, readScreen()), name))
                m_Faults.push_back(fault);
            // Removed and cleaned up before the next word, so the next pass starts from the bare
            // screen.
            spot->removeFromParentAndCleanup(true);
        }
    }

    // The screen drawn as it shows, read back.
    layoutfit::Pixels readScreen()
    {
        // Draws a frame first, so the read shows the scene as it is now, at 640 by 960.
        drawFrame();
        return layoutfit::readBack(640, 960);
    }

    // The words of a screen that do not stand out from their ground: the screen drawn as it
    // shows, without its words, and with its words black and white.
    std::vector<std::string> legibility(const layoutfit::Walk& walk, const std::string& screen)
    {
        // Collects each text node that takes a colour, along with its colour as shown, so the
        // colours can be put back afterwards.
        std::vector<std::pair<CCRGBAProtocol*, ccColor3B>> words;
        for (const layoutfit::Shown& each : walk.shown())
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(each.node); rgba && each.kind == layoutfit::Kind::Text)
                words.push_back({rgba, rgba->getColor()});
        auto paint = [&](const ccColor3B* colour) {
            for (auto& word : words)
                word.first->setColor(colour ? *colour : word.second);
        };
        layoutfit::Drawn drawn;
        // Four readings of one screen: as shown, every word black, every word white, and every
        // word hidden. contrastFaults compares them to find each word's ground and how far the
        // word stands out from it.
        drawn.with = readScreen();
        const ccColor3B black{0, 0, 0};
        paint(&black);
        drawn.dark = readScreen();
        paint(&ccWHITE);
        drawn.light = readScreen();
        // Original colours go back before the words are hidden, so the screen is left as it was
        // found.
        paint(nullptr);
        for (const layoutfit::Shown& each : walk.shown())
            if (each.kind == layoutfit::Kind::Text)
                each.node->setVisible(false);
        drawn.without = readScreen();
        // Every text node of the walk is shown again, since only those were hidden.
        for (const layoutfit::Shown& each : walk.shown())
            if (each.kind == layoutfit::Kind::Text)
                each.node->setVisible(true);
        std::vector<std::string> found;
        // A contrast fault is dropped when the screen name contains an entry's screen and the
        // fault mentions its name. A screen called "equipment pieces, other" would match the
        // "equipment pieces" entries too.
        for (const std::string& fault : layoutfit::contrastFaults(walk.shown(), screen, drawn, kLeastContrast)) {
            bool meant = false;
            for (const layoutfit::Meant& faint : kFaintNames)
                meant = meant || (screen.find(faint.screen) != std::string::npos && fault.find(faint.first) != std::string::npos);
            if (!meant)
                found.push_back(fault);
        }
        return found;
    }

    // No fault seen, and every layout named was read.
    void expectFitting(const std::vector<std::string>& layouts)
    {
        // All faults go into one message, one per line, and the count comes first.
        std::string list;
        for (const std::string& fault : m_Faults)
            list += fault + "\n";
        EXPECT_TRUE(m_Faults.empty()) << m_Faults.size() << " faults:\n" << list;
        // Non-fatal, so one run lists every layout that was never read, not just the first.
        for (const std::string& layout : layouts)
            EXPECT_TRUE(m_Read.count(layout)) << layout << " was never read";
    }

    // The keeper's first hero of the given model, or null if the account holds none.
    CharacterAttribute* keeperHero(unsigned model) const
    {
        for (CharacterAttribute* hero : GameDataManager::sharedManager()->m_GameAchievement->m_Heroes)
            if (hero->m_ID == model)
                return hero;
        return nullptr;
    }

    // Base names of the layout files read since SetUp.
    std::set<std::string> m_Read;
    // Every fault found by the checks, in the order found; expectFitting reports them all
    // together.
    std::vector<std::string> m_Faults;
    // The names of the screens judged, in order.
    std::vector<std::string> m_Judged;
};

// Home, then each button of the system bar and of the main panel, each screen opened from home and
// left again.
TEST_F(SampleLayoutFitTest, HomeAndItsPanels)
{
    ASSERT_NO_FATAL_FAILURE(signInHome());
    judge("home");
    // Each item is opened as its button opens it and named by its enum value, as in "system bar
    // 3"; backHome after each one puts the next on a fresh home.
    for (int item : {SystemMenuItem::kCampaign, SystemMenuItem::kFriends, SystemMenuItem::kShop, SystemMenuItem::kSettings,
                     SystemMenuItem::kArena, SystemMenuItem::kDailyTasks}) {
        home()->onSystemMenuItem(home()->getSystemMenu(), SystemMenuItem::ItemType(item));
        settleAll();
        judge("system bar " + std::to_string(item));
        backHome();
    }
    for (int item : {MainMenuControlItem::kHero, MainMenuControlItem::kReward, MainMenuControlItem::kEquip,
                     MainMenuControlItem::kMessage, MainMenuControlItem::kFriend, MainMenuControlItem::kJXL}) {
        // Main panel items are opened with a null sender, as the control passes none.
        home()->onMainMenuControlSelectItem(nullptr, MainMenuControlItem::ItemType(item));
        settleAll();
        judge("main panel " + std::to_string(item));
        backHome();
    }
    expectFitting(kHomeLayouts);
}

// The roster and its souls, a hero's page, each model's description, upgrading, evolving,
// replacing and the recruit effect, all for the grown keeper.
TEST_F(SampleLayoutFitTest, HeroScreens)
{
    ASSERT_NO_FATAL_FAILURE(signInHome());
    HeroLinks& links = HeroLinks::shared();
    // The keeper's hero of model 102 is the one whose pages are opened; the test stops if the
    // keeper has none.
    CharacterAttribute* veteran = keeperHero(102);
    ASSERT_NE(veteran, nullptr);

    // A panel of another type becomes null here, and push fails on it.
    NPCAssetsTableControl* roster = dynamic_cast<NPCAssetsTableControl*>(FlowScreens::shared().heroTablePanel());
    ASSERT_NO_FATAL_FAILURE(push(roster));
    judge("roster");
    // Each hero's evolution step says what it counts.
    std::vector<CCNode*> steps;
    // Rows the table has not built give a null cell, which the cast leaves null, so they are
    // skipped.
    for (unsigned int row = 0; row < roster->getHeroes().size(); ++row)
        if (auto* cell = dynamic_cast<NPCInfoControl*>(roster->getHeroTable()->cellAtIndex(row)))
            steps.push_back(cell->getQualityLevelNode()->getChildByTag(1));
    // At least one built row is needed, or the check below would pass with nothing in it.
    ASSERT_FALSE(steps.empty());
    nameFigures("roster", steps);
    // The souls tab is opened through its own tab item, as a tap would.
    roster->onTabSoul(roster->getTabSoul());
    settleAll();
    judge("roster's souls");
    backHome();

    // The fight team's first hero's page, as its card opens it.
    HeroTeamControl* team = nullptr;
    // The first child of the main layer that is a HeroTeamControl; none at all is fatal.
    CCArray* panels = home()->getMainLayer()->getChildren();
    for (unsigned int i = 0; panels && i < panels->count() && !team; ++i)
        team = dynamic_cast<HeroTeamControl*>(panels->objectAtIndex(i));
    ASSERT_NE(team, nullptr);
    // Opens the first slot's hero as tapping its card would.
    team->onHeroItemCheck(team->slotItem(0));
    settleAll();
    judge("hero page");
    backHome();

    // Every model's exclusive items, each name in its quality's colour.
    std::set<unsigned> models;
    // One description per model, opened without the second flag; models.insert(...).second is true
    // only the first time a model is seen. The veteran is left for the next step.
    for (CharacterAttribute* hero : GameDataManager::sharedManager()->m_GameAchievement->m_Heroes)
        if (hero != veteran && models.insert(hero->m_ID).second) {
            links.openDescription(hero, false);
            settleAll();
            judge("hero description of " + hero->m_Name);
            backHome();
        }
    // The veteran's description is opened with the flag set, and from it the dismantle screen
    // through onXiejia.
    links.openDescription(veteran, true);
    settleAll();
    judge("hero description");
    // If the description did not show, the dismantle step is skipped and only backHome runs.
    if (HeroDescriptionControl* description = shown<HeroDescriptionControl>()) {
        description->onXiejia(nullptr);
        settleAll();
        judge("dismantle");
    }
    backHome();

    links.openUpgrade(veteran);
    settleAll();
    judge("hero upgrade");
    if (HeroUpgradeControl* upgrade = shown<HeroUpgradeControl>()) {
        // The cost and the experience, blank until a material is chosen, each show as a
        // field of their own beside their word.
        const layoutfit::Walk walk(director->getRunningScene());
        // Each figure's world position must fall inside a picture box under 200 wide and 60 tall,
        // a field of its own; a figure over a larger panel alone fails.
        for (CCLabelTTF* figure : {upgrade->getTongqianWillCostLabel(), upgrade->getEXPWillGetLabel()}) {
            ASSERT_NE(figure, nullptr);
            const CCPoint at = figure->getParent()->convertToWorldSpace(figure->getPosition());
            bool field = false;
            for (const layoutfit::Shown& each : walk.shown())
                field = field || (each.kind == layoutfit::Kind::Picture && each.box.size.width < 200 &&
                                  each.box.size.height < 60 && each.box.containsPoint(at));
            EXPECT_TRUE(field) << "hero upgrade: no field where " << layoutfit::describe(figure) << " shows";
        }
        // onFilter fills the materials, and the screen is judged again with them in place.
        upgrade->onFilter(nullptr);
        settleAll();
        judge("hero upgrade, filled");
        // The menu child tagged with the first slot's key is tapped twice, settling after each
        // tap, before the material table is judged.
        upgrade->onCardMenuItem(upgrade->getMenu()->getChildByTag(upgrade->getSlots().begin()->first));
        settleAll();
        upgrade->onCardMenuItem(upgrade->getMenu()->getChildByTag(upgrade->getSlots().begin()->first));
        settleAll();
        judge("material table");
        // Every material row's life, attack and defence figures must have a word beside them.
        nameRowFigures<HeroConsumeCell>("material table");
    }
    backHome();

    links.openEvolve(veteran);
    settleAll();
    judge("hero evolve");
    if (HeroEvolveControl* evolve = shown<HeroEvolveControl>()) {
        // The level, life, attack and defence labels of the before and after panels, eight figures
        // in all.
        std::vector<CCNode*> figures;
        for (HeroBasicInfoPanel* panel : {evolve->getBasicInfoPanelBeforeEvolve(), evolve->getBasicInfoPanelAfterEvolve()})
            for (CCNode* figure : {panel->getLevelLabel(), panel->getHPLabel(), panel->getAttackLabel(), panel->getDefenceLabel()})
                figures.push_back(figure);
        nameFigures("hero evolve", figures);
    }
    backHome();

    // The replace table for the veteran, with a callback that ignores the pick.
    links.openPickHero(veteran, true, [](CharacterAttribute*) {});
    settleAll();
    judge("hero replace table");
    nameRowFigures<HeroReplaceCell>("hero replace table");
    backHome();
    // The tutorial lights the first pick of the heroes ready to join, the recruit alone or
    // with a hero drawn meanwhile sorted before it: the table as it shows then. Its words
    // name no hero of another row, so the arrow and the words agree on whom to pick.
    const struct {
        const char* what;
        std::set<unsigned> ready;  // the models of the heroes ready to join
    } picks[] = {{"the recruit alone", {106}}, {"a better hero before the recruit", {105, 106}}};
    // For each case, heroes that are neither fighting nor EXP heroes are struck from the best
    // heroes unless they are in the case's list; the table then shows exactly those, and the
    // spotlight lights its first row.
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.what);
        GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
        // A copy of the map, restored after the case so the next case and the rest of the test see
        // the full roster.
        const std::map<unsigned int, CharacterAttribute*> best = account->m_BestHeroes;
        for (auto it = account->m_BestHeroes.begin(); it != account->m_BestHeroes.end();) {
            const bool ready = !it->second->isFighting() && !it->second->isEXPHero();
            // erase returns the next iterator, so the loop steps forward whether or not it erased.
            it = ready && !pick.ready.count(it->first) ? account->m_BestHeroes.erase(it) : std::next(it);
        }
        links.openPickHero(nullptr, true, [](CharacterAttribute*) {});
        settleAll();
        HeroReplaceTableControl* table = shown<HeroReplaceTableControl>();
        ASSERT_NE(table, nullptr);
        // One row for the recruit alone, two when model 105 is also ready.
        ASSERT_EQ(table->getNumOfHeroes(), pick.ready.size());
        auto* first = dynamic_cast<HeroReplaceCell*>(table->getTableView()->cellAtIndex(0));
        ASSERT_NE(first, nullptr);
        const std::string screen = std::string("hero replace table spotlight, ") + pick.what;
        ASSERT_NO_FATAL_FAILURE(spotlight(first->getShangzhenNode(), HeroReplaceTableControl::kGuideFirstHero, screen));
        // A spotlight word that contains the name of a hero other than the one in the lit first
        // row is a fault.
        for (const std::string& words : guideWords(HeroReplaceTableControl::kGuideFirstHero))
            for (CharacterAttribute* other : table->getHeroes())
                if (other != table->getHeroes().front() && words.find(other->m_Name) != std::string::npos)
                    m_Faults.push_back(screen + ": the words \"" + words + "\" name " + other->m_Name +
                                       ", not the hero of the lit row, " + table->getHeroes().front()->m_Name);
        backHome();
        account->m_BestHeroes = best;
    }

    // The replace table for slot 1's equipment, with a callback that ignores the pick.
    links.openPickEquip(1, [](EquipAttribute*) {});
    settleAll();
    judge("equipment replace table");
    backHome();

    // The recruit effect for model 108 is given three seconds to play before it is judged.
    FlowScreens::shared().presentRecruitedHero(108);
    tick(3.0f);
    judge("recruited hero");
    backHome();

    expectFitting(kHeroLayouts);
}

// Equipment tabs, an item's card, strengthening, selling, the combine effect, the shop with each
// of its items, the ten draws, and the bag's four kinds of reward.
TEST_F(SampleLayoutFitTest, EquipmentAndShopScreens)
{
    ASSERT_NO_FATAL_FAILURE(signInHome());
    EquipAssetsTableControl* table = dynamic_cast<EquipAssetsTableControl*>(FlowScreens::panel("EquipAssetsTableControl"));
    ASSERT_NO_FATAL_FAILURE(push(table));
    judge("equipment");
    // The armor and accessory tabs are judged under one name; a fault's own text tells which tab
    // it came from.
    for (CCMenuItemImage* sub : {table->getArmorMenuItem(), table->getAccessoryMenuItem()}) {
        table->onSubTitleTab(sub);
        settleAll();
        judge("equipment, another type");
    }
    // The weapon tab is chosen again before the pieces tab, with no settle between, so the pieces
    // shown are the weapon's.
    table->onSubTitleTab(table->getWeaponMenuItem());
    table->onPieceTab(table->getPieceTabMenuItem());
    settleAll();
    judge("equipment pieces");
    table->onEquipTab(table->getEquipTabMenuItem());
    settleAll();
    // Row 0 of the first table, on the equipment tab.
    EquipInfoControl* row = dynamic_cast<EquipInfoControl*>(table->getTables().front()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    HeroLinks::shared().openEquip(row->getEquipment());
    settleAll();
    judge("equipment card");
    backHome();
    // After backHome the panel is fetched and pushed again, and the table is looked up afresh
    // rather than reusing the pointer from before.
    ASSERT_NO_FATAL_FAILURE(push(FlowScreens::panel("EquipAssetsTableControl")));
    table = panelOnHome<EquipAssetsTableControl>();
    row = dynamic_cast<EquipInfoControl*>(table->getTables().front()->cellAtIndex(0));
    ASSERT_NE(row, nullptr);
    row->onQianghua(nullptr);
    settleAll();
    judge("strengthen");
    backHome();
    ASSERT_NO_FATAL_FAILURE(push(FlowScreens::panel("EquipAssetsTableControl")));
    panelOnHome<EquipAssetsTableControl>()->onSellMenuItem(nullptr);
    settleAll();
    judge("sale");
    backHome();

    // The combine effect is shown only if a control comes back, for item 512, with a second and a
    // half to play.
    if (HechengEffectControl* effect = HechengEffectControl::control()) {
        effect->presentEquip(512);
        tick(1.5f);
        judge("combined item");
    }
    backHome();

    ShopControl* shop = dynamic_cast<ShopControl*>(FlowScreens::panel("ShopControl"));
    ASSERT_NO_FATAL_FAILURE(push(shop));
    // The recharge item raises a hint. Only the hint's own nodes are walked, and only for fit, so
    // none of judge's other checks run on it.
    shop->onMenuItem(shop->getRechargeMenuItem());
    tick(1.0f);
    if (HintControl* hint = HintControl::getSharedHint()) {
        const layoutfit::Walk walk(hint);
        for (const std::string& fault : layoutfit::faults(walk.shown(), "hint", kMeant))
            m_Faults.push_back(fault);
    }
    backHome();
    // Each shop item is reached through its getter on the shop, taken as a member pointer.
    const struct {
        const char* name;
        CCMenuItemImage* (ShopControl::*item)() const;
    } shopItems[] = {{"summoning", &ShopControl::getDianjiangMenuItem},
                     {"brocade bags", &ShopControl::getTalvekMenuItem},
                     {"copper tree", &ShopControl::getZhaocaiMenuItem}};
    // Each item gets a freshly fetched and pushed shop, so "shop" is judged three times.
    for (const auto& each : shopItems) {
        shop = dynamic_cast<ShopControl*>(FlowScreens::panel("ShopControl"));
        ASSERT_NO_FATAL_FAILURE(push(shop));
        judge("shop");
        shop->onMenuItem((shop->*each.item)());
        settleAll();
        judge(each.name);
        // Only the summoning item leaves its entrance on home; the ten draws are opened and judged
        // from it.
        if (DianjiangEntranceControl* summon = panelOnHome<DianjiangEntranceControl>()) {
            summon->onShenjiang(nullptr);
            settleAll();
            judge("summoning, ten draws");
            // Whatever of the entrance shows beside the popup shows whole.
            judgeShaded("summoning, ten draws", true);
        }
        backHome();
    }
    // Ten models drawn, given eight seconds to play.
    FlowScreens::shared().showSummonEffect({108, 109, 104, 105, 101, 102, 103, 106, 107, 104});
    tick(8.0f);
    judge("ten draws");
    backHome();
    // Kind 0 is money, 6000; kind 1 is JJD, 9; kind 2 is item 512; kind 3 is piece 513. Each gets
    // a second to show and is named "bag reward" followed by its kind.
    for (int kind = 0; kind < 4; ++kind) {
        if (JinnangRewardControl* popup = JinnangRewardControl::control()) {
            if (kind == 0)
                popup->showMoneyReward(6000);
            else if (kind == 1)
                popup->showJJDReward(9);
            else if (kind == 2)
                popup->showEquipReward(512);
            else
                popup->showEquipPieceReward(513);
            tick(1.0f);
            judge("bag reward " + std::to_string(kind));
        }
        backHome();
    }
    expectFitting(kEquipmentAndShopLayouts);
}

// Adding and searching for friends, the friend list and a friend's details, messages, rewards and
// achievements, and a gift code.
TEST_F(SampleLayoutFitTest, SocialScreens)
{
    ASSERT_NO_FATAL_FAILURE(signInHome());
    FriendTableControl* friends = dynamic_cast<FriendTableControl*>(FlowScreens::panel("FriendTableControl"));
    ASSERT_NO_FATAL_FAILURE(push(friends));
    // The add item opens the search panel, which is judged as "add friend".
    friends->onMenuItem(friends->getAddMenuItem());
    settleAll();
    judge("add friend");
    SearchFriendControl* search = friends->getSearchPanel();
    ASSERT_NE(search, nullptr);
    // An invite goes to each search row the table has built, and the server's answer is delivered
    // before the next, so the friend list opened after holds what those invites produced.
    for (size_t row = 0; row < search->getRows().size(); ++row)
        if (FriendInfoCell* cell = dynamic_cast<FriendInfoCell*>(search->getTableView()->cellAtIndex(row))) {
            cell->onInvite(nullptr);
            deliverAll();
        }
    backHome();
    friends = dynamic_cast<FriendTableControl*>(FlowScreens::panel("FriendTableControl"));
    ASSERT_NO_FATAL_FAILURE(push(friends));
    judge("friends");
    // The first friend row's avatar opens that friend's details, if the row is built.
    if (FriendInfoCell* cell = dynamic_cast<FriendInfoCell*>(friends->getTableView()->cellAtIndex(0))) {
        friends->onFriendInfoCellAvatar(cell);
        settleAll();
        judge("friend's details");
    }
    backHome();

    // The messages include the invitation growKeeper left for the keeper.
    ASSERT_NO_FATAL_FAILURE(push(FlowScreens::panel("MessageTableControl")));
    judge("messages");
    backHome();

    RewardTableControl* rewards = dynamic_cast<RewardTableControl*>(FlowScreens::panel("RewardTableControl"));
    ASSERT_NO_FATAL_FAILURE(push(rewards));
    judge("rewards");
    // The achievement tab, then its first entry's list.
    rewards->onTab(rewards->getAchievementTab());
    settleAll();
    judge("achievements");
    rewards->onAchievementEntry(rewards->getEntry(0));
    settleAll();
    judge("achievement list");
    backHome();

    FlowScreens::shared().showGiftCodeScreen();
    settleAll();
    judge("gift code");
    if (LipinDuihuanControl* dialog = shown<LipinDuihuanControl>()) {
        // A code is typed and exchanged, so the gift screen that answers is judged.
        dialog->getEditBox()->setText("WELCOME2026");
        dialog->onDuihuan(nullptr);
        settleAll();
        judge("gift");
    }
    backHome();
    expectFitting(kSocialLayouts);
}

// The daily hub's three modes, the ladder's ranking and summary, the arena with a sample player's
// team and the keeper's exchange, and the collection book's two volumes.
TEST_F(SampleLayoutFitTest, DailyModesArenaAndCollectionBook)
{
    ASSERT_NO_FATAL_FAILURE(signInHome());
    DailyTaskControl* hub = dynamic_cast<DailyTaskControl*>(FlowScreens::panel("DailyTaskControl"));
    ASSERT_NO_FATAL_FAILURE(push(hub));
    // The hub opens its GGZJ mode; the screen is judged as "ladder" and its ranking after it.
    hub->onGGZJ(nullptr);
    settleAll();
    judge("ladder");
    if (GGZJStartControl* ladder = panelOnHome<GGZJStartControl>()) {
        ladder->onRank(nullptr);
        settleAll();
        judge("ladder ranking");
    }
    backHome();
    // The summary panel is pushed on its own, not reached through the hub.
    ASSERT_NO_FATAL_FAILURE(push(FlowScreens::panel("GGZJSummaryControl")));
    judge("ladder summary");
    backHome();
    hub = dynamic_cast<DailyTaskControl*>(FlowScreens::panel("DailyTaskControl"));
    ASSERT_NO_FATAL_FAILURE(push(hub));
    hub->onNMRQ(nullptr);
    settleAll();
    judge("invasion");
    backHome();
    hub = dynamic_cast<DailyTaskControl*>(FlowScreens::panel("DailyTaskControl"));
    ASSERT_NO_FATAL_FAILURE(push(hub));
    hub->onXTDW(nullptr);
    settleAll();
    judge("hunt");
    backHome();

    // The arena's ranking; a sample player's team, and the keeper's own points exchange.
    ContestStartControl* arena = dynamic_cast<ContestStartControl*>(FlowScreens::panel("ContestStartControl"));
    ASSERT_NO_FATAL_FAILURE(push(arena));
    judge("arena");
    ASSERT_FALSE(arena->getEntries().empty());
    // With own false, the first built row whose exchange item is hidden, a sample player's, opens
    // that player's team; with own true, the row whose exchange item shows, the keeper's, opens
    // the exchange.
    for (bool own : {false, true}) {
        arena = panelOnHome<ContestStartControl>();
        // The rows in view at the top of the list, then at its foot.
        ContestTableCell* found = nullptr;
        // Searches the rows built at the top, and only if none fits, scrolls to the minimum offset
        // and searches again.
        for (int end = 0; end < 2 && !found; ++end) {
            if (end == 1)
                arena->getTableView()->setContentOffset(arena->getTableView()->minContainerOffset());
            for (unsigned int row = 0; row < arena->getEntries().size() && !found; ++row) {
                ContestTableCell* cell = dynamic_cast<ContestTableCell*>(arena->getTableView()->cellAtIndex(row));
                if (cell && cell->getExchangeMenuItem() && cell->getExchangeMenuItem()->isVisible() == own)
                    found = cell;
            }
        }
        ASSERT_NE(found, nullptr) << own;
        if (own)
            found->onExchange(nullptr);
        else
            arena->onContestTableCellCheckTeam(found);
        settleAll();
        judge(own ? "points exchange" : "arena player");
        backHome();
        // Pushes the arena again, so the next pass and the final backHome start from it.
        ASSERT_NO_FATAL_FAILURE(push(FlowScreens::panel("ContestStartControl")));
    }
    backHome();

    JXLEntranceControl* book = dynamic_cast<JXLEntranceControl*>(FlowScreens::panel("JXLEntranceControl"));
    ASSERT_NO_FATAL_FAILURE(push(book));
    judge("collection book");
    // Each volume is shown from a freshly fetched entrance; the hero card of model 104 opens from
    // the volume's main control, and onReturn goes back.
    for (int volume : {kJXLEntranceHMZL, kJXLEntranceQXGJ}) {
        book = panelOnHome<JXLEntranceControl>();
        ASSERT_NE(book, nullptr);
        book->showJXL(JXLEntranceType(volume));
        settleAll();
        judge("collection book volume " + std::to_string(volume));
        if (JXLMainControl* main = panelOnHome<JXLMainControl>()) {
            main->onJXLGroupCellClickCard(nullptr, 104);
            settleAll();
            judge("collection book hero");
            main->onReturn(nullptr);
            settleAll();
        }
        backHome();
        ASSERT_NO_FATAL_FAILURE(push(FlowScreens::panel("JXLEntranceControl")));
    }
    backHome();
    expectFitting(kModesLayouts);
}

// The start road as a new session meets it, from the splash through its dialogs and the kit's
// overlays to the new player's menu.
TEST_F(SampleLayoutFitTest, StartRoadAndTheKitsOverlays)
{
    // Only the keeper is grown; signInHome is not used, because the splash itself is to be judged.
    ASSERT_NO_FATAL_FAILURE(growKeeper());
    startWithEveryScreen();
    SplashLoadingView* splash = splashReady();
    ASSERT_NE(splash, nullptr);
    tick(2.0f);
    judge("splash");
    // The test button opens the device name dialog, which is removed directly after it is judged.
    splash->onTestMenuItem(nullptr);
    settleAll();
    judge("device name");
    if (InputDeviceNameView* dialog = shown<InputDeviceNameView>())
        dialog->removeFromParentAndCleanup(true);
    splash->onSwitchAccountMenuItem(nullptr);
    settleAll();
    judge("social sign-in");
    if (SNSLoginControl* dialog = shown<SNSLoginControl>())
        dialog->removeFromParentAndCleanup(true);
    // Tapping start signs in; the answers are delivered and 0.6 seconds pass before home must
    // exist.
    tapNode(splash->getStartMenuItem());
    deliverAll();
    tick(0.6f);
    ASSERT_NE(home(), nullptr);
    settleAll();
    if (GonggaoControl* notices = shown<GonggaoControl>())
        notices->onConfirm(nullptr);
    settleAll();
    // m_Baseline is refilled with the main scene's children as they stand once home shows.
    m_Baseline.clear();
    CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        m_Baseline.insert(static_cast<CCNode*>(children->objectAtIndex(i)));

    // The kit's overlays with the longest texts the game gives them.
    for (const char* text : {"您选择的材料卡里有紫色武将，确定要升级吗？", "获取推荐列表失败\n该昵称不符合法律法规和政策规定"}) {
        AlertControl::showAlert(text, AlertControl::ControlTypeConfirmCancel, kCCTextAlignmentCenter);
        tick(0.5f);
        judge("alert");
        backHome();
    }
    // The one-button form with the same text, to see its single button placed.
    AlertControl* single = AlertControl::showAlert("您选择的材料卡里有紫色武将，确定要升级吗？", AlertControl::ControlTypeConfirm,
                                                   kCCTextAlignmentCenter);
    ASSERT_NE(single, nullptr);
    tick(0.5f);
    judge("alert with one button");
    backHome();
    // The busy indicator, with its text and its second argument set.
    IndicatorControl::showIndicator("Loading...", true);
    tick(0.5f);
    judge("busy");
    backHome();
    // The hint gets a second, and only its own nodes are checked for fit; three more seconds then
    // pass before the tutorial's overlays.
    HintControl::showHint("你的好友数量已达上限，无法添加新的好友");
    tick(1.0f);
    {
        const layoutfit::Walk walk(HintControl::getSharedHint());
        for (const std::string& fault : layoutfit::faults(walk.shown(), "hint", kMeant))
            m_Faults.push_back(fault);
    }
    tick(3.0f);
    // The tutorial's longest tip and spotlight word, over the home menu's campaign button.
    std::string longestTip, longestSpot;
    GuideInfo* guide = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.getGuideConfig();
    ASSERT_NE(guide, nullptr);
    // Type 2 items feed the longest tip and types above 2 the longest spotlight word. Length is
    // counted in bytes of the string, not in characters.
    for (int list = 0; list < GuideInfo::kListCount; ++list)
        for (const PassItem& item : guide->m_Lists[list]) {
            std::string& longest = item.type == 2 ? longestTip : longestSpot;
            if (item.type >= 2 && item.text.size() > longest.size())
                longest = item.text;
        }
    // The tip is judged only if a control comes back.
    if (GuideTipControl* tip = GuideTipControl::control()) {
        tip->show(longestTip.c_str());
        tick(1.0f);
        judge("tutorial tip");
    }
    backHome();
    // The spotlight holds the longest word over the campaign button's normal image; the words it
    // shades are judged too.
    if (GuideSpotLightControl* spot = GuideSpotLightControl::control()) {
        spot->setHighlightNode(home()->getSystemMenu()->itemFor(SystemMenuItem::kCampaign)->getNormalImage());
        spot->setHintString(longestSpot);
        spot->show();
        tick(1.0f);
        judge("tutorial spotlight");
        judgeShaded("tutorial spotlight", false);
        spot->removeFromParentAndCleanup(true);
    }
    // Each button of the system bar the tutorial lights, with its own words, as it lights
    // it: from a panel the button does not open (the home button from the stage list), its
    // face shown, not the chosen one's.
    const struct {
        SystemMenuItem::ItemType item;
        SystemMenuItem::ItemType chosen;
        int location;
        const char* screen;
    } litButtons[] = {{SystemMenuItem::kHome, SystemMenuItem::kCampaign, 1, "home button spotlight"},
                      {SystemMenuItem::kCampaign, SystemMenuItem::kHome, 2, "campaign button spotlight"}};
    // The chosen item is highlighted first, then the other item is lit with its location's words,
    // so the lit button shows its own face rather than the chosen one's.
    for (const auto& lit : litButtons) {
        home()->getSystemMenu()->hightMenuItem(lit.chosen);
        ASSERT_NO_FATAL_FAILURE(spotlight(home()->getSystemMenu()->itemFor(lit.item)->getNormalImage(), lit.location, lit.screen));
    }
    backHome();

    // The new player's menu, each hero chosen in turn, a name of the longest typed.
    SceneManager::sharedManager()->startMenu(StartMenu::menu());
    settleAll();
    StartMenu* start = currentMenu<StartMenu>();
    ASSERT_NE(start, nullptr);
    start->getEditBox()->setText(kLongestNickname);
    judge("new player");
    for (CCMenuItemImage* hero : start->getHeroMenuItems()) {
        start->onMenuItem(hero);
        tick(0.5f);
        judge("new player's hero");
    }
    expectFitting(kStartRoadLayouts);
}

// Each result screen after a battle and each popup after it, all with the largest figures.
TEST_F(SampleLayoutFitTest, ResultScreens)
{
    ASSERT_NO_FATAL_FAILURE(signInHome());
    FlowScreens& screens = FlowScreens::shared();
    // Holds every reward made here, so they are freed when the test ends unless handed on.
    std::vector<std::unique_ptr<Reward>> kept;
    // Stores the reward and returns the raw pointer, so the last reward made is always at the back
    // of kept.
    auto reward = [&](Reward* made) {
        kept.emplace_back(made);
        return made;
    };
    auto hero = [&](unsigned model) {
        NPCReward* made = new NPCReward();
        made->m_ModelID = model;
        return reward(made);
    };
    auto soul = [&](unsigned model) {
        NPCSoulReward* made = new NPCSoulReward();
        made->m_ModelID = model;
        return reward(made);
    };
    auto item = [&](unsigned model) {
        EquipReward* made = new EquipReward();
        made->m_ModelID = model;
        return reward(made);
    };
    auto piece = [&](unsigned model) {
        EquipPieceReward* made = new EquipPieceReward();
        made->m_ModelID = model;
        return reward(made);
    };
    // Over the view after a battle, as the flow shows them.
    auto overResults = [&](CCNode* view, const std::string& name) {
        SceneManager::sharedManager()->startLoadingViewAfterBattle();
        tick(0.1f);
        if (view)
            SceneManager::sharedManager()->getMenuScene()->getCurrentMenu()->addChild(view);
        tick(2.5f);
        judge(name);
    };
    // A null menu ends only this lambda with a fatal failure; the test goes on to the next screen.
    auto afterBattle = [&](GameMenu* menu, const std::string& name) {
        ASSERT_NE(menu, nullptr);
        SceneManager::sharedManager()->startMenu(menu);
        settleAll();
        tick(2.0f);
        judge(name);
    };

    // Victory figures at their widest: five-digit copper, seven-digit combat power, level 99.
    JiesuanModel won;
    won.m_FightCopper = 99999;
    won.m_StageCopper = 9999;
    won.m_PrestigeGained = 999;
    won.m_PrestigeTotal = 99999;
    won.m_PlayerLevel = 99;
    won.m_CombatPower = 9999999;
    won.m_LevelNeed = 99999;
    won.m_Result = "perfect";
    // The rewards stay owned by kept; won only refers to them.
    for (Reward* each : {hero(108), item(513), piece(512)})
        won.addReward(each);
    overResults(screens.victoryPanel(won), "victory");
    // The defeat panel for 1 with 9999999.
    overResults(screens.defeatPanel(1, 9999999), "defeat");
    // The ladder's result model, filled with its largest figures.
    GGZJCompleteMenuModel ladder;
    ladder.success = true;
    ladder.tokens = 3;
    ladder.stage = 99;
    ladder.copper = 99999;
    ladder.ingots = 9999;
    ladder.score = 99999;
    ladder.talvek = 99;
    overResults(screens.ladderResultMenu(ladder), "ladder result");
    overResults(screens.arenaResultMenu(true, 9999, 9999), "arena result");
    afterBattle(screens.invasionResultMenu(99999, 99), "invasion result");
    afterBattle(screens.huntResultMenu(&won), "hunt result");
    // Made with new and handed to reward below, so kept frees it.
    ChapterCompleteReward* chapter = new ChapterCompleteReward();
    chapter->m_Chapter = 2;
    chapter->m_Yuanbao = 9999;
    chapter->m_Tongqian = 99999;
    // The last chapter of the sample campaign, by name.
    afterBattle(screens.chapterCompleteMenu(sample::campaign().back().name, reward(chapter)), "chapter complete");
    if (NMRQMoneyRewardControl* popup = NMRQMoneyRewardControl::control()) {
        popup->showReward(99999);
        tick(1.0f);
        judge("invasion copper");
    }

    // Back on the main menu with a fresh baseline, so the won-item popups open over home.
    SceneManager::sharedManager()->startMenu(MainMenu::menu());
    settleAll();
    m_Baseline.clear();
    CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        m_Baseline.insert(static_cast<CCNode*>(children->objectAtIndex(i)));
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    for (int kind = 0; kind < 4; ++kind) {
        // Kind 0 is hero 108, kind 1 the soul of 105, kind 2 item 513, kind 3 piece 512. The
        // reward just made is the last in kept, which is what the release below relies on.
        Reward* each = kind == 0 ? hero(108) : kind == 1 ? soul(105) : kind == 2 ? item(513) : piece(512);
        // The account's now.
        kept.back().release();
        // The account's unchecked rewards now own it, and home shows it.
        account->m_UncheckedRewards.push_back(each);
        home()->showRewardInfo();
        settleAll();
        judge("won item");
        backHome();
    }
    // The level-up reward for 9999 with 99.
    screens.showPlayerUpgradeReward(9999, 99);
    settleAll();
    judge("level up");
    backHome();
    expectFitting(kResultLayouts);
}

// The chapter map at both difficulties, the stage list under the tutorial's spotlights, the
// reinforcement picker, and a whole campaign battle with its lessons and finish banner.
TEST_F(SampleLayoutFitTest, CampaignAndBattles)
{
    ASSERT_NO_FATAL_FAILURE(signInHome());
    // The campaign opened from the system bar, as its button does.
    home()->onSystemMenuItem(home()->getSystemMenu(), SystemMenuItem::kCampaign);
    settleAll();
    // Difficulty 0 and then 1, each judged under its own number.
    for (int difficulty : {0, 1}) {
        ChapterMapControl* map = panelOnHome<ChapterMapControl>();
        ASSERT_NE(map, nullptr);
        map->setSelectDifficulty(difficulty);
        settleAll();
        judge("chapter map " + std::to_string(difficulty));
    }
    // Back at difficulty 0 for the spotlight and the stage list that follow.
    ChapterMapControl* map = panelOnHome<ChapterMapControl>();
    map->setSelectDifficulty(0);
    settleAll();
    // The tutorial's spotlight on the first chapter leaves the map's names to read.
    ASSERT_NO_FATAL_FAILURE(spotlight(map->getChapterItem(0, 1)->getNormalImage(), ChapterMapControl::kGuideFirstChapter,
                                      "chapter map spotlight"));
    // Chapter 1's stage list at difficulty 0, opened from the map.
    FlowScreens::shared().showChapterStageTable(map, 1, 0);
    settleAll();
    judge("stage list");
    // The tutorial's spotlight on each of its stages' rows, over the rows the player has
    // then: the stages passed before it (perfectly, with their stamp) and that one; on a
    // replay (a victory whose answer was lost, the stage passed on the server) the next
    // stage's row too.
    {
        // The challenge records are copied here and put back after the loop, so marking stages
        // passed does not carry past this block.
        GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
        const std::map<std::string, StageChallengeInfo> records = account->m_ChallengeInfos;
        const ChapterStageInfo* chapter = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.getChapterStageInfo(1);
        ChapterInfoControl* stages = panelOnHome<ChapterInfoControl>();
        ASSERT_NE(stages, nullptr);
        ASSERT_NE(chapter, nullptr);
        const int locations[] = {ChapterInfoControl::kGuideFirstStage, ChapterInfoControl::kGuideSecondStage,
                                 ChapterInfoControl::kGuideThirdStage};
        // Each stage is lit over its own row count and over one row more, the replay. Marks only
        // ever grow, so each pass marks stages 1 to rows - 1; for stage 2 with 3 rows, stages 1
        // and 2 are perfect, row index 1 is lit, and the name is "stage list spotlight 2
        // replayed".
        for (int stage = 1; stage <= 3; ++stage)
            for (int rows = stage; rows <= stage + 1; ++rows) {
                for (int passed = 1; passed < rows; ++passed)
                    account->getStageChallengeInfo(1, passed, 0).state = StageChallengeInfo::kStatePerfect;
                // updateInfo rebuilds the rows from the changed records; the row count must equal
                // the count the pass expects.
                stages->updateInfo(chapter, 0);
                settleAll();
                ASSERT_EQ(stages->getRows().size(), size_t(rows));
                ASSERT_NO_FATAL_FAILURE(spotlight(stages->getTableView()->cellAtIndex(unsigned(stage - 1)), locations[stage - 1],
                                                  "stage list spotlight " + std::to_string(stage) + (rows > stage ? " replayed" : "")));
            }
        // The records are restored and the list rebuilt from them.
        account->m_ChallengeInfos = records;
        stages->updateInfo(chapter, 0);
        settleAll();
    }
    // Stage 1 of chapter 1 at difficulty 0 opens the reinforcement picker.
    ChapterInfoControl::openStage(1, 1, 0);
    settleAll();
    FriendHelpTableControl* picker = panelOnHome<FriendHelpTableControl>();
    ASSERT_NE(picker, nullptr);
    // The stand-in lends heroes: the tutorial lights the first row's help button.
    FriendHelpCell* firstRow = dynamic_cast<FriendHelpCell*>(picker->getTableView()->cellAtIndex(0));
    ASSERT_NE(firstRow, nullptr) << "the stand-in lent nobody";
    ASSERT_NO_FATAL_FAILURE(spotlight(firstRow->getHelpButtonNode(), FriendHelpTableControl::kGuideReinforcement,
                                      "reinforcement picker spotlight"));
    // Every sample player as a reinforcement, a longer list than the stand-in lends a player.
    Json::Value reply(Json::objectValue);
    // Each sample player's first hero becomes a row with high figures. Its uid counts up from 1000
    // with the rows: 1000, 1001 and so on.
    for (const sample::SamplePlayer& player : sample::samplePlayers()) {
        Json::Value entry(Json::objectValue);
        entry["uid"] = Json::UInt64(reply["players"].size() + 1000);
        entry["nickname"] = player.nickname;
        entry["character"]["model"] = player.team.front().model;
        entry["character"]["level"] = player.team.front().level;
        entry["character"]["rating"] = player.team.front().qualityLevel;
        entry["character"]["attack"] = 9999;
        entry["character"]["defense"] = 9999;
        entry["character"]["life"] = 99999;
        reply["players"].append(entry);
    }
    // The reply is filled in and the table reloaded before it is judged.
    picker->fillPlayers(reply);
    picker->getTableView()->reloadData();
    tick(0.5f);
    judge("reinforcements");

    // A campaign battle: its loading view, its display, the pause, the tutorial's lessons
    // and the finish banner.
    picker->onSkipMenuItem(nullptr);
    // Skipping the picker starts the battle; its loading view is judged once the answers are
    // delivered.
    deliverAll();
    judge("loading");
    // Two frames pass before a game scene must exist; none at all is fatal, and the alerts are
    // printed.
    tick(1.0f / 60);
    tick(1.0f / 60);
    GameScene* battle = SceneManager::sharedManager()->currentGameScene();
    ASSERT_NE(battle, nullptr) << testing::PrintToString(alerts());
    // The level layer is hidden while judging, so only the display over it counts, and shown again
    // afterwards.
    auto judgeDisplay = [&](const std::string& name) {
        battle->getLevelLayer()->setVisible(false);
        judge(name);
        battle->getLevelLayer()->setVisible(true);
    };
    tick(2.0f);
    judgeDisplay("campaign battle");
    battle->onPause(nullptr);
    tick(0.2f);
    // The paused view is judged, then the battle continues before the lessons start.
    judgeDisplay("paused battle");
    battle->onContinueItem(nullptr);
    tick(0.2f);
    battle->startBattleGuide();
    // For each of five lessons, up to 300 frames at 1/30 s, ten seconds, are waited for its
    // overlay, and its absence is fatal. The overlay is then judged and passed by the handler of
    // its type; an overlay of any other type is left in place.
    for (int lesson = 0; lesson < 5; ++lesson) {
        for (int frame = 0; frame < 300 && !battle->getGuideOverlay(); ++frame)
            tick(1.0f / 30);
        CCNode* overlay = battle->getGuideOverlay();
        ASSERT_NE(overlay, nullptr) << lesson;
        tick(0.5f);
        judgeDisplay("battle lesson " + std::to_string(lesson));
        if (auto* right = dynamic_cast<BattleGuideSlideRightControl*>(overlay))
            battle->onBattleGuideSlideRight(right);
        else if (auto* up = dynamic_cast<BattleGuideSlideUpControl*>(overlay))
            battle->onBattleGuideSlideUp(up);
        else if (auto* eat = dynamic_cast<BattleGuideEatXiangbingControl*>(overlay))
            battle->onBattleGuideEatXiangbing(eat);
        else if (auto* collide = dynamic_cast<BattleGuideCollideControl*>(overlay))
            battle->onBattleGuideCollide(collide);
        else if (auto* item = dynamic_cast<BattleGuideEatItemControl*>(overlay))
            battle->onBattleGuideEatItem(item);
        tick(0.1f);
    }
    // The level is completed as a win, and its finish banner is judged a second later.
    battle->levelDidComplete(true);
    tick(1.0f);
    judgeDisplay("finish banner");
    expectFitting(kCampaignLayouts);
}

// Each daily mode's battle and the arena's, with the display that mode shows.
TEST_F(SampleLayoutFitTest, ModeBattles)
{
    // Every battle starts from the grown keeper's home.
    ASSERT_NO_FATAL_FAILURE(signInHome());
    // Runs start, then waits up to 30 frames at 1/60 s for a game scene, delivering answers each
    // frame. Its display is judged with the level layer hidden, then it returns to the main menu
    // with a fresh baseline so the next mode starts from home.
    auto battleOf = [&](const std::string& name, const std::function<void()>& start) {
        start();
        deliverAll();
        GameScene* battle = nullptr;
        for (int frame = 0; frame < 30 && !battle; ++frame) {
            tick(1.0f / 60);
            deliverAll();
            battle = SceneManager::sharedManager()->currentGameScene();
        }
        ASSERT_NE(battle, nullptr) << name << testing::PrintToString(alerts());
        tick(2.0f);
        battle->getLevelLayer()->setVisible(false);
        judge(name);
        battle->getLevelLayer()->setVisible(true);
        SceneManager::sharedManager()->startMenu(MainMenu::menu());
        settleAll();
        m_Baseline.clear();
        CCArray* children = SceneManager::sharedManager()->getMainScene()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            m_Baseline.insert(static_cast<CCNode*>(children->objectAtIndex(i)));
    };
    // Fetches and pushes a new hub each time, since the last one went with the battle.
    auto hub = [&]() {
        DailyTaskControl* panel = dynamic_cast<DailyTaskControl*>(FlowScreens::panel("DailyTaskControl"));
        push(panel);
        return panel;
    };
    // A fatal failure inside the start lambda ends only that lambda; the wait in battleOf then
    // fails for want of a battle, and ASSERT_NO_FATAL_FAILURE stops the test.
    ASSERT_NO_FATAL_FAILURE(battleOf("ladder battle", [&] {
        hub()->onGGZJ(nullptr);
        settleAll();
        GGZJStartControl* ladder = panelOnHome<GGZJStartControl>();
        ASSERT_NE(ladder, nullptr);
        ladder->onStart(nullptr);
    }));
    ASSERT_NO_FATAL_FAILURE(battleOf("invasion battle", [&] {
        hub()->onNMRQ(nullptr);
        settleAll();
        NMRQStartControl* invasion = panelOnHome<NMRQStartControl>();
        ASSERT_NE(invasion, nullptr);
        invasion->onStart(nullptr);
    }));
    ASSERT_NO_FATAL_FAILURE(battleOf("hunt battle", [&] {
        hub()->onXTDW(nullptr);
        settleAll();
        XTDWStartControl* hunt = panelOnHome<XTDWStartControl>();
        ASSERT_NE(hunt, nullptr);
        hunt->onStart(nullptr);
    }));
    ASSERT_NO_FATAL_FAILURE(battleOf("arena battle", [&] {
        ContestStartControl* arena = dynamic_cast<ContestStartControl*>(FlowScreens::panel("ContestStartControl"));
        push(arena);
        ContestTableCell* cell = nullptr;
        // The first built row whose challenge item shows is challenged.
        for (unsigned int row = 0; row < arena->getEntries().size() && !cell; ++row) {
            ContestTableCell* each = dynamic_cast<ContestTableCell*>(arena->getTableView()->cellAtIndex(row));
            if (each && each->getChallengeMenuItem() && each->getChallengeMenuItem()->isVisible())
                cell = each;
        }
        ASSERT_NE(cell, nullptr);
        arena->onContestTableCellChallenge(cell);
        deliverAll();
        // The arena asks before it spends a challenge.
        if (AlertControl* ask = shown<AlertControl>())
            ask->onConfirm(nullptr);
    }));
    expectFitting(kBattleLayouts);
}

// Every button face and small piece the kit builds from the set, each as the face of a
// button in the middle of a plain screen: its word (where it carries one) on it.
TEST_F(SampleLayoutFitTest, EveryButtonFaceAndPieceOnItsOwn)
{
    // Signed in first, so the pieces are built with the account and resources loaded.
    ASSERT_NO_FATAL_FAILURE(signInHome());
    std::vector<std::function<CCNode*()>> pieces;
    // The control map's layouts but the bag's reward nodes (25 to 28) and the gift's card
    // (31), which hold only what their screens put in them and show there.
    for (int type = 0; type < 32; ++type)
        if (type < 25 || (type > 28 && type != 31))
            pieces.push_back([type] { return CustomSprites::customNode(CustomSpriteControlType(type)); });
    // 11 button builders that already return a node.
    for (CCNode* (*each)() :
         {&CustomSprites::normalButtonSpriteForEvolve, &CustomSprites::normalButtonSpriteForUpgrade,
          &CustomSprites::normalButtonSpriteForZhaomu, &CustomSprites::normalButtonSpriteForCancel,
          &CustomSprites::normalButtonSpriteForZhuzhan, &CustomSprites::normalButtonSpriteForShangzheng,
          &CustomSprites::normalButtonSpriteForLingqu, &CustomSprites::normalButtonSpriteForTiaozhan,
          &CustomSprites::buttonSpriteForQuitItem, &CustomSprites::buttonSpriteForContinueItem,
          &CustomSprites::buttonSpriteForXiejia})
        pieces.push_back(each);
    // 16 sprite builders, wrapped so they fit the list's node signature.
    for (CCSprite* (*each)() :
         {&CustomSprites::cancelButtonSprite, &CustomSprites::challengeHardButtonSprite,
          &CustomSprites::challengeNextButtonSprite, &CustomSprites::replaceButtonSprite, &CustomSprites::collectButtonSprite,
          &CustomSprites::qianghuaButtonSprite, &CustomSprites::yijianshaixuanButtonSprite,
          &CustomSprites::wujiangshengjiButtonSprite, &CustomSprites::wujiangjinjieButtonSprite,
          &CustomSprites::deleteFriendButtonSprite, &CustomSprites::equipPlaceholderForWeapon,
          &CustomSprites::equipPlaceholderForArmor, &CustomSprites::equipPlaceholderForDecoration,
          &CustomSprites::heroReadyCardPlaceholder, &CustomSprites::bindAccountSettingSprite,
          &CustomSprites::backToLoginSettingSprite})
        pieces.push_back([each]() -> CCNode* { return each(); });
    // The normal and highlighted face of system buttons 1 to 8, 16 pieces.
    for (int item = 1; item <= 8; ++item) {
        pieces.push_back([item]() -> CCNode* { return CustomSprites::systemButtonSprite(item); });
        pieces.push_back([item]() -> CCNode* { return CustomSprites::systemButtonHighlightedSprite(item); });
    }
    // The off and on forms of the music setting, the sound setting and the weapon sub-tab, 6
    // pieces. With the lists above that makes 76, judged as "piece 0" to "piece 75".
    for (bool on : {false, true}) {
        pieces.push_back([on]() -> CCNode* { return CustomSprites::backgroundMusicSettingSprite(on); });
        pieces.push_back([on]() -> CCNode* { return CustomSprites::gameSoundEffectSettingSprite(on); });
        pieces.push_back([on]() -> CCNode* { return CustomSprites::equipSubTabNodeForWeapon(on); });
    }
    // Over a plain ground, as a button's face.
    SceneManager::sharedManager()->startMenu(GameMenu::create());
    settleAll();
    GameMenu* ground = currentMenu<GameMenu>();
    ASSERT_NE(ground, nullptr);
    for (size_t i = 0; i < pieces.size(); ++i) {
        CCNode* face = pieces[i]();
        ASSERT_NE(face, nullptr) << i;
        // A plain dark layer covering the whole screen, added before the menu so it lies
        // underneath.
        CCLayerColor* plain = CCLayerColor::create(ccc4(40, 40, 40, 255));
        plain->setContentSize(CCSize(640, 960));
        // The piece is the button's normal face, with no selected or disabled face and no
        // callback.
        CCMenuItemSprite* button = CCMenuItemSprite::create(face, nullptr, nullptr, nullptr, nullptr);
        button->setPosition(CCPoint(320, 480));
        CCMenu* menu = CCMenu::create(button, nullptr);
        // The menu sits at the origin, so the button's centre at 320, 480 is the middle of the
        // screen.
        menu->setPosition(CCPointZero);
        ground->addChild(plain);
        ground->addChild(menu);
        judge("piece " + std::to_string(i));
        // Both the menu and the layer are removed before the next piece, so each piece is judged
        // alone.
        menu->removeFromParentAndCleanup(true);
        plain->removeFromParentAndCleanup(true);
    }
    // Every file in CCBFiles whose name starts with "QUV_Sprite_"; rfind from position 0 tests
    // only the start of the name.
    std::vector<std::string> faces;
    for (const auto& entry : std::filesystem::directory_iterator(m_Folders->resources() + "CCBFiles"))
        if (entry.path().filename().string().rfind("QUV_Sprite_", 0) == 0)
            faces.push_back(entry.path().filename().string());
    ASSERT_FALSE(faces.empty());
    expectFitting(faces);
}

// What the tests above show is the whole set: each of its layouts is named by one of them
// (the faces by the last).
TEST_F(SampleLayoutFitTest, TheTestsShowTheWholeSet)
{
    // The union of every test's list, with names listed twice counted once; the faces are not in
    // it.
    std::set<std::string> named;
    for (const std::vector<std::string>* list : {&kHomeLayouts, &kHeroLayouts, &kEquipmentAndShopLayouts, &kSocialLayouts,
                                                 &kModesLayouts, &kStartRoadLayouts, &kResultLayouts, &kCampaignLayouts,
                                                 &kBattleLayouts})
        named.insert(list->begin(), list->end());
    // Each file in CCBFiles must be named by some list or start with "QUV_Sprite_". A name listed
    // but missing from the folder is not reported here; the test that lists it reports it as never
    // read.
    for (const auto& entry : std::filesystem::directory_iterator(m_Folders->resources() + "CCBFiles")) {
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(named.count(file) || file.rfind("QUV_Sprite_", 0) == 0) << file << " is shown by no test";
    }
}

} // namespace
