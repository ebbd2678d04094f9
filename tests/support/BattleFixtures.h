#pragma once

// The battle's test content, shared by the suites that play battles (the battle's own and
// the flow's): unit models of our own with their skills, a sprite sheet of walk and bar
// frames drawn here with its animations and number fonts, the pick-up kinds, stage maps,
// and the battle scene's and tutorial overlays' layouts written with the layout writer.
// For the game suites (it needs the game library and the layout writer).

#include <string>
#include <vector>

#include "Battle/BattleGuideControls.h"
#include "Battle/GameScene.h"
#include "DataFixtures.h"
#include "Data/ObjParseEngine.h"
#include "FontFixtures.h"
#include "ImageFixtures.h"
#include "LayoutWriter.h"
#include "TempFolders.h"
#include "TmxFixtures.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace battlefixtures {

// Models of the tests: all use texture 5 and curve 1 (health 100, attack 50, defence 20).
enum Model : unsigned int {
    kPlain = 100,        // no skills
    kFighter = 101,      // normal skill 7, special skill 8
    kHealer = 102,       // special heal of kind 16
    kGroupHealer = 103,  // special heal of kind 10
    kRammer = 104,       // special passive of kind 25
    kArcher = 105,       // normal skill 7 only
    kBroken = 106,       // normal skill 99, which "skill.lua" lacks, and special skill 8
    kHuntAnimal = 227,   // plain, one of the animals the hunt counts
    kOtherAnimal = 230,  // plain, an animal the hunt does not count
};

// A model and the ids of its normal and special skills.
struct ModelSkills {
    unsigned int id, skill, special;
};

// The sheet: walk frames of texture 5 (32 x 48: up blue, down yellow, left magenta) and
// the bar frames (40 x 6: background grey, fill red, green fill green).
const int kBodyWidth = 32, kBodyHeight = 48, kBarWidth = 40, kBarHeight = 6;

inline std::vector<uint8_t> sheetPixels(int width, int height)
{
    struct Area {
        int x, y, w, h;
        uint8_t r, g, b;
    };
    const Area areas[] = {{0, 0, 32, 48, 0, 0, 255},     {32, 0, 32, 48, 0, 0, 200},    {64, 0, 32, 48, 255, 255, 0},
                          {96, 0, 32, 48, 200, 200, 0},  {128, 0, 32, 48, 255, 0, 255}, {160, 0, 32, 48, 200, 0, 200},
                          {0, 48, 40, 6, 128, 128, 128}, {40, 48, 40, 6, 255, 0, 0},    {80, 48, 40, 6, 0, 255, 0},
                          {120, 48, 8, 6, 255, 255, 255}};
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 0);
    for (const Area& a : areas)
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) {
                uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
                p[0] = a.r, p[1] = a.g, p[2] = a.b, p[3] = 255;
            }
    return rgba;
}

// A frame entry of a sheet's description.
inline std::string plistFrame(const std::string& name, int x, int y, int w, int h)
{
    const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
    return "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) + "," + std::to_string(y) +
           "}," + size + "}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>" + size +
           "</string></dict>";
}

// A sheet's description over "battle.png" with the frame entries.
inline std::string battlePlist(const std::string& frames)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
           "<key>textureFileName</key><string>battle.png</string></dict></dict></plist>";
}

inline std::string sheetPlist()
{
    std::string frames;
    const char* sides[] = {"Up", "Down", "Left"};
    for (int s = 0; s < 3; ++s)
        for (int f = 0; f < 2; ++f)
            frames += plistFrame(std::string("QUV_Character_5_Walk_") + sides[s] + "_" + std::to_string(f + 1) + ".png",
                                 64 * s + 32 * f, 0, kBodyWidth, kBodyHeight);
    frames += plistFrame("QUV_UI_HealthBackground.png", 0, 48, kBarWidth, kBarHeight);
    frames += plistFrame("QUV_UI_Health.png", 40, 48, kBarWidth, kBarHeight);
    frames += plistFrame("QUV_UI_Health_Green.png", 80, 48, kBarWidth, kBarHeight);
    frames += plistFrame("QUV_Attack_Hit.png", 120, 48, 8, 6);
    return battlePlist(frames);
}

