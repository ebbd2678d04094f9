// The sample resource set, written by its tool once for this suite and read back through the
// game's and the engine's own loaders: data scripts, design tables, sprite sheets, animation
// lists, fonts, particle lists, tile maps and sounds; its art drawn offscreen.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "Data/AITable.h"
#include "Data/ChapterTable.h"
#include "Data/GameConfig.h"
#include "Data/GameLevel.h"
#include "Data/GuideInfo.h"
#include "Data/ItemTable.h"
#include "Data/LuaEngine.h"
#include "Data/ResourceManage.h"
#include "Data/ScriptConfig.h"
#include "Data/SkillAttribute.h"
#include "DrawTest.h"
#include "Helper/QuvUtils.h"
#include "LogCapture.h"
#include "Player/GameDataManager.h"
#include "SampleCampaign.h"
#include "SamplePlayers.h"
#include "SampleRoster.h"
#include "SampleSetTest.h"
#include "TempFolders.h"
#include "cocoa/CCAutoreleasePool.h"
#include "host/PropertyList.h"
#include "host/audio/SoundFile.h"
#include "label_nodes/CCLabelBMFont.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTextureCache.h"
#include "tilemap_parallax_nodes/CCTMXLayer.h"
#include "tilemap_parallax_nodes/CCTMXObjectGroup.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

namespace {

// Each test starts the loaders afresh on the set.
class SampleResourcesTest : public sampletest::SampleSetTest {
protected:
    // Helpers used by every test: the game's script config, the resource manager's Lua engine, and
    // the full path the game itself would resolve for a file name.
    static ScriptConfig& config() { return GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig; }
    static LuaEngine* engine() { return ResourceManage::sharedResourceMange()->getLuaEngine(); }
    static std::string path(const std::string& name) { return ResourceManage::fullPathForFilename(name); }

