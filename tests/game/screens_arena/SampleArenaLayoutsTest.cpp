// The sample set's layouts of the arena and the collection book, read by the screens
// themselves with every member bound, filled, and drawn offscreen.
#include "../sample/SampleSetTest.h"
#include "../ui/UITestSupport.h"
#include "Data/JWCPlayer.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "label_nodes/CCLabelTTF.h"
#include "LogCapture.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameAchievement.h"
#include "Player/GameDataManager.h"
#include "SampleCampaign.h"
#include "Screens/Hero/JXLEntranceControl.h"
#include "Screens/Hero/JXLGroup.h"
#include "Screens/Hero/JXLGroupCell.h"
#include "Screens/Hero/JXLMainControl.h"
#include "Screens/Modes/ContestStartControl.h"
#include "Screens/Modes/ContestTableCell.h"
#include "Screens/Modes/JJDExchangeControl.h"
#include "Screens/Modes/JWCCompleteMenu.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/CardSmallControl.h"
#include "UI/UIServices.h"

using namespace cc;

namespace {

// Fixture for the arena and collection-book screens. SetUp loads the NPC table and the sprite
// sheets before any test builds a screen, and the two helpers search a built node tree and test
// what it shows.
class SampleArenaLayoutsTest : public sampletest::SampleSetTest {
protected:
    // Whether the node and every parent above it are visible.
    static bool shown(CCNode* node)
    {
        // Climbs through getParent until it reaches null, so a hidden ancestor hides the node even
        // when the node's own flag is set. A null node yields true.
        for (; node; node = node->getParent())
            if (!node->isVisible())
                return false;
        return true;
    }

    // Depth-first search for the first CCLabelTTF whose string equals text exactly. The node
    // itself is checked before its children, and children are visited in index order. Returns
    // nullptr when nothing matches; node must not be null, since it is dereferenced for its
    // children.
    static CCLabelTTF* labelWithText(CCNode* node, const char* text)
    {
        CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(node);
        if (label && std::string(label->getString()) == text)
            return label;
        // A leaf can have no child array at all, so the array is tested before it is counted.
        if (node->getChildren())
            for (unsigned i = 0; i < node->getChildren()->count(); ++i)
                if (CCLabelTTF* found = labelWithText(static_cast<CCNode*>(node->getChildren()->objectAtIndex(i)), text))
                    return found;
        return nullptr;
    }

    // The test application exists before the base SetUp runs, and the UI services are installed
    // before any layout is read. The NPC table must load, and the assertion stops the test
    // otherwise, because the rows show heroes of the sample set.
    void SetUp() override
    {
        uitest::ensureTestApplication();
        SampleSetTest::SetUp();
        UIServices::install();
        ASSERT_TRUE(ResourceManage::sharedResourceMange()->getObjParseEngine()->loadNpcBase("NpcBase.obj"));
        // The sprites of the layouts read later look up their frames in these sheets.
        for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_2.plist", "QUV_Texture_Cards_1.plist",
                                  "QUV_Texture_UI_GGZJ.plist", "QUV_Texture_UI_JXL.plist"})
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
};

// Each screen is read, checked for every bound member, filled with data and drawn offscreen, where
// it must cover more than a threshold of pixels. Log lines containing "gives no" fail the test.
TEST_F(SampleArenaLayoutsTest, ArenaScreensReadTheirMembersAndDraw)
{
    // Collects the log text for the whole test, for the check at its end.
    testsupport::LogCapture log;
    CCRefPtr<ContestStartControl> page(ContestStartControl::control());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->getTableView() && page->getRankLabel() && page->getChallengeCountLabel());

    // The player's own row and a row to challenge, with a hero of the sample set.
    GameDataManager::sharedManager()->m_GameAchievement->m_PlayerId = 10001;
    // The UID matches the m_PlayerId set just above.
    JWCPlayer entry;
    entry.m_UID = 10001;
    entry.m_CharacterModelID = int(sample::kStartingWarrior);
    entry.m_Rank = 12;
    entry.m_Level = 9;
    entry.m_Point = 15;
    entry.m_Nickname = "风舟";
    // The same entry is given to a fresh row for each cell type.
    for (ContestTableCell::CellType type : {ContestTableCell::kCellSelf, ContestTableCell::kCellChallenge}) {
        CCRefPtr<ContestTableCell> row(ContestTableCell::control());
        ASSERT_TRUE(row);
        // An initializer_list of CCNode* lets getters of different node types be checked in one
        // loop; each one must be bound.
        for (CCNode* member : std::initializer_list<CCNode*>{
                 row->getZhandouliNode(), row->getZhandouliLabel(), row->getRankContainer(), row->getRankIcon(),
                 row->getLevelLabel(), row->getNameLabel(), row->getScoreLabel(), row->getScoreHintLabel(),
                 row->getJifenSalaryLabel(), row->getExchangeMenuItem(), row->getChallengeMenuItem(),
                 row->getAvatarMenuItem(), row->getCellBackground(), row->getAvatarCard()})
            EXPECT_NE(member, nullptr);
        row->updateCell(entry, type);
        EXPECT_TRUE(row->getAvatarCard()->isVisible()) << "the hero's ready pose";
        // The rank container must hold exactly one node, whose children are the digits. For rank
        // 12 these are "1" and "2", so 2 are expected. The ternary yields 0 rather than indexing
        // an empty array.
        ASSERT_EQ(row->getRankContainer()->getChildrenCount(), 1u);
        EXPECT_EQ(row->getRankContainer()->getChildren()->count() ? static_cast<CCNode*>(row->getRankContainer()->getChildren()->objectAtIndex(0))->getChildrenCount() : 0u, 2u) << "rank 12 in two digits";
        row->setPosition(CCPoint(25, 400));
        // Streaming type prints the cell type's value in the failure message.
        EXPECT_GT(drawnPixels(row.get()), 20) << type;
    }

    CCRefPtr<JJDExchangeControl> exchange(JJDExchangeControl::control());
    ASSERT_TRUE(exchange);
    EXPECT_TRUE(exchange->getJifenCountLabel() && exchange->getJJDCountLabel() && exchange->getDuihuanMenuItemA() &&
                exchange->getDuihuanMenuItemB());
    // Each offer node must carry labels at tags 1 and 2; the dynamic_cast returns null for any
    // other node type.
    for (CCNode* offer : {exchange->getExchangeNodeA(), exchange->getExchangeNodeB()}) {
        ASSERT_NE(offer, nullptr);
        EXPECT_NE(dynamic_cast<CCLabelTTF*>(offer->getChildByTag(1)), nullptr);
        EXPECT_NE(dynamic_cast<CCLabelTTF*>(offer->getChildByTag(2)), nullptr);
    }
    // Two offers with different values, so both offer nodes get filled.
    JJDExchangeControlModel offers;
    offers.points = 300;
    offers.pills = 2;
    offers.offers = {{1, 100, "score"}, {5, 450, "score"}};
    exchange->updateExchangeInfo(offers);
    EXPECT_GT(drawnPixels(exchange.get()), 200);

    CCRefPtr<JWCCompleteMenu> result(JWCCompleteMenu::menu());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->getWeiWangWinLabel() && result->getWeiWangWinString() && result->getWeiWangLoseLabel() &&
                result->getWeiWangLoseString() && result->getRankLabel() && result->getZhandouliLabel() &&
                result->getSuccessNode() && result->getFailNode() && result->getCloseMenuItem());
    // A win with the values 12 and 3, so the losing line is expected hidden.
    result->updateMenu(true, 12, 3);
    EXPECT_FALSE(result->getWeiWangLoseString()->isVisible()) << "the other outcome's line stays hidden";
    EXPECT_GT(drawnPixels(result.get()), 200);
    // find returns npos when the phrase is absent; on failure the whole log is printed.
    EXPECT_EQ(log.text.find("gives no"), std::string::npos) << log.text;
}

