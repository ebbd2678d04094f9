/*
 * Prepares the campaign screens' test world. writeCampaign writes the NPC and equipment tables,
 * the sprite sheets, the fire animation, the screen layouts and one level script per stage into
 * the test folders. CampaignTest's SetUp then loads those files, fills the chapter table from
 * kChapters, installs the campaign screens and runs the main scene, so the files must be written
 * before anything reads them. The layout builders describe each screen as a node tree whose
 * members bind to the document root and whose menu items name their selectors. The frames from
 * campaignFrames are filled with distinct colours, so a test can tell what was drawn at a point by
 * reading the pixel back.
 */
#pragma once

// Shared by the campaign screens' tests: the flow's world with the loopback server as the
// game server, three chapters of our own with their level scripts, and the layouts of the
// chapter map, the stage list and the reinforcement picker written with the layout writer
// over a sheet drawn here.

#include <string>
#include <vector>

#include "../flow/FlowTestSupport.h"
#include "../ui/CardFixtures.h"
#include "Flow/GuideModel.h"
#include "Flow/MainMenu.h"
#include "Screens/Campaign/CampaignScreens.h"

namespace campaigntest {

using namespace flowtest;
using uitest::FrameArt;
using uitest::Pixel;

// Each colour paints a frame and is also the pixel a test expects where that frame is drawn, so no
// two may be equal.
const Pixel kFinished{0, 200, 0, 255};
const Pixel kUnplayable{90, 90, 90, 255};
const Pixel kFire{255, 120, 0, 255};
const Pixel kMapGround{20, 40, 90, 255};
const Pixel kPassStamp{200, 0, 200, 255};

// Hero models: 11 and 12 have ready poses (textures 11 and 12), 20 has none.
const unsigned int kHeroA = 11, kHeroB = 12, kHeroWithoutPicture = 20;
// Equals the id in stage 1-3's drop entry.
const unsigned int kSword = 501;

// A chapter of the test campaign: its map place (y from the top), picture and stages.
struct TestChapter {
    const char* name;
    float x, y;
    // Stage count. SetUp copies it into ChapterStageInfo::num, and writeCampaign writes that many
    // level scripts per chapter (5, 2 and 1).
    int stages;
};
// Chapter 1 has a title picture, the others only their names.
const TestChapter kChapters[] = {{"长安", 150, 300, 5}, {"Marsh", 400, 350, 2}, {"Peaks", 820, 300, 1}};

// Each entry gives a frame name, a width, a height and a fill colour for the campaign.plist sheet.
inline std::vector<FrameArt> campaignFrames()
{
    std::vector<FrameArt> frames = {
        {"QUV_UI_Tab_Grey.png", 80, 40, uitest::kGrey},
        {"QUV_UI_Battle_Tab_Normal.png", 60, 20, uitest::kGreen},
        {"QUV_UI_Battle_Tab_Supper.png", 60, 20, uitest::kRed},
        {"QUV_UI_Chapter_Name_Background.png", 50, 12, uitest::kBlue},
        {"fire.png", 10, 10, kFire},
        {"title.png", 100, 30, uitest::kWhite},
        {"QUV_UI_Button_Red.png", 100, 30, uitest::kRed},
        {"QUV_UI_Button_Purple.png", 100, 30, uitest::kBlue},
        {"QUV_UI_Battle_Changan.png", 80, 20, uitest::kGreen},
        {"QUV_UI_List_ContentFrame.png", 500, 70, uitest::kGrey},
        {"QUV_UI_List_ContentFrame_Super.png", 500, 70, uitest::kBlue},
        {"QUV_UI_Pass.png", 30, 30, kPassStamp},
        {"QUV_UI_Perfect.png", 30, 30, uitest::kWhite},
        {"QUV_UI_Friend_Icon.png", 20, 20, uitest::kGreen},
        {"QUV_UI_Face_Helper.png", 60, 30, uitest::kGreen},
    };
    // Pictures 1 to 3 match the chapter.pic values that SetUp gives chapters 1 to 3. Chapter 2,
    // for example, uses QUV_UI_Chapter_Finished2.png and QUV_UI_Chapter_Unplayable2.png.
    for (int pic = 1; pic <= 3; ++pic) {
        frames.push_back({"QUV_UI_Chapter_Finished" + std::to_string(pic) + ".png", 40, 40, kFinished});
        frames.push_back({"QUV_UI_Chapter_Unplayable" + std::to_string(pic) + ".png", 40, 40, kUnplayable});
    }
    return frames;
}

// A sprite-frame property that takes its frame from campaign.plist.
inline uitest::lw::Property campaignFrame(const char* property, const char* frame)
{
    return uitest::lw::spriteFrame(property, "campaign.plist", frame);
}

inline uitest::lw::Node campaignSprite(const char* frame, float x, float y)
{
    // A sprite placed at (x, y) that shows the named frame through its displayFrame property.
    return at(uitest::lw::Node("CCSprite"), x, y).with(campaignFrame("displayFrame", frame));
}

// The map panel around its origin: the tabs above a 600 x 400 map frame.
inline uitest::lw::Node chapterMapLayout()
{
    namespace lw = uitest::lw;
    // The member names and selectors given here are the ones bound when the layout is read. The
    // map container starts at (-300, -200) with size 600 x 400, so it is centred on the panel's
    // origin.
    return lw::Node("ChapterMapControl")
        .withChild(campaignSprite("title.png", 0, 300).member(lw::kDocumentRoot, "m_TitleBackground"))
        .withChild(campaignSprite("title.png", 0, 0).member(lw::kDocumentRoot, "m_BackgroundFrame"))
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", "m_TabNormal", "onTabNormal:", -100, 260))
                       .withChild(menuItem("CCMenuItemImage", "m_TabHard", "onTabHard:", 100, 260)))
        .withChild(flowtest::sized(at(lw::Node("CCNode"), -300, -200), 600, 400).member(lw::kDocumentRoot, "m_MapContainer"));
}