    // The names of a property list's dictionary under a key.
    static std::set<std::string> keysOf(const std::string& plist, const char* key)
    {
        // A parse failure is recorded as a non-fatal failure and returns an empty set; a missing
        // key also gives an empty set, which callers then check.
        host::PlistValue value;
        EXPECT_TRUE(host::readPropertyList(path(plist), value)) << plist;
        std::set<std::string> keys;
        if (const host::PlistValue* dictionary = value.find(key))
            for (const auto& entry : dictionary->entries)
                keys.insert(entry.first);
        return keys;
    }
};

// The design tables and start-up scripts must load without "not exist" in the log, and the chapter
// table, system values, AI, guide lists, unit records, skills and item table must match the sample
// set.
TEST_F(SampleResourcesTest, TablesAndStartUpScriptsLoadWithEveryStageFound)
{
    // The capture covers the table loads and loadConfig; any "not exist" anywhere in the text
    // fails the test, with the whole log printed.
    testsupport::LogCapture log;
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    EXPECT_TRUE(tables->loadNpcBase("NpcBase.obj"));
    EXPECT_TRUE(tables->loadDataModel("DataModel.obj"));
    EXPECT_TRUE(tables->loadLevelUp("Levelup.obj"));
    EXPECT_TRUE(tables->loadPlayerLevelUp("PlayerLevelup.obj"));
    EXPECT_TRUE(tables->loadEquipBase("EquipBase.obj"));
    config().loadConfig();
    EXPECT_EQ(log.text.find("not exist"), std::string::npos) << log.text;

    // Chapter count, each chapter's name, and its num as the number of its stages must equal the
    // sample campaign, in order.
    ASSERT_EQ(config().m_ChapterTable.m_Chapters.size(), sample::campaign().size());
    for (size_t i = 0; i < sample::campaign().size(); ++i) {
        EXPECT_EQ(config().m_ChapterTable.m_Chapters[i].name, sample::campaign()[i].name);
        EXPECT_EQ(config().m_ChapterTable.m_Chapters[i].num, int(sample::campaign()[i].stages.size()));
    }
    EXPECT_EQ(config().m_SysConfig.resolution_scale_var, 2);
    EXPECT_FALSE(config().m_SysConfig.hero_introduce_morvessan.empty());
    EXPECT_FALSE(config().m_SysConfig.hero_introduce_brenmoor.empty());
    EXPECT_FALSE(config().m_SysConfig.hero_introduce_castelle.empty());
    EXPECT_EQ(config().m_AITable.m_AIInfos.size(), 2u);
    EXPECT_FALSE(config().m_GgzjMission.m_Groups.empty());
    EXPECT_FALSE(config().m_NmrqInfo.m_NormalEnemies.empty());
    EXPECT_FALSE(config().m_XtdwInfo.Beast_Table.empty());
    EXPECT_GT(config().getFeaturePlayerLevelLimit(static_cast<FeatureType>(5)), 1);
    GuideInfo* guide = config().getGuideConfig();
    ASSERT_NE(guide, nullptr);
    // Every tutorial list must be non-empty; the message numbers lists from 1.
    for (int list = 0; list < GuideInfo::kListCount; ++list)
        EXPECT_FALSE(guide->m_Lists[list].empty()) << "tutorial list " << list + 1;
    // The first step points at the campaign button.
    EXPECT_EQ(guide->m_Lists[0][0].type, 3);
    EXPECT_EQ(guide->m_Lists[0][0].location, 2);

    // Every model has its record, a value curve and a skill row the battle can load.
    for (const std::vector<sample::UnitModel>* list : {&sample::heroModels(), &sample::enemyModels()})
        for (const sample::UnitModel& model : *list) {
            // Each hero and enemy model needs its NpcBase record, a name equal to the model's, and
            // a data model under the record's dataModelId.
            const NpcBase* record = tables->getNpcBaseByID(model.id);
            ASSERT_NE(record, nullptr) << model.id;
            EXPECT_EQ(std::string(record->name), model.name);
            EXPECT_NE(tables->getDataModelByID(record->dataModelId), nullptr) << model.id;
            // A model with no skill is skipped; one with a skill must load it from the Lua engine
            // and get a non-empty name.
            if (model.skill) {
                SkillAttribute skill(model.skill);
                EXPECT_TRUE(skill.loadFromLuaEngine(engine())) << "skill " << model.skill;
                EXPECT_FALSE(skill.m_Name.empty());
            }
        }
    EXPECT_NE(tables->getPlayerLevelUpByID(1), nullptr);
    EXPECT_NE(tables->getEquipBaseByID(501), nullptr);

    // A fresh ItemTable loaded from the same engine must hold nine rows.
    ItemTable items;
    EXPECT_TRUE(items.loadFromLuaEngine(engine()));
    EXPECT_EQ(items.m_Items.size(), 9u);  // one row per pick-up kind
}

// The information bar shows the prestige over what the player's level needs: every level a
// player can hold, from a new account to the cap and the accounts the stand-in seeds, has
// its record.
TEST_F(SampleResourcesTest, EveryPlayerLevelHasItsRecordInTheLevelTable)
{
    ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    ASSERT_TRUE(tables->loadPlayerLevelUp("PlayerLevelup.obj"));
    // Every level from 1 up to the cap must have a record with experience above zero.
    for (int level = 1; level <= sample::kPlayerLevelCap; ++level) {
        const PlayerLevelUp* record = tables->getPlayerLevelUpByID(static_cast<unsigned long long>(level));
        ASSERT_NE(record, nullptr) << "level " << level;
        EXPECT_GT(record->experience, 0u) << "level " << level;
    }
    // The hero keeper and each sample player must sit at or under the cap, so their levels are all
    // covered by the loop above.
    EXPECT_LE(sample::heroKeeper().level, sample::kPlayerLevelCap);
    for (const sample::SamplePlayer& player : sample::samplePlayers())
        EXPECT_LE(player.level, sample::kPlayerLevelCap) << player.nickname;
}

TEST_F(SampleResourcesTest, EveryStageScriptHoldsItsWavesOnItsMap)
{
    config().loadConfig();  // the scripts' scale comes first, as at start-up
    for (const sample::Chapter& chapter : sample::campaign())
        for (const sample::Stage& stage : chapter.stages) {
            // Failures are labelled chapter-section, for example "1-3".
            SCOPED_TRACE(std::to_string(stage.chapter) + "-" + std::to_string(stage.section));
            GameLevel level;
            ASSERT_TRUE(level.loadFromLuaEngine(engine(), stage.chapter, stage.section));
            EXPECT_EQ(level._chapter_name_var, stage.name);
            EXPECT_EQ(level._chapter_power_var, stage.power);
            // Wave count is asserted first, so the per-wave indexing below stays within range.
            ASSERT_EQ(level.m_RushTables.size(), stage.waves.size());
            for (size_t w = 0; w < stage.waves.size(); ++w) {
                EXPECT_EQ(level.m_RushTables[w]->m_Npcs.size(), stage.waves[w].units.size());
                // Waves start inside the map, off its walls.
                const CCPoint at = level.m_RushTables[w]->m_Position;
                // A wave must start more than a tile in from every edge: x between one tile and
                // one tile short of the last column, y between one tile and one tile below the
                // map's height.
                EXPECT_GT(at.x, sample::kTileSize);
                EXPECT_LT(at.x, (sample::kMapColumns - 1) * sample::kTileSize);
                EXPECT_GT(at.y, sample::kTileSize);
                EXPECT_LT(at.y, sample::findMap(stage.mapId)->height() - sample::kTileSize);
            }
            EXPECT_EQ(level.m_PassCondition.num, stage.passNumber);
            int enemies = 0;
            for (const sample::Wave& wave : stage.waves)
                enemies += int(wave.units.size());
            // The pass number may not exceed the enemies of all waves summed.
            EXPECT_LE(stage.passNumber, enemies);  // the stage can be passed
            // Every drop the server hands out names a unit of a wave.
            for (const sample::Drop& drop : stage.drops) {
                // Drops count waves from 1, hence the index wave - 1; asserting the bound first
                // keeps that index within the list.
                ASSERT_LE(drop.wave, int(stage.waves.size()));
                // The unit index is held to at most the wave's unit count.
                EXPECT_LE(drop.index, int(stage.waves[drop.wave - 1].units.size()));
            }

            // The map file is named from the loaded script's map id: id 3 reads "map_3.tmx".
            CCTMXTiledMap* map = ResourceManage::sharedResourceMange()->loadMap(
                ("map_" + std::to_string(level.m_MapId) + ".tmx").c_str());
            ASSERT_NE(map, nullptr);
            CCTMXLayer* walls = map->layerNamed("stop");
            ASSERT_NE(walls, nullptr);
            // Tile (0, 0) of the "stop" layer must be non-zero, so the corner is a wall.
            EXPECT_NE(walls->tileGIDAt(CCPoint(0, 0)), 0u);
            CCTMXObjectGroup* start = map->objectGroupNamed("PlayerStart");
            ASSERT_NE(start, nullptr);
            CCDictionary* born = start->objectNamed("BornPoint");
            ASSERT_NE(born, nullptr);
            // The player starts on open ground.
            const float x = born->valueForKey("x")->floatValue(), y = born->valueForKey("y")->floatValue();
            const CCSize tiles = map->getMapSize();
            EXPECT_EQ(walls->tileGIDAt(CCPoint(int(x / sample::kTileSize),
                                               int((tiles.height * sample::kTileSize - y) / sample::kTileSize))),
                      0u);
            // The light mask, scaled to the map's width, covers its height too.
            CCTexture2D* mask = CCTextureCache::sharedTextureCache()->addImage(
                ("QUV_Light_Mask_" + std::to_string(level.m_MaskId) + ".jpg").c_str());
            ASSERT_NE(mask, nullptr);
            const CCSize maskSize = mask->getContentSize();
            // The mask's aspect ratio must equal the map's in tiles: a 20 by 30 tile map needs a
            // mask 1.5 times as tall as it is wide.
            EXPECT_FLOAT_EQ(maskSize.height * (tiles.width / maskSize.width), tiles.height);
        }
}

// Every sheet, animation list, font, particle list and sound must load through the engine's own
// loaders.
TEST_F(SampleResourcesTest, SheetsAnimationsFontsParticlesAndSoundsLoad)
{
    const char* const sheets[] = {
        "QUV_Texture_Character_1", "QUV_Texture_Character_2", "QUV_Texture_Character_3", "QUV_Texture_Character_4",
        "QUV_Texture_Character_Ready_1", "QUV_Texture_Character_Ready_2", "QUV_Texture_Character_Ready_3",
        "QUV_Texture_Character_Ready_4", "QUV_Texture_Effect", "QUV_Texture_Item_1", "QUV_Texture_Item_2",
        "QUV_Texture_UI", "QUV_Texture_UI_2", "QUV_Texture_UI_3", "QUV_Texture_UI_4", "QUV_Texture_UI_5",
        "QUV_Texture_UI_GGZJ", "QUV_Texture_UI_JWC", "QUV_Texture_UI_JXL", "QUV_Texture_Cards_1",
        "QUV_Texture_Chaptermap_1", "QUV_Texture_Skill"};
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : sheets) {
        const std::string plist = std::string(sheet) + ".plist";
        frames->addSpriteFramesWithFile(plist.c_str());
        // Every name under "frames" in the plist must be found in the frame cache once the sheet
        // is added.
        const std::set<std::string> names = keysOf(plist, "frames");
        EXPECT_FALSE(names.empty()) << sheet;
        for (const std::string& name : names)
            EXPECT_NE(frames->spriteFrameByName(name.c_str()), nullptr) << sheet << ": " << name;
        // The texture cache is queried by the full path of the sheet's .pvr.ccz, so a sheet whose
        // texture came from another file would fail.
        EXPECT_NE(CCTextureCache::sharedTextureCache()->textureForKey(path(std::string(sheet) + ".pvr.ccz").c_str()),
                  nullptr)
            << sheet;
    }
    // Every animation of every list plays frames that the sheets hold.
    CCAnimationCache* animations = CCAnimationCache::sharedAnimationCache();
    for (const char* list : {"Animations.plist", "CharacterAnimation.plist", "SkillAnimation.plist"}) {
        animations->addAnimationsWithFile(list);
        const std::set<std::string> names = keysOf(list, "animations");
        EXPECT_FALSE(names.empty()) << list;
        for (const std::string& name : names) {
            CCAnimation* animation = animations->animationByName(name.c_str());
            ASSERT_NE(animation, nullptr) << list << ": " << name;
            // Each animation must exist and hold at least one frame.
            EXPECT_GE(animation->getFrames()->count(), 1u) << name;
        }
    }
    // The walk of every unit model, by the name the battle builds.
    for (const std::vector<sample::UnitModel>* list : {&sample::heroModels(), &sample::enemyModels()})
        for (const sample::UnitModel& model : *list)
            for (const char* side : {"Up", "Down", "Left"})
                EXPECT_NE(animations->animationByName(
                              ("QUV_Character_" + std::to_string(model.texture) + "_Walk_" + side).c_str()),
                          nullptr)
                    << model.id << " " << side;

