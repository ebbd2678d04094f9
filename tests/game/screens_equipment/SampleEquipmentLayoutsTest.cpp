// The sample set's equipment layouts, read by the screens themselves with every member bound,
// filled with the sample items and drawn offscreen; the items' pictures and the effects'
// animations are where the screens look them up.
#include <initializer_list>

#include "../sample/SampleSetTest.h"
#include "../ui/UITestSupport.h"
#include "CCDirector.h"
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Data/GameConfig.h"
#include "Data/ObjParseEngine.h"
#include "label_nodes/CCLabelTTF.h"
#include "LogCapture.h"
#include "math/kmGL.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "SampleEquipment.h"
#include "Screens/Equipment/EquipAssetsTableControl.h"
#include "Screens/Equipment/EquipCardInfoControl.h"
#include "Screens/Equipment/EquipCardLargeControl.h"
#include "Screens/Equipment/EquipInfoControl.h"
#include "Screens/Equipment/EquipPieceTableResponder.h"
#include "Screens/Equipment/EquipReplaceTableControl.h"
#include "Screens/Equipment/EquipSellCell.h"
#include "Screens/Equipment/EquipSellTableControl.h"
#include "Screens/Equipment/EquipTableResponder.h"
#include "Screens/Equipment/EquipUpgradeControl.h"
#include "Screens/Equipment/HechengEffectControl.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/SunMoonStarControl.h"
#include "UI/UIServices.h"

using namespace cc;

namespace {

// Builds each equipment screen from the sample set's layouts, checks that every member a layout
// binds came back non-null, fills the screens with sample items and counts the pixels they draw
// offscreen. SetUp readies the test application and the sample set, then installs the UI services
// and loads the NPC and equipment tables, the script config, three sprite sheets and the animation
// file. Those caches must be filled before any screen is built, because the screens look their
// pictures and animations up in them. The single test seeds one hero wearing an item, two loose
// items with sell prices and two piece counts, then walks the screens one after another. A log
// capture runs across the whole test, and at the end its text must hold neither "gives no" nor
// "not found".
class SampleEquipmentLayoutsTest : public sampletest::SampleSetTest {
protected:
    void SetUp() override
    {
        uitest::ensureTestApplication();
        SampleSetTest::SetUp();
        UIServices::install();
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        // A table that fails to load is a fatal failure inside SetUp, so gtest skips the test body
        // instead of building screens without their data.
        ASSERT_TRUE(tables->loadNpcBase("NpcBase.obj"));
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
        GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.loadConfig();
        // The equipment frames looked up in the test body come from these sheets, so every sheet
        // must be in the frame cache first.
        for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_2.plist", "QUV_Texture_Cards_1.plist"})
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("Animations.plist");
    }


    // Non-fatal on purpose: every member in the list is checked even after one is missing, and
    // each failure message names the screen.
    static void expectAll(std::initializer_list<CCNode*> members, const char* screen)
    {
        int index = 0;
        for (CCNode* member : members)
            EXPECT_NE(member, nullptr) << screen << " member " << index++;
    }