// A map background 1200 x 600: a plain ground and the empty chapter menu (tag 1).
inline uitest::lw::Node chapterBackgroundLayout()
{
    namespace lw = uitest::lw;
    // Written for both the normal and the hard background. The colour layer covers the whole 1200
    // x 600 at opacity 255, so any map point without an icon reads back as kMapGround.
    return flowtest::sized(lw::Node("CCNode"), 1200, 600)
        .withChild(flowtest::sized(lw::Node("CCLayerColor"), 1200, 600)
                       .with(lw::color3("color", kMapGround.r, kMapGround.g, kMapGround.b))
                       .with(lw::byteValue("opacity", 255)))
        .withChild(menu().with(lw::integer("tag", 1)));
}

// The stage list around its origin: title, text, a 500 x 300 list and the return item.
inline uitest::lw::Node chapterInfoLayout()
{
    namespace lw = uitest::lw;
    // The title background and the title sprite share the same position, (0, 380).
    return lw::Node("ChapterInfoControl")
        .withChild(campaignSprite("title.png", 0, 380).member(lw::kDocumentRoot, "m_TitleBackground"))
        .withChild(campaignSprite("title.png", 0, 380).member(lw::kDocumentRoot, "m_TitleSprite"))
        .withChild(label("m_TitleLabel", 0, 340))
        .withChild(label("m_DescriptionLabel", 0, 300))
        .withChild(flowtest::sized(at(lw::Node("CCNode"), -250, -150), 500, 300).member(lw::kDocumentRoot, "m_LevelInfoNode"))
        .withChild(menu().member(lw::kDocumentRoot, "m_Menu").withChild(
            menuItem("CCMenuItemImage", "m_ReturnMenuItem", "onReturn:", 250, 380)));
}

// A stage row 500 x 74 (drawn from its left edge, centred vertically).
inline uitest::lw::Node levelInfoLayout()
{
    namespace lw = uitest::lw;
    // The 500 x 70 frame centred at (250, 37) spans x 0 to 500 and y 2 to 72, inside the 500 x 74
    // row.
    return lw::Node("LevelInfoControl")
        .withChild(campaignSprite("QUV_UI_List_ContentFrame.png", 250, 37).member(lw::kDocumentRoot, "m_Background"))
        .withChild(label("m_StageNameLabel", 150, 50))
        .withChild(label("m_StageChallengeTimesLabel", 150, 20))
        .withChild(label("m_CopperRewardLabel", 300, 50))
        .withChild(label("m_NPCRewardTitleLabel", 300, 20))
        .withChild(label("m_NPCRewardLabel", 360, 20))
        .withChild(campaignSprite("QUV_UI_Pass.png", 460, 37).member(lw::kDocumentRoot, "m_PassResultSprite"))
        .withChild(at(lw::Node("CardSmallControl"), 10, 0).member(lw::kDocumentRoot, "m_AvatarCard"));
}

// The picker around its origin: a 500 x 300 list, skip and return.
inline uitest::lw::Node friendHelpTableLayout()
{
    namespace lw = uitest::lw;
    // The placeholder at (-250, -150) with size 500 x 300 centres the list on the origin.
    return lw::Node("FriendHelpTableControl")
        .withChild(flowtest::sized(at(lw::Node("CCNode"), -250, -150), 500, 300).member(lw::kDocumentRoot, "m_TablePlaceholder"))
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", "m_SkipMenuItem", "onSkipMenuItem:", 0, -250))
                       .withChild(menuItem("CCMenuItemImage", "m_ReturnMenuItem", "onReturn:", 250, 250)));
}