    // Each font must lay out "-1234" more than 40 points wide.
    for (const char* font : {"diaoxue.fnt", "jiaxue.fnt", "QUV_Font_Number.fnt"}) {
        CCLabelBMFont* label = CCLabelBMFont::create("-1234", font);
        ASSERT_NE(label, nullptr) << font;
        EXPECT_GT(label->getContentSize().width, 40.0f) << font;
    }
    for (const char* list : {"particle_sun.plist", "particle_dianjiang_sun.plist", "particle_dianjiang_light.plist"})
        EXPECT_NE(CCParticleSystemQuad::create(list), nullptr) << list;
    // Sound ids 1 to 15 must each open with more than 1000 frames; the button sound only has to
    // open.
    for (int id = 1; id <= 15; ++id) {
        host::SoundFile sound;
        EXPECT_TRUE(sound.open(path(ResourceManage::getSoundName(id)))) << ResourceManage::getSoundName(id);
        EXPECT_GT(sound.frameCount(), 1000) << id;
    }
    host::SoundFile button;
    EXPECT_TRUE(button.open(path(ResourceManage::getButtonSoundName())));
}

// A frame's name is one picture: the frame cache keeps the first sheet's picture of a name,
// so a sheet painting another under it would never show it where its screen asks for it.
// Each name held by two sheets is drawn from each and read back.
TEST_F(SampleResourcesTest, AFrameOfOneNameIsOnePictureInEverySheet)
{
    // Every .plist in the resource folder is scanned; lists with no "frames" key add no names.
    std::map<std::string, std::vector<std::string>> sheetsOf;
    for (const auto& entry : std::filesystem::directory_iterator(s_folders->resources()))
        if (entry.path().extension() == ".plist")
            for (const std::string& name : keysOf(entry.path().filename().string(), "frames"))
                sheetsOf[name].push_back(entry.path().filename().string());
    EXPECT_GT(sheetsOf.size(), 100u);
    std::map<std::string, std::vector<std::string>> sharedIn;
    // Maps each sheet to the names it shares with at least one other sheet; a name held by a
    // single sheet is skipped by the size test.
    for (const auto& [name, sheets] : sheetsOf)
        for (size_t i = 0; sheets.size() > 1 && i < sheets.size(); ++i)
            sharedIn[sheets[i]].push_back(name);

    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    std::map<std::string, std::vector<uint8_t>> pictures;
    for (const auto& [sheet, names] : sharedIn) {
        // Sheets are loaded one at a time and removed afterwards, so each name is built from this
        // sheet's frame rather than from whichever sheet first held it.
        frames->addSpriteFramesWithFile(sheet.c_str());
        for (const std::string& name : names) {
            CCSprite* sprite = CCSprite::createWithSpriteFrameName(name.c_str());
            ASSERT_NE(sprite, nullptr) << sheet << ": " << name;
            // Anchored at its corner, the sprite is drawn from the origin; the read area is
            // clamped to 640 by 960.
            sprite->setAnchorPoint(CCPoint(0, 0));
            draw(sprite);
            const int width = std::min(640, int(sprite->getContentSize().width));
            const int height = std::min(960, int(sprite->getContentSize().height));
            std::vector<uint8_t> pixels(size_t(width) * height * 4);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            // The first picture of a name is kept; each later sheet's picture of it must be
            // byte-for-byte the same.
            const auto [first, fresh] = pictures.emplace(name, pixels);
            EXPECT_TRUE(fresh || first->second == pixels) << name << " is another picture in " << sheet;
        }
        frames->removeSpriteFramesFromFile(sheet.c_str());
    }
}