// Skills of the tests: 7 and 8 strike in a 90-degree cone up to 100 points, 16 and 10
// heal, 25 is the collision-proof passive.
const char* const kSkillScript = R"(
Skill_Table = {
  [7] = {attack_range = 100, attack_direction = 90, attack_type = 0, skill_coldtime = 2},
  [8] = {attack_range = 100, attack_direction = 90, attack_type = 0, skill_coldtime = 4},
  [10] = {attack_type = 5, add_life = 50},
  [16] = {attack_type = 5, add_life = 50},
  [25] = {attack_type = 0},
}
)";

// Pick-up kinds 1 to 9: buffs of 10 s, the bomb 50 % within 100 points, the box 1 gold
// and 2 silver coins.
const char* const kItemScript = R"(
Item_Table = {
  {item_name = "silver", effect_id = 1},
  {item_name = "gold", effect_id = 1},
  {item_name = "blood", effect_id = 3, last_time = 10, add_life = 10},
  {item_name = "sword", effect_id = 4, last_time = 10, add_attack = 10},
  {item_name = "shield", effect_id = 5, last_time = 10, add_defence = 10},
  {item_name = "bomb", effect_id = 6, damage_range = 100, damage_percent = 50},
  {item_name = "peach", effect_id = 3, last_time = 10, add_life = 10},
  {item_name = "horse", effect_id = 8, last_time = 10, add_speed = 10},
  {item_name = "box", effect_id = 9, gold_minnum = 1, gold_maxnum = 1, silver_minnum = 2, silver_maxnum = 2},
}
)";

// The unit tables ("NpcBase.obj", "DataModel.obj") of the test models and the extra ones,
// loaded into the tables; false when a table is refused.
inline bool writeModels(const testsupport::TempFolders& folders, ObjParseEngine* tables,
                        const std::vector<ModelSkills>& extra = {})
{
    using namespace datafixtures;
    std::vector<ModelSkills> models = {{kPlain, 0, 0},        {kFighter, 7, 8}, {kHealer, 0, 16},
                                       {kGroupHealer, 0, 10}, {kRammer, 0, 25}, {kArcher, 7, 0},
                                       {kBroken, 99, 8},      {kHuntAnimal, 0, 0}, {kOtherAnimal, 0, 0}};
    models.insert(models.end(), extra.begin(), extra.end());
    std::vector<NpcBaseRecord> records;
    for (const ModelSkills& m : models) {
        NpcBaseRecord r;
        r.id = m.id;
        r.name = "unit" + std::to_string(m.id);
        r.skill = m.skill;
        r.secondSkill = m.special;
        r.texture = 5;
        r.dataModel = 1;
        records.push_back(r);
    }
    folders.writeResource("NpcBase.obj", objTable(recordBytes(records), NpcBase::kSize));
    folders.writeResource("DataModel.obj", objTable({dataModelRecord(1, 100, 50, 20)}, DataModel::kSize));
    return tables->loadNpcBase("NpcBase.obj") && tables->loadDataModel("DataModel.obj");
}

inline void addAnimation(const std::string& name, const std::vector<std::string>& frames, float delay)
{
    cc::CCArray* list = cc::CCArray::create();
    for (const std::string& frame : frames)
        list->addObject(cc::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str()));
    cc::CCAnimationCache::sharedAnimationCache()->addAnimation(cc::CCAnimation::createWithSpriteFrames(list, delay),
                                                               name.c_str());
}