// A player row 500 x 74 with its help button at (440, 37).
inline uitest::lw::Node friendHelpCellLayout()
{
    namespace lw = uitest::lw;
    // The help button sits at (440, 37).
    return lw::Node("FriendHelpCell")
        .withChild(label("m_NameLabel", 150, 50))
        .withChild(label("m_LevelLabel", 150, 20))
        .withChild(label("m_HelpHeroLabel", 300, 20))
        .withChild(campaignSprite("QUV_UI_Friend_Icon.png", 100, 60).member(lw::kDocumentRoot, "m_FriendIcon"))
        .withChild(at(lw::Node("CardSmallControl"), 10, 0).member(lw::kDocumentRoot, "m_AvatarCard"))
        .withChild(menu().withChild(menuItem("CCMenuItemImage", "m_HelpMenuItem", "onSelectHelp:", 440, 37)));
}

// A level script: its name, featured character, stamina, daily limit and awards.
inline std::string levelScript(int chapter, int stage, int power, int times, int money, const std::string& drops)
{
    // Builds a level script with the chapter, the stage, the name "Stage c-s", the picture kHeroA,
    // the stamina cost, the challenge count, a 120 time limit and two award tables. The hard table
    // pays double money and drops nothing. For example, levelScript(1, 3, 6, 3, 300, ...) gives a
    // normal award of 300 and a hard award of 600.
    return "_chapter_value_var = " + std::to_string(chapter) + "\n_chapter_stage_var = " + std::to_string(stage) +
           "\n_chapter_name_var = \"Stage " + std::to_string(chapter) + "-" + std::to_string(stage) +
           "\"\n_chapter_pic_var = " + std::to_string(kHeroA) + "\n_chapter_power_var = " + std::to_string(power) +
           "\n_chapter_challengetimes_var = " + std::to_string(times) +
           "\n_mapid_var = {0, 0}\n_time_limit_var = 120\nRush_Table = {}\n"
           "Normal_Award_Table = {money = " +
           std::to_string(money) + ", dropnormal = {" + drops + "}}\nHard_Award_Table = {money = " +
           std::to_string(money * 2) + ", dropnormal = {}}\nPassCondition_Table = {type = 0, num = 1}\n";
}