// A walking unit and a blood pick-up are drawn and sampled for their colours.
TEST_F(SampleResourcesTest, UnitsAndPickUpsDrawInTheirColours)
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("QUV_Texture_Character_1.plist");
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("QUV_Texture_Item_1.plist");
    const sample::UnitModel& warrior = *sample::unitModel(sample::kStartingWarrior);
    CCSprite* unit = CCSprite::createWithSpriteFrameName(
        ("QUV_Character_" + std::to_string(warrior.texture) + "_Walk_Down_1.png").c_str());
    CCSprite* blood = CCSprite::createWithSpriteFrameName("QUV_Item_3_Blood.png");
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(blood, nullptr);
    // The frame is 56 x 64 with the body centred 6 pixels below the middle (its light
    // patch up and to the left).
    unit->setPosition(CCPoint(100, 100));
    blood->setPosition(CCPoint(300, 100));
    unit->visit();
    blood->visit();
    const uint32_t body = warrior.colour;
    // Sampled 8 right of and 8 below the unit's centre, against the model's body colour with a
    // tolerance of 40.
    EXPECT_TRUE(testsupport::nearPixel(testsupport::readPixel(100 + 8, 100 - 8),
                                       {uint8_t(body >> 16), uint8_t(body >> 8), uint8_t(body), 255}, 40));
    // Four below the pick-up's centre, the pixel must be strongly red: red above 180 and green
    // below 90.
    const testsupport::Pixel drop = testsupport::readPixel(300, 100 - 4);
    EXPECT_GT(drop.r, 180);
    EXPECT_LT(drop.g, 90);
}

} // namespace