// The sheet written and loaded into the frame cache, the walk, death and hit animations,
// and both number fonts ('+', '-' and the digits, 6 x 8 each).
inline void writeArt(const testsupport::TempFolders& folders)
{
    folders.writeResource("battle.png", fixtures::encodeRgbaPng(192, 56, sheetPixels(192, 56)));
    folders.writeResource("battle.plist", sheetPlist());
    cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("battle.plist");
    const char* sides[] = {"Up", "Down", "Left"};
    for (const char* side : sides) {
        const std::string name = std::string("QUV_Character_5_Walk_") + side;
        addAnimation(name, {name + "_1.png", name + "_2.png"}, 0.1f);
    }
    addAnimation("QUV_Character_Dead", {"QUV_Character_5_Walk_Down_1.png"}, 0.5f);
    addAnimation("QUV_Attack_Hit", {"QUV_Attack_Hit.png"}, 0.2f);
    addAnimation("QUV_Shield_Effect", {"QUV_Attack_Hit.png"}, 0.2f);
    addAnimation("QUV_Sword_Effect", {"QUV_Attack_Hit.png"}, 0.2f);

    std::vector<fixtures::FontGlyph> glyphs;
    const std::string chars = "+-0123456789";
    for (size_t i = 0; i < chars.size(); ++i)
        glyphs.push_back({static_cast<unsigned int>(chars[i]), int(i) * 6, 0, 6, 8, 0, 0, 7, {255, 255, 255, 255}});
    for (const char* font : {"jiaxue", "diaoxue"}) {
        folders.writeResource(std::string(font) + ".fnt",
                              fixtures::fntDescription(std::string(font) + ".png", 8, glyphs, {}, 72, 8));
        folders.writeResource(std::string(font) + ".png", fixtures::fontPagePng(72, 8, glyphs));
    }
}

// The pick-ups' pictures: 16 x 16 over the sheet's first walk figure.
inline void writeItemFrames(const testsupport::TempFolders& folders)
{
    const char* names[] = {"QUV_Item_1_Silver_1.png", "QUV_Item_2_Gold_1.png", "QUV_Item_3_Blood.png",
                           "QUV_Item_4_Sword.png",    "QUV_Item_5_Shield.png", "QUV_Item_6_Bomb.png",
                           "QUV_Item_7_Peach.png",    "QUV_Item_8_Horse.png",  "QUV_Item_9_Box.png",
                           "QUV_Item_Shadow.png"};
    std::string frames;
    for (const char* name : names)
        frames += plistFrame(name, 0, 0, 16, 16);
    folders.writeResource("items.plist", battlePlist(frames));
    cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("items.plist");
}

// "map_<id>.tmx": 20 x 30 tiles of 32 points (640 x 960) with a back layer of "zorder"
// -2 all over, a ground layer of 1 over the left half, the walls of "stop" at the listed
// (column, row), rows from the top, and the born point.
inline void writeStageMap(const testsupport::TempFolders& folders, int id, const cc::CCPoint& born,
                          const std::vector<std::pair<int, int>>& walls = {})
{
    const int columns = 20, rows = 30;
    folders.writeResource("walls.png", fixtures::encodeRgbaPng(32, 32, fixtures::solid(32, 32, {90, 60, 30, 255})));
    std::vector<uint32_t> stop(columns * rows, 0), back(columns * rows, 1), ground(columns * rows, 0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns / 2; ++c)
            ground[size_t(r) * columns + size_t(c)] = 1;
    for (const auto& wall : walls)
        stop[size_t(wall.second) * columns + size_t(wall.first)] = 1;
    auto zorder = [](int z) {
        return "<properties><property name=\"zorder\" value=\"" + std::to_string(z) + "\"/></properties>\n  ";
    };
    const std::string body =
        fixtures::tmxTileset(1, "walls", "walls.png", 32) +
        fixtures::tmxLayer("back", columns, rows, zorder(-2) + fixtures::tmxData(back)) +
        fixtures::tmxLayer("ground", columns, rows, zorder(1) + fixtures::tmxData(ground)) +
        fixtures::tmxLayer("stop", columns, rows, zorder(0) + fixtures::tmxData(stop)) +
        "<objectgroup name=\"PlayerStart\"><object name=\"BornPoint\" x=\"" + std::to_string(int(born.x)) +
        "\" y=\"" + std::to_string(rows * 32 - int(born.y)) + "\"/></objectgroup>\n";
    folders.writeResource("map_" + std::to_string(id) + ".tmx", fixtures::tmxMap(body, columns, rows, 32, 32));
}