// Fixture for the campaign screens' tests; its helpers read and write the player's chapter and
// stage records.
class CampaignTest : public FlowTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, and writeCampaign follows it, so the files it writes exist
        // when the tables and sprite sheets below are loaded.
        FlowTest::SetUp();
        writeCampaign();
        loadTables();
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
        // The chapters are appended after the script config is loaded.
        data()->m_GameConfig->m_ScriptConfig.loadConfig();
        // The sizeof ratio counts the entries of kChapters, which is 3.
        for (size_t i = 0; i < sizeof(kChapters) / sizeof(kChapters[0]); ++i) {
            ChapterStageInfo chapter;
            // Ids and pictures are 1-based: index 0 becomes chapter 1 with picture 1.
            chapter.id = int(i) + 1;
            chapter.name = kChapters[i].name;
            // Map coordinates taken from kChapters; chapter 1, for example, sits at (150, 300).
            chapter.pos = cc::CCPoint(kChapters[i].x, kChapters[i].y);
            chapter.pic = int(i) + 1;
            chapter.num = kChapters[i].stages;
            chapter.info = std::string("About ") + kChapters[i].name;
            chapters().push_back(chapter);
        }
        // campaign.plist and the animation list were written by writeCampaign above.
        cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("campaign.plist");
        cc::CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("CampaignAnimations.plist");
        installCampaignScreens(FlowScreens::shared());
        // 50 stamina covers stages that cost 6 but not stage 1-5, which costs 999.
        account()->m_PowerValue = 50;
        answerHomeRequests();
        runMainScene();
    }

    // Returns a reference to the config's own chapter list, so the pushes in SetUp change it.
    static std::vector<ChapterStageInfo>& chapters()
    {
        return data()->m_GameConfig->m_ScriptConfig.m_ChapterTable.m_Chapters;
    }
    static GameAchievement* account() { return data()->m_GameAchievement; }
    static GuideModel* guide() { return GuideModel::sharedModel(); }

    // A chapter passed (or not) at a difficulty, as the chapter record says.
    static void setChapterState(int chapter, int difficulty, int state)
    {
        // Writes the state into the record that the achievement returns for this chapter and
        // difficulty.
        account()->getChapterChallengeInfo(chapter, difficulty).state = state;
    }
    // The difficulty defaults to 0.
    static StageChallengeInfo& stageRecord(int chapter, int stage, int difficulty = 0)
    {
        return account()->getStageChallengeInfo(chapter, stage, difficulty);
    }


    void writeCampaign()
    {
        using namespace datafixtures;
        std::vector<std::string> heroes;
        // Four hero models. Model 20 gets a table record but no ready-pose frame.
        const struct {
            unsigned int id;
            uint8_t quality;
            const char* name;
        } models[] = {{kHeroA, 2, "Archer"}, {kHeroB, 3, "Brute"}, {13, 2, "Cleric"}, {kHeroWithoutPicture, 4, "Ghost"}};
        for (const auto& m : models) {
            NpcBaseRecord record;
            record.id = m.id;
            record.name = m.name;
            record.quality = m.quality;
            // The texture number equals the model id, which is the number in the ready-pose frame
            // names QUV_Character_11_Ready.png and QUV_Character_12_Ready.png.
            record.texture = m.id;
            record.dataModel = 1;
            // Each serialized record becomes one row of the table that objTable builds with
            // NpcBase::kSize.
            heroes.push_back(record.bytes());
        }
        write("NpcBase.obj", objTable(heroes, NpcBase::kSize));
        EquipBaseRecord sword;
        sword.id = kSword;
        sword.quality = 4;
        sword.name = "Longsword";
        write("EquipBase.obj", objTable({sword.bytes()}, EquipBase::kSize));
        // The ready poses: models 11 and 12 in the first of the four sheets.
        uitest::writeReadyPoseSheets(*m_Folders, {FrameArt("QUV_Character_11_Ready.png", 60, 60, uitest::kRed),
                                                  FrameArt("QUV_Character_12_Ready.png", 60, 60, uitest::kBlue)});
        // The cards sheet is written and loaded at once, while campaign.plist is loaded later, in
        // SetUp.
        writeSheet("cards.plist", uitest::cardFrames());
        frames_()->addSpriteFramesWithFile("cards.plist");
        writeSheet("campaign.plist", campaignFrames());
        // The city fire animation plays the single frame fire.png with a 0.1 delay.
        write("CampaignAnimations.plist", uitest::animationList({{"QUV_Effect_City_OnFire", {"fire.png"}, 0.1}}));
        write("QUV_UIControl_CardSmall.ccbi", layout(uitest::smallCardLayout()));
        write("QUV_UIControl_ChapterMap.ccbi", layout(chapterMapLayout()));
        // The normal and hard backgrounds get identical layouts.
        write("QUV_UI_ChapterBackground_Normal.ccbi", layout(chapterBackgroundLayout()));
        write("QUV_UI_ChapterBackground_Hard.ccbi", layout(chapterBackgroundLayout()));
        write("QUV_UIControl_ChapterInfo.ccbi", layout(chapterInfoLayout()));
        write("QUV_UIControl_LevelInfo.ccbi", layout(levelInfoLayout()));
        write("QUV_UIControl_FriendHelpTable.ccbi", layout(friendHelpTableLayout()));
        write("QUV_UIControl_FriendHelpCell.ccbi", layout(friendHelpCellLayout()));
        write("QUV_Sprite_NormalButtonZhuzhan.ccbi", layout(campaignSprite("QUV_UI_Face_Helper.png", 0, 0)));

        // Chapter 1: stage 1 drops hero 12, stage 2 has no daily limit, stage 3 drops the
        // sword, stage 5 costs more stamina than anyone has.
        write("QUV_Level_1_1.lua", levelScript(1, 1, 6, 3, 100, "item1 = {type = 1, id = 12, rate = 250, rate1 = 0}"));
        write("QUV_Level_1_2.lua", levelScript(1, 2, 6, 0, 200, ""));
        // Drop type 4 with id 501, which is kSword.
        write("QUV_Level_1_3.lua", levelScript(1, 3, 6, 3, 300, "item1 = {type = 4, id = 501, rate = 100, rate1 = 0}"));
        write("QUV_Level_1_4.lua", levelScript(1, 4, 6, 3, 400, ""));
        // A cost of 999 stays above the 50 stamina that SetUp gives the account.
        write("QUV_Level_1_5.lua", levelScript(1, 5, 999, 3, 500, ""));
        write("QUV_Level_2_1.lua", levelScript(2, 1, 6, 3, 100, ""));
        write("QUV_Level_2_2.lua", levelScript(2, 2, 6, 3, 100, ""));
        write("QUV_Level_3_1.lua", levelScript(3, 1, 6, 3, 100, ""));
    }
};

} // namespace campaigntest
