/*
 * Builds the on-disk world the result-screen tests read: one sprite sheet of flat-coloured frames,
 * the layout documents of the banner, victory, defeat, chapter-complete, item-reward and level-up
 * screens, and data tables for four heroes and one sword. Small builders (piece, area, text,
 * button) make layout nodes, which the per-screen functions nest, binding children to owner
 * members by name. writeResultLayouts and writeResultTables write everything into the temporary
 * folders. ResultTest::SetUp must write the tables and layouts before loadTables and the
 * sprite-frame cache read them, and only then installs the screens and starts the menu; TearDown
 * clears the battle widgets before the base teardown.
 */
#pragma once

// The result screens' world: the flow's test world (home menu, loopback server, recording
// doubles), the card widgets' sheet and small card, a sheet of plain-coloured frames
// drawn here ("results.plist") and the result screens' layouts written over it.

#include <string>
#include <vector>

#include "../flow/FlowTestSupport.h"
#include "../ui/CardFixtures.h"
#include "Battle/IBattleFlow.h"
#include "Flow/GuideModel.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Campaign/ResultScreens.h"

namespace resulttest {

using namespace flowtest;
using uitest::kPurple;
using uitest::kYellow;

// A colour added to the shared ones for frames that must not match their neighbours: the end text,
// the reward slot and the bar background.
const Pixel kDarkGrey{64, 64, 64, 255};

// Hero 100 has a ready pose (texture 5); equipment 501 is a green sword.
const unsigned int kHero = uitest::kBlueHero;
const unsigned int kSword = uitest::kGreenSword;

// Each entry is a frame name, a width, a height and a fill colour. Pixel checks tell frames apart
// by colour, so frames drawn at the same spot get different colours: perfect.png (yellow) and
// pass.png (green) both sit at (500, 800) in the victory layout.
inline std::vector<FrameArt> resultFrames()
{
    return {{"light.png", 200, 200, kYellow},
            {"star.png", 16, 16, kWhite},
            {"textwin.png", 100, 40, kGreen},
            {"QUV_UI_BattleWin2.png", 100, 40, kBlue},
            {"QUV_UI_BattleEnd.png", 100, 40, kDarkGrey},
            {"lightfail.png", 200, 200, kRed},
            {"textfail.png", 100, 40, kPurple},
            {"statefail.png", 100, 40, kWhite},
            {"slot.png", 60, 60, kDarkGrey},
            {"perfect.png", 80, 40, kYellow},
            {"pass.png", 80, 40, kGreen},
            {"QUV_UI_Hero_Exp_Background.png", 120, 12, kDarkGrey},
            {"QUV_UI_Hero_Exp.png", 120, 12, kBlue},
            {"QUV_Card_Jjd.png", 60, 60, kPurple},
            {"QUV_Item_Jjd.png", 20, 20, kRed},
            {"hard.png", 100, 40, kRed},
            {"next.png", 100, 40, kGreen},
            {"close.png", 30, 30, kRed},
            {"effect.png", 40, 20, kYellow},
            {"glow.png", 10, 10, kWhite},
            {"upbody.png", 200, 100, kBlue}};
}

// A sprite at (x, y) that shows the named frame of results.plist; that sheet must be in the frame
// cache before a layout using it is read, which ResultTest::SetUp arranges.
inline lw::Node piece(const char* frame, float x, float y)
{
    return at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", "results.plist", frame));
}

// A node of the given class with a content size, so containers and placeholders have bounds.
// Children placed inside it are positioned from its origin, which is why tests add offsets such as
// 120 + 140 for the popup's placeholder.
inline lw::Node area(const char* className, float x, float y, float width, float height)
{
    return at(lw::Node(className), x, y).with(lw::size("contentSize", width, height));
}

// A label showing the text until the screen changes it; bound when a member is named.
inline lw::Node text(const char* member, float x, float y, const char* initial)
{
    lw::Node node = at(lw::Node("CCLabelTTF"), x, y)
                        .with(lw::fontTTF("fontName", "Helvetica"))
                        .with(lw::floatScale("fontSize", 20))
                        .with(lw::text("string", initial));
    // A null member leaves the label unbound, as with the victory screen's three slot labels,
    // which carry tags instead.
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

// An image menu item that carries the member name and the selector its tap calls; every layout
// here puts its buttons inside a menu() node.
inline lw::Node button(const char* member, const char* selector, float x, float y)
{
    return menuItem("CCMenuItemImage", member, selector, x, y);
}

// The banner over the whole screen: each container holds a light at the centre, the win
// one a star above it, and two text pieces on the line y = 400.
inline lw::Node bannerLayout()
{
    // Both containers cover the whole screen, so their pieces use screen coordinates. The fail
    // container has no star piece, so only the win side can show a star.
    return area("BattleFinishControl", 0, 0, 640, 960)
        .withChild(area("CCNode", 0, 0, 640, 960)
                       .member(lw::kDocumentRoot, "m_AnimateContainerWin")
                       .withChild(piece("light.png", 320, 480).member(lw::kDocumentRoot, "m_BodyLightWin"))
                       .withChild(piece("star.png", 320, 700).member(lw::kDocumentRoot, "m_BodyStarWin"))
                       .withChild(piece("textwin.png", 100, 400).member(lw::kDocumentRoot, "m_BodyTextBattleWin"))
                       .withChild(piece("QUV_UI_BattleWin2.png", 500, 400).member(lw::kDocumentRoot, "m_BodyTextStateWin")))
        .withChild(area("CCNode", 0, 0, 640, 960)
                       .member(lw::kDocumentRoot, "m_AnimateContainerFail")
                       .withChild(piece("lightfail.png", 320, 480).member(lw::kDocumentRoot, "m_BodyLightFail"))
                       .withChild(piece("textfail.png", 100, 400).member(lw::kDocumentRoot, "m_BodyTextBattleFail"))
                       .withChild(piece("statefail.png", 500, 400).member(lw::kDocumentRoot, "m_BodyTextStateFail")));
}

// Three reward slots at x 160, 320, 480 (y 300) with labels "slot" below them; the stamps
// share (500, 800); the bar's placeholder is 120 x 12 at (260, 594).
inline lw::Node victoryLayout()
{
    // The slots and their labels live under two separate bound parents, the item menu and the
    // label node.
    lw::Node slots = menu().member(lw::kDocumentRoot, "m_ItemMenu");
    lw::Node names = at(lw::Node("CCNode"), 0, 0).member(lw::kDocumentRoot, "m_LabelNode");
    for (int tag = 0; tag < 3; ++tag) {
        // Slot x is 160 + 160 * tag, so tags 0, 1 and 2 give 160, 320 and 480; a slot and the
        // label under it carry the same tag.
        slots.withChild(at(lw::Node("CCMenuItemImage"), 160.0f + 160 * tag, 300)
                            .with(lw::spriteFrame("normalSpriteFrame", "results.plist", "slot.png"))
                            .with(lw::integer("tag", tag)));
        // Each label sits 50 below its slot, at y 250.
        names.withChild(text(nullptr, 160.0f + 160 * tag, 250, "slot").with(lw::integer("tag", tag)));
    }
    // The bar placeholder is 120 x 12, the same size as the two exp frames in the sheet.
    return area("JiesuanWinControl", 0, 0, 640, 960)
        .withChild(area("CCLayer", 0, 0, 640, 960).member(lw::kDocumentRoot, "m_BackgroundLayer"))
        .withChild(text("m_TongguanTimeLabel", 100, 900, "time"))
        .withChild(text("m_WujiangNumLabel", 100, 860, "heroes"))
        .withChild(label("m_TongqianGetInBattleLabel", 100, 820))
        .withChild(label("m_TongqianGetAfterBattleLabel", 100, 780))
        .withChild(label("m_WeiwangLabel", 100, 740))
        .withChild(label("m_PlayerLevelLabel", 100, 700))
        .withChild(label("m_ZhandouliLabel", 100, 660))
        .withChild(area("CCNode", 260, 594, 120, 12).member(lw::kDocumentRoot, "m_ExpSliderPlaceholder"))
        .withChild(area("CCNode", 80, 240, 480, 120).member(lw::kDocumentRoot, "m_ItemRewardFrame"))
        .withChild(slots)
        .withChild(names)
        .withChild(piece("perfect.png", 500, 800).member(lw::kDocumentRoot, "m_StatusPerfect"))
        .withChild(piece("pass.png", 500, 800).member(lw::kDocumentRoot, "m_StatusPass"))
        .withChild(menu().withChild(button("m_ConfirmMenuItem", "onConfirm:", 320, 100)));
}

// Confirm at (320, 100), the hero page at (160, 180), the equipment page at (480, 180).
inline lw::Node defeatLayout()
{
    // Only the confirm button is bound to a member; the hero-page and equipment-page buttons are
    // reached through their selectors alone.
    return area("JiesuanLoseControl", 0, 0, 640, 960)
        .withChild(area("CCLayer", 0, 0, 640, 960).member(lw::kDocumentRoot, "m_BackgroundLayer"))
        .withChild(text("m_FailReasonLabel", 320, 600, "reason"))
        .withChild(label("m_ZhandouliLabel", 320, 500))
        .withChild(menu()
                       .withChild(button("m_ConfirmMenuItem", "onConfirm:", 320, 100))
                       .withChild(button(nullptr, "onWujiang:", 160, 180))
                       .withChild(button(nullptr, "onZhuangbei:", 480, 180)));
}

// The elite button at (200, 200), the next one at (440, 200).
inline lw::Node chapterCompleteLayout()
{
    // The pass stamp reuses pass.png, centred at (320, 400) below the two reward labels.
    return area("ChapterCompleteMenu", 0, 0, 640, 960)
        .withChild(label("m_TitleLabel", 320, 800))
        .withChild(label("m_CongratulationLabel", 320, 700))
        .withChild(label("m_DollarRewardLabel", 200, 500))
        .withChild(label("m_CopperRewardLabel", 440, 500))
        .withChild(piece("pass.png", 320, 400).member(lw::kDocumentRoot, "m_PassConditionPass"))
        .withChild(menu()
                       .withChild(button("m_ChallengeHardMenuItem", "onChallengeHardChapter:", 200, 200))
                       .withChild(button("m_ChallengeNextMenuItem", "onChallengeNextChapter:", 440, 200)));
}

// A 400 x 500 popup: the 120 x 160 placeholder at (140, 250), the close button at (370, 470).
inline lw::Node itemRewardLayout()
{
    // The popup is not full-screen, so tests place it at (120, 230) to centre it on a 640 x 960
    // screen: (640 - 400) / 2 = 120 and (960 - 500) / 2 = 230. The congratulation name line and
    // the equipment line share y 120, and the tests expect only one of them to be visible for each
    // reward kind.
    return area("ItemRewardControl", 0, 0, 400, 500)
        .withChild(label("m_NameLabel", 200, 440))
        .withChild(label("m_DescriptionLabel", 200, 200))
        .withChild(area("CCNode", 140, 250, 120, 160).member(lw::kDocumentRoot, "m_CharacterPlaceholder"))
        .withChild(label("m_CongratulationNameLabel", 200, 120))
        .withChild(text("m_CongratulationDescriptionLabel", 200, 90, "joins you"))
        .withChild(text("m_EquipCongratulationLabel", 200, 120, "a new item"))
        .withChild(menu().withChild(button("m_CloseButtonMenuItem", "onCloseButtonMenuItem:", 370, 470)));
}

// The rising light at (320, 300) with two glows tagged 5 and 6; the panel at (320, 600)
// holding the two labels; the confirm button at (320, 450); the blank menu over all.
inline lw::Node upgradeLayout()
{
    // The blank menu comes first and covers the whole screen. The glows sit at (5, 5) and (35, 5)
    // inside the 40 x 20 effect frame, and the level and ingot labels are children of the panel,
    // so they move and hide with it.
    return area("PlayerUpgradeRewardControl", 0, 0, 640, 960)
        .withChild(area("CCMenu", 0, 0, 640, 960).member(lw::kDocumentRoot, "m_BlankMenu"))
        .withChild(piece("effect.png", 320, 300)
                       .member(lw::kDocumentRoot, "m_EffectSprite")
                       .withChild(piece("glow.png", 5, 5).with(lw::integer("tag", 5)))
                       .withChild(piece("glow.png", 35, 5).with(lw::integer("tag", 6))))
        .withChild(piece("upbody.png", 320, 600)
                       .member(lw::kDocumentRoot, "m_MainBody")
                       .withChild(label("m_LevelLabel", 50, 50))
                       .withChild(label("m_YuanbaoLabel", 150, 50)))
        .withChild(menu().withChild(button("m_ConfirmMenuItem", "onConfirm:", 320, 450)));
}

// Sheets are written before the layouts that name their frames. Of the four character-ready
// sheets, only sheet 1 holds a real 200 x 100 frame, QUV_Character_5_Ready.png, the ready pose of
// hero 100's texture 5; sheets 2 to 4 each hold a single frame named other2 to other4.
inline void writeResultLayouts(const testsupport::TempFolders& folders)
{
    writeSheet(folders, "results.plist", resultFrames());
    writeSheet(folders, "cards.plist", uitest::cardFrames());
    for (int n = 1; n <= 4; ++n) {
        const FrameArt ready =
            n == 1 ? FrameArt("QUV_Character_5_Ready.png", 200, 100, kRed) : FrameArt("other" + std::to_string(n));
        writeSheet(folders, "QUV_Texture_Character_Ready_" + std::to_string(n) + ".plist", {ready}, true);
    }
    // Each layout is written under the .ccbi file name its screen reads, and each of the three
    // button sprites is a single piece at the origin.
    folders.writeResource("QUV_UIControl_CardSmall.ccbi", layout(uitest::smallCardLayout()));
    folders.writeResource("QUV_UIControl_BattleFinish.ccbi", layout(bannerLayout()));
    folders.writeResource("QUV_UIControl_Jiesuan_Win.ccbi", layout(victoryLayout()));
    folders.writeResource("QUV_UIControl_Jiesuan_Lose.ccbi", layout(defeatLayout()));
    folders.writeResource("QUV_Menu_ChapterComplete.ccbi", layout(chapterCompleteLayout()));
    folders.writeResource("QUV_UIControl_ItemReward.ccbi", layout(itemRewardLayout()));
    folders.writeResource("QUV_UIControl_PlayerUpgradeReward.ccbi", layout(upgradeLayout()));
    folders.writeResource("QUV_Sprite_CloseButton.ccbi", layout(piece("close.png", 0, 0)));
    folders.writeResource("QUV_Sprite_ChallengeHardButton.ccbi", layout(piece("hard.png", 0, 0)));
    folders.writeResource("QUV_Sprite_ChallengeNextButton.ccbi", layout(piece("next.png", 0, 0)));
}

// The flow's heroes 11 to 13 and hero 100 with a description; the green sword 501.
inline void writeResultTables(const testsupport::TempFolders& folders)
{
    using namespace datafixtures;
    // All four records get quality 3 and data model 1. The fourth record is then renamed and given
    // texture 5 and a description, so the popups have a picture and text to show for it.
    std::vector<NpcBaseRecord> heroes(4);
    const uint32_t models[] = {11, 12, 13, kHero};
    for (size_t i = 0; i < heroes.size(); ++i) {
        heroes[i].id = models[i];
        heroes[i].name = "Hero " + std::to_string(models[i]);
        heroes[i].quality = 3;
        heroes[i].dataModel = 1;
    }
    heroes[3].name = "甲";
    heroes[3].texture = 5;
    heroes[3].description = "A hero of the test";
    // The records are laid out at NpcBase::kSize bytes each in one .obj table, which loadTables in
    // SetUp reads later.
    folders.writeResource("NpcBase.obj", objTable(recordBytes(heroes), NpcBase::kSize));
    EquipBaseRecord sword;
    sword.id = kSword;
    sword.quality = 2;
    sword.name = "剑";
    sword.description = "A sword of the test";
    // The equipment table is written here but loaded separately, through loadEquipBase in SetUp.
    folders.writeResource("EquipBase.obj", objTable({sword.bytes()}, EquipBase::kSize));
}

// The flow's world with the result screens installed as the application installs them,
// the main scene running a stand-in menu and every stand-in screen recorded.
class ResultTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        // Tables and layouts must exist on disk before loadTables and the frame cache read them.
        writeResultTables(*m_Folders);
        writeResultLayouts(*m_Folders);
        loadTables();
        // ASSERT_TRUE ends SetUp at once if the equipment table does not parse, so no test runs
        // without the sword.
        ASSERT_TRUE(ResourceManage::sharedResourceMange()->getObjParseEngine()->loadEquipBase("EquipBase.obj"));
        frames_()->addSpriteFramesWithFile("results.plist");
        frames_()->addSpriteFramesWithFile("cards.plist");
        // Home requests are answered and screens recorded before the result screens are installed.
        // After that, the main scene runs with a TestMenu titled "after battle" as the current
        // menu.
        answerHomeRequests();
        recordScreens();
        installResultScreens(FlowScreens::shared());
        runMainScene();
        SceneManager::sharedManager()->startMenu(TestMenu::create("after battle"));
        // Tutorials start finished; a test calls finishTutorials(false) to put the guide part-way
        // through instead.
        finishTutorials(true);
    }