namespace detail {

namespace lw = layoutwriter;

inline lw::Node at(lw::Node node, float x, float y)
{
    node.with(lw::position("position", x, y));
    return node;
}

inline lw::Node named(const char* className, const char* member)
{
    return lw::Node(className).member(lw::kDocumentRoot, member);
}

inline lw::Node label(const char* member)
{
    return named("CCLabelTTF", member)
        .with(lw::fontTTF("fontName", "Helvetica"))
        .with(lw::floatScale("fontSize", 12))
        .with(lw::text("string", ""));
}

inline lw::Node menuItem(const char* member, const char* selector, float x, float y)
{
    return at(named("CCMenuItemImage", member), x, y)
        .with(lw::spriteFrame("normalSpriteFrame", "battle.plist", "QUV_UI_Health.png"))
        .with(lw::block("block", selector, lw::kDocumentRoot));
}

inline std::string document(const lw::Node& root)
{
    lw::Document doc;
    doc.root = root;
    return lw::write(doc);
}

} // namespace detail

// The battle scene's layout with every member it binds, and the five tutorial overlays:
// the swipes are bare layers, each tap overlay has its blank menu of 200 x 100 at
// (100, 100). The mode panels are plain nodes unless given (bound to their members).
inline void writeSceneLayouts(const testsupport::TempFolders& folders, const std::vector<detail::lw::Node>& modePanels = {})
{
    using namespace detail;
    lw::Node root = lw::Node("GameScene").with(lw::size("contentSize", 640, 960));
    root.withChild(named("CCNode", "m_LevelLayer"))
        .withChild(named("CCNode", "m_UILayer"))
        .withChild(named("CCLayerColor", "m_PauseLayer"))
        .withChild(label("m_LabelTaskDescription"))
        .withChild(label("m_LabelMoneyCount"))
        .withChild(at(named("PlayerInfoControl", "m_PlayerInfoControl"), 320, 900).with(lw::size("contentSize", 100, 20)))
        .withChild(named("CCNode", "m_NormalMissionInfo").withChild(label("m_LabelTime")).withChild(label("m_LabelTaskInfo")))
        .withChild(named("CCMenu", "m_ControlMenu")
                       .withChild(menuItem("m_SkipMenuItem", "onSkip:", 40, 900))
                       .withChild(menuItem("m_PauseMenuItem", "onPause:", 600, 900))
                       .withChild(menuItem("m_PlayMenuItem", "onPlay:", 600, 900))
                       .withChild(menuItem("m_StopMenuItem", "onStop:", 560, 900)))
        .withChild(named("CCMenu", "m_pauseMenu")
                       .withChild(menuItem("m_qauseQuitItem", "onQuitItem:", 320, 500))
                       .withChild(menuItem("m_qauseContinueItem", "onContinueItem:", 320, 460)));
    if (modePanels.empty())
        root.withChild(named("CCNode", "m_GGZJBuffPanel"))
            .withChild(named("CCNode", "m_NMRQTitlePanel"))
            .withChild(named("CCNode", "m_XTDWTitlePanel"));
    for (const detail::lw::Node& panel : modePanels)
        root.withChild(panel);
    folders.writeResource(GameScene::kLayoutFile, document(root));
    folders.writeResource(BattleGuideSlideRightControl::kLayoutFile, document(lw::Node("BattleGuideSlideRightControl")));
    folders.writeResource(BattleGuideSlideUpControl::kLayoutFile, document(lw::Node("BattleGuideSlideUpControl")));
    auto tap = [](const char* className) {
        return document(lw::Node(className).withChild(
            at(named("CCMenu", "m_BlankMenu"), 100, 100).with(lw::size("contentSize", 200, 100))));
    };
    folders.writeResource(BattleGuideEatXiangbingControl::kLayoutFile, tap("BattleGuideEatXiangbingControl"));
    folders.writeResource(BattleGuideCollideControl::kLayoutFile, tap("BattleGuideCollideControl"));
    folders.writeResource(BattleGuideEatItemControl::kLayoutFile, tap("BattleGuideEatItemControl"));
}

} // namespace battlefixtures