    static GameDataManager* data() { return GameDataManager::sharedManager(); }
};

TEST_F(SampleEquipmentLayoutsTest, EveryEquipmentScreenReadsItsMembersAndDrawsTheSampleItems)
{
    // The capture collects everything logged while the screens are built and drawn; its text is
    // only read at the very end.
    testsupport::LogCapture log;
    // Every sample model must resolve to a sprite frame, which can only come from the sheets
    // loaded in SetUp.
    for (const sample::EquipmentModel& model : sample::equipmentModels())
        EXPECT_NE(CustomSprites::equipSpriteFrame(model.id), nullptr) << model.id;
    EXPECT_NE(CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Effect_Equip_LevelUp"), nullptr);
    EXPECT_NE(CustomActions::animationForHecheng(), nullptr);

    // The hero that wears the blade gives the info, replace and item-row screens a wearer to show.
    CharacterAttribute* warrior = data()->addHero(1, 102, 5, 2, 0);
    ASSERT_NE(warrior, nullptr);
    EquipAttribute* blade = data()->addEquip(10, 511, 3);
    ASSERT_NE(blade, nullptr);
    warrior->m_EquipSlot.addEquip(blade);
    // The two loose items and the blade all get a sell price, so the sale page has nothing to ask
    // the server for.
    data()->addEquip(11, 501, 1)->updateSellPrice(100);
    data()->addEquip(12, 512, 2)->updateSellPrice(200);
    blade->updateSellPrice(300);
    // Piece counts for two models, so the piece table has a first row to build.
    data()->m_GameAchievement->m_Equippieces = {{503, 6}, {511, 4}};

    CCRefPtr<EquipCardInfoControl> info(EquipCardInfoControl::control());
    ASSERT_TRUE(info);
    expectAll({info->getBlankMenu(), info->getOperateMenu(), info->getCloseMenu(), info->getCardAvatar(),
               info->getNameLabel(), info->getLevelLabel(), info->getEffectTypeLabel(), info->getValueLabel(),
               info->getDescriptionLabel(), info->getZhuanshuHeroNameLabel(), info->getZhuanshuHeroTextLabel(),
               info->getZhuanshuHeroNode(), info->getTihuanMenuItem(), info->getQianghuaMenuItem()},
              "info");
    info->updateEquip(blade);
    ASSERT_EQ(info->getHeroLabels().size(), 2u);  // the warrior and the assassin
    EXPECT_EQ(std::string(info->getHeroLabels()[0]->getString()), "铁砧");
    ASSERT_NE(info->getCardAvatar(), nullptr);
    expectAll({info->getCardAvatar()->getCardFrame(), info->getCardAvatar()->getAvatar(),
               info->getCardAvatar()->getStarControl()},
              "large card");
    EXPECT_EQ(info->getCardAvatar()->getStarControl()->getChildrenCount(), 4u);
    // More than 300 drawn pixels is the test's sign that the screen rendered its content and not a
    // nearly blank frame.
    EXPECT_GT(drawnPixels(info.get()), 300);

    CCRefPtr<EquipUpgradeControl> upgrade(EquipUpgradeControl::control());
    ASSERT_TRUE(upgrade);
    expectAll({upgrade->getNameLabel(), upgrade->getLevelLabel(), upgrade->getValueLabel(),
               upgrade->getTongqianOwnedLabel(), upgrade->getTongqianWillCostLabel(), upgrade->getValueInfoCurrent(),
               upgrade->getValueInfoPreview(), upgrade->getQianghuaMenuItem(), upgrade->getLevelUpEffectSprite(),
               upgrade->getCardAvatar()},
              "strengthen");
    // A null group yields a null child here, so a missing group fails each tag check instead of
    // crashing the test.
    for (CCNode* group : {upgrade->getValueInfoCurrent(), upgrade->getValueInfoPreview()})
        for (int tag : {1, 2, 100, 101})
            EXPECT_NE(group ? group->getChildByTag(tag) : nullptr, nullptr) << tag;
    // The level-up effect sprite must be bound but start hidden.
    EXPECT_FALSE(upgrade->getLevelUpEffectSprite()->isVisible());
    EXPECT_GT(drawnPixels(upgrade.get()), 300);

    CCRefPtr<EquipReplaceTableControl> replace(EquipReplaceTableControl::control());
    ASSERT_TRUE(replace);
    expectAll({replace->getTableView(), replace->getBlankMenu()}, "replace list");
    replace->addEquip(blade, blade->m_EquipType);
    // Rows exist only after the table reloads, and without that step cellAtIndex(0) would find
    // nothing.
    replace->getTableView()->reloadData();
    auto* replaceRow = dynamic_cast<EquipReplaceCell*>(replace->getTableView()->cellAtIndex(0));
    ASSERT_NE(replaceRow, nullptr);
    expectAll({replaceRow->getReplaceMenuItem(), replaceRow->getCardAvatar(), replaceRow->getNameLabel(),
               replaceRow->getEquipStateLabel(), replaceRow->getEffectValueLabel(), replaceRow->getEffectIcon()},
              "replace row");
    // The row's state names the same hero as the info screen's first hero label, since the blade
    // is worn by the warrior.
    EXPECT_EQ(std::string(replaceRow->getEquipStateLabel()->getString()), "装备于铁砧");
    EXPECT_GT(drawnPixels(replace.get()), 300);

    CCRefPtr<EquipAssetsTableControl> page(EquipAssetsTableControl::control());
    ASSERT_TRUE(page);
    expectAll({page->getTitleBackground(), page->getEquipTabMenuItem(), page->getPieceTabMenuItem(),
               page->getWeaponMenuItem(), page->getArmorMenuItem(), page->getAccessoryMenuItem()},
              "page");
    ASSERT_EQ(page->getTables().size(), 6u);
    // Table 0's first row must hold the blade itself, not just any item row.
    auto* equipRow = dynamic_cast<EquipInfoControl*>(page->getTables()[0]->cellAtIndex(0));
    ASSERT_NE(equipRow, nullptr);
    expectAll({equipRow->getNameLabel(), equipRow->getLevelLabel(), equipRow->getEquipStateLabel(),
               equipRow->getValueLabel(), equipRow->getEffectTypeIcon(), equipRow->getAvatar(),
               equipRow->getQianghuaMenuItem(), equipRow->getStarControl()},
              "item row");
    EXPECT_EQ(equipRow->getEquipment(), blade);
    // Table 3 holds the piece rows, built from the piece counts set above.
    auto* pieceRow = dynamic_cast<EquipPieceInfoControl*>(page->getTables()[3]->cellAtIndex(0));
    ASSERT_NE(pieceRow, nullptr);
    expectAll({pieceRow->getAvatarMenuItem(), pieceRow->getHechengMenuItem(), pieceRow->getNameLabel(),
               pieceRow->getOwnedLabel(), pieceRow->getHintLabel(), pieceRow->getHintNameLabel(), pieceRow->getStarControl()},
              "piece row");
    // The sub-tabs wear the sub-tab node: the armour's mark off, its word on.
    CCNode* armourTab = page->getArmorMenuItem()->getNormalImage();
    ASSERT_NE(armourTab, nullptr);
    ASSERT_NE(armourTab->getChildByTag(1), nullptr);
    EXPECT_FALSE(armourTab->getChildByTag(1)->isVisible());
    auto* armourWord = dynamic_cast<CCLabelTTF*>(armourTab->getChildByTag(2));
    ASSERT_NE(armourWord, nullptr);
    EXPECT_EQ(std::string(armourWord->getString()), "防具");
    // The page is placed at (320, 480) before drawing, just as the sale page is below.
    page->setPosition(CCPoint(320, 480));
    EXPECT_GT(drawnPixels(page.get()), 300);

    // Built fresh, apart from the pages tested above, so its table reads the seeded items
    // directly.
    CCRefPtr<EquipSellTableControl> sale(EquipSellTableControl::control());
    ASSERT_TRUE(sale);
    expectAll({sale->getTableView(), sale->getSellMenuItem(), sale->getSelectedCountLabel(), sale->getTotalPriceLabel()},
              "sale page");
    sale->updateSellEquipType();  // every price known: no request
    // Row 0 exists right after updateSellEquipType, with no reload step like the one the replace
    // list needed.
    auto* saleRow = dynamic_cast<EquipSellCell*>(sale->getTableView()->cellAtIndex(0));
    ASSERT_NE(saleRow, nullptr);
    expectAll({saleRow->getBackground(), saleRow->getNameLabel(), saleRow->getLevelLabel(), saleRow->getPriceLabel(),
               saleRow->getEquipStateLabel(), saleRow->getSelectedStateIcon()},
              "sale row");
    sale->setPosition(CCPoint(320, 480));
    EXPECT_GT(drawnPixels(sale.get()), 300);

    // The combine effect screen takes its animation from the same cache that animationForHecheng
    // was checked against at the top of the test.
    CCRefPtr<HechengEffectControl> combine(HechengEffectControl::control());
    ASSERT_TRUE(combine);
    expectAll({combine->getAvatar(), combine->getLightSprite(), combine->getBackground()}, "combine effect");
    EXPECT_GT(drawnPixels(combine.get()), 300);

    // Each screen built above must have found every member and asset it looked up; the whole log
    // is printed on failure so the failing lookup can be seen.
    EXPECT_EQ(log.text.find("gives no"), std::string::npos) << log.text;
    EXPECT_EQ(log.text.find("not found"), std::string::npos) << log.text;
}

} // namespace