    void TearDown() override
    {
        // The battle widgets are reset to null so that no widget set carries over into the next
        // test.
        IBattleWidgets::install(nullptr);
        FlowTest::TearDown();
    }

    // Finished sets step 19999 and raises the main flag; unfinished sets step 500 and clears it.
    static void finishTutorials(bool finished)
    {
        GuideModel* guide = GuideModel::sharedModel();
        guide->m_Step = finished ? 19999 : 500;
        guide->m_MainFinished = finished;
    }

    // The menu scene's current menu. SetUp makes it the "after battle" TestMenu, so a test can see
    // whether a screen has replaced it.
    static GameMenu* afterBattleMenu() { return SceneManager::sharedManager()->getMenuScene()->getCurrentMenu(); }

    // The label's text, or "<none>" for a missing label.
    static std::string textOf(cc::CCNode* node)
    {
        cc::CCLabelTTF* label = dynamic_cast<cc::CCLabelTTF*>(node);
        return label ? label->getString() : "<none>";
    }

    // The colour at a point of the screen after drawing the node alone.
    Pixel drawnAt(cc::CCNode* node, int x, int y)
    {
        // Renders before reading, so the pixel reflects this draw. Callers pass screen
        // coordinates, for example 120 + 140 + 75 for a point inside a popup placed at x 120.
        render(node);
        return readPixel(x, y);
    }
};

} // namespace resulttest