// The battle power is written after a loss only: a victory shows neither it nor its caption,
// a defeat both.
TEST_F(SampleArenaLayoutsTest, ArenaResultShowsTheBattlePowerWithTheDefeatOnly)
{
    // Set before any menu is built, so a defeat has 4321 to show.
    GameDataManager::sharedManager()->setPlayerZhandouli(4321);
    for (bool won : {true, false}) {
        CCRefPtr<JWCCompleteMenu> result(JWCCompleteMenu::menu());
        ASSERT_TRUE(result);
        result->updateMenu(won, 12, 3);
        // The caption is found by its text, because it is not a bound member.
        CCLabelTTF* caption = labelWithText(result.get(), "战斗力");
        ASSERT_NE(caption, nullptr);
        // shown() also checks ancestors, so hiding a parent node counts as hiding the caption.
        EXPECT_EQ(shown(caption), !won) << (won ? "won" : "lost");
        EXPECT_EQ(shown(result->getZhandouliLabel()), !won) << (won ? "won" : "lost");
        if (!won) {
            EXPECT_STREQ(result->getZhandouliLabel()->getString(), "4321");
        }
    }
}

TEST_F(SampleArenaLayoutsTest, CollectionBookScreensReadTheirMembersAndDraw)
{
    testsupport::LogCapture log;
    CCRefPtr<JXLEntranceControl> entrance(JXLEntranceControl::control());
    ASSERT_TRUE(entrance);
    EXPECT_TRUE(entrance->getHMZLMenuItem() && entrance->getQXGJMenuItem() && entrance->getHMZLBadge() &&
                entrance->getQXGJBadge());
    entrance->setPosition(CCPoint(320, 480));
    EXPECT_GT(drawnPixels(entrance.get()), 100);

    CCRefPtr<JXLMainControl> page(JXLMainControl::control());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->getTableView() && page->getActivatedNumLabel() && page->getEffectValueLabel() &&
                page->getTitleSprite());

    // One group of three sample heroes with an addition amount of 5.
    Group record;
    record.id = 1;
    record.name = "芦苇三友";
    record.model_ids = {sample::kStartingStrategist, sample::kStartingWarrior, sample::kStartingArcher};
    record.addition_amount = 5;
    JXLGroup group(record);
    group.updateGroupEffectType(Group::ADDITION_TYPE_ATTACK);
    // Only the warrior is marked held, so the other two members are never held.
    group.updateMemberState({{sample::kStartingWarrior, JXLMember::kHeld}});
    CCRefPtr<JXLGroupCell> row(JXLGroupCell::control());
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->getGroupTitleLabel() && row->getGroupMemberLabel() && row->getEffectLabel() &&
                row->getActivateMenuItem() && row->getCardMenu() && row->getActivatedSprite());
    row->updateCell(&group);
    // One card per model gives 3; GE allows the menu to hold more children.
    EXPECT_GE(row->getCardMenu()->getChildrenCount(), 3u);
    EXPECT_FALSE(row->getActivateMenuItem()->isEnabled()) << "two members were never held";
    // The effect label joins the attack type's text to the amount 5.
    EXPECT_STREQ(row->getEffectLabel()->getString(), "攻击+5");
    row->setPosition(CCPoint(25, 400));
    EXPECT_GT(drawnPixels(row.get()), 50);
    EXPECT_EQ(log.text.find("gives no"), std::string::npos) << log.text;
}

} // namespace
