/*
 * Builds the world that the hero screens' tests run in. SetUp writes the model, equipment and
 * level tables, the sprite sheets and every layout file, then loads the tables and sheets,
 * installs the hero screens with recording link doubles, fills the account, and starts the main
 * scene. The layout builders place each screen's members where the tests touch and read pixels.
 * playerRecord and fightReply write server bodies for the loopback server to return.
 * CardPageTestBase adds the home menu and a way to open a fight hero's card page from the team
 * panel.
 */
#pragma once

// Shared by the hero screens' tests: the flow's world with the loopback server as the
// game server, five hero models of our own and an account that owns them, souls and
// equipment, and the layouts of the fight-team panel, the card page (its review panel and
// strip as sub-files) and the roster with its two rows, written with the layout writer
// over the UI kit's test sheets. The screens the hero screens open beside them are
// recording doubles in HeroLinks.

#include <string>
#include <vector>

#include <json/value.h>

#include "../flow/FlowTestSupport.h"
#include "../ui/CardFixtures.h"
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Flow/MainMenu.h"
#include "label_nodes/CCLabelTTF.h"
#include "Player/GameDataManager.h"
#include "Screens/Hero/HeroCardInfoControl.h"
#include "Screens/Hero/HeroCardReviewControl.h"
#include "Screens/Hero/HeroLinks.h"
#include "Screens/Hero/HeroScreens.h"
#include "Screens/Hero/HeroTeamControl.h"
#include "sprite_nodes/CCAnimationCache.h"

namespace herotest {

using namespace flowtest;
using uitest::FrameArt;
using uitest::Pixel;

// Colour of the slot.png frame that all four placeholder layouts draw, so a pixel of this colour
// means a placeholder is showing.
const Pixel kSlotFace{200, 0, 200, 255};
// Fill of the experience bar's foreground frame; its background is grey, so reading this colour
// shows how far the bar is filled.
const Pixel kExpFill{0, 220, 120, 255};

// Models: 11 blue warrior (Warden) and 12 green assassin (Shade) have pictures; 13 white
// archer (Bowyer), 14 an experience hero (Tome), 15 a purple strategist (Seer) without one.
const unsigned int kWarden = 11, kShade = 12, kBowyer = 13, kTome = 14, kSeer = 15;
// Heroes: three fight (1001 to 1003), the rest wait; 1006 is a weaker second of model 12.
const uint64_t kFirst = 1001, kSecond = 1002, kThird = 1003, kExpHero = 1004, kPurpleHero = 1005, kSpare = 1006;
// Items: a sword (weapon), a coat (armour), a ring (ornament) and a second sword.
const unsigned int kSwordModel = 501, kCoatModel = 502, kRingModel = 503;
// kSword2 shares kSwordModel with kSword; fillAccount puts the coat and the ring on kFirst, and
// both swords stay unworn.
const uint64_t kSword = 7001, kCoat = 7002, kRing = 7003, kSword2 = 7004;

namespace lw = uitest::lw;

// The tag is the slot index, which the tests use to find the item; a null selector leaves the item
// with no callback in the layout, as in the team panel, while the switch strip passes
// "onHeroItem:".
inline lw::Node slotItem(const char* selector, int tag, float x, float y)
{
    return menuItem("CCMenuItemImage", nullptr, selector, x, y).with(lw::integer("tag", tag));
}

// A layer root centred on its place, as the home menu's panels are placed.
inline lw::Node centredLayer(const char* className, float width, float height)
{
    // With anchor 0.5 and ignoreAnchorPointForPosition off, the position names the centre, so a
    // 600 x 140 panel placed at (320, 662.4) spans x 20 to 620 and y 592.4 to 732.4.
    return flowtest::sized(lw::Node(className), width, height)
        .with(lw::point("anchorPoint", 0.5f, 0.5f))
        .with(lw::check("ignoreAnchorPointForPosition", false));
}

// The panel 600 x 140: five slots 120 points apart along y 60, the combat power above.
inline lw::Node heroTeamLayout()
{
    lw::Node slots = menu().member(lw::kDocumentRoot, "m_TeamMenu");
    // Local x runs 60, 180, …, 540; with the panel's left edge at 20 the slot centres land at 80 +
    // 120·tag on screen, and local y 60 lands at 592.4 + 60 = 652.4, the values the panel test
    // uses for slotX and kSlotY.
    for (int tag = 0; tag < 5; ++tag)
        slots.withChild(slotItem(nullptr, tag, 60 + 120 * tag, 60));
    // The combat power label sits at the horizontal centre, 10 points below the panel's top edge.
    return centredLayer("HeroTeamControl", 600, 140).withChild(label("m_TeamZhandouliLabel", 300, 130)).withChild(slots);
}

// A CCBFile node loads another layout file at (x, y) and binds its root to the given member of the
// document root, so the page's members receive the sub-file's control.
inline lw::Node subFile(const char* file, const char* member, float x, float y)
{
    return at(lw::Node("CCBFile"), x, y).with(lw::ccbFile("ccbFile", file)).member(lw::kDocumentRoot, member);
}

// The page over the whole screen: the blank menu first, the review panel at (320, 560),
// the strip at (320, 150).
inline lw::Node heroCardInfoLayout()
{
    // The blank menu covers the whole 640 x 960 page and is added first, so the review panel and
    // the strip are drawn above it.
    return centredLayer("HeroCardInfoControl", 640, 960)
        .withChild(flowtest::sized(menu(), 640, 960).member(lw::kDocumentRoot, "m_BlankMenu"))
        .withChild(subFile("QUV_UIControl_HeroCardReview.ccbi", "m_CardReview", 320, 560))
        .withChild(subFile("QUV_UIControl_HeroSwitchTeam.ccbi", "m_SwitchTeamControl", 320, 150));
}

// Around its origin: the picture at (0, 120), the slots along y -60, the options along
// y -160, the experience bar's 200 x 20 from (-100, 40).
inline lw::Node heroCardReviewLayout()
{
    // The three options along y -160 all send onHeroMenuItem:, so the handler must tell them apart
    // by sender.
    auto option = [](const char* member, float x) { return menuItem("CCMenuItemImage", member, "onHeroMenuItem:", x, -160); };
    // The three equipment slots along y -60 all send onEquipMenuItem:.
    auto slot = [](const char* member, float x) { return menuItem("CCMenuItemImage", member, "onEquipMenuItem:", x, -60); };
    // Left unsized and uncentred, so every child is placed relative to the origin at which the
    // sub-file is put; the light sprite shares the avatar's place at (0, 120).
    return lw::Node("HeroCardReviewControl")
        .withChild(sprite("circle.png", 0, 120).member(lw::kDocumentRoot, "m_LightSprite"))
        .withChild(label("m_NameLabel", 0, 220))
        .withChild(label("m_LevelLabel", -200, 200))
        .withChild(label("m_EXPLabel", 0, 10))
        .withChild(label("m_HPLabel", 200, 200))
        .withChild(label("m_AttackLabel", 200, 170))
        .withChild(label("m_DefenceLabel", 200, 140))
        .withChild(at(lw::Node("CCNode"), 0, 190).member(lw::kDocumentRoot, "m_QualityStarPlaceholder"))
        .withChild(flowtest::sized(at(lw::Node("CCNode"), -100, 40), 200, 20).member(lw::kDocumentRoot, "m_ExpSliderPlaceholder"))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(menuItem("CCMenuItemImage", "m_Avatar", "onAvtarMenuItem:", 0, 120))
                       .withChild(slot("m_WeaponMenuItem", -150))
                       .withChild(slot("m_ArmorMenuItem", 0))
                       .withChild(slot("m_DecorationMenuItem", 150)))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_OptMenu")
                       .withChild(option("m_HuanjiangMenuItem", -150))
                       .withChild(option("m_ShengjiMenuItem", 0))
                       .withChild(option("m_JinjieMenuItem", 150)));
}

inline lw::Node heroSwitchTeamLayout()
{
    lw::Node slots = menu().member(lw::kDocumentRoot, "m_TeamMenu");
    // Slots from x -240 to 240, 120 apart, so tag 2 sits on the strip's origin; each slot sends
    // onHeroItem:.
    for (int tag = 0; tag < 5; ++tag)
        slots.withChild(slotItem("onHeroItem:", tag, -240 + 120 * tag, 0));
    return lw::Node("HeroSwitchTeamControl").withChild(slots);
}

// The roster around its origin: tabs at y 300, a 560 x 450 list from (-280, -250).
inline lw::Node npcAssetsTableLayout()
{
    // The table container spans x -280 to 280 and y -250 to 200, below the tabs and title at y
    // 300.
    return lw::Node("NPCAssetsTableControl")
        .withChild(sprite("body.png", 0, 300).member(lw::kDocumentRoot, "m_TitleBackground"))
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", "m_TabNPC", "onTabNPC:", -100, 300))
                       .withChild(menuItem("CCMenuItemImage", "m_TabSoul", "onTabSoul:", 100, 300)))
        .withChild(flowtest::sized(at(lw::Node("CCNode"), -280, -250), 560, 450).member(lw::kDocumentRoot, "m_TableContainer"));
}

// An empty 20-point Helvetica label found by its tag rather than by a member; the hero row puts
// tag 1 under m_QualityLevelNode.
inline lw::Node taggedLabel(int tag)
{
    return at(lw::Node("CCLabelTTF"), 0, 0)
        .with(lw::fontTTF("fontName", "Helvetica"))
        .with(lw::floatScale("fontSize", 20))
        .with(lw::text("string", ""))
        .with(lw::integer("tag", tag));
}

// A hero row 560 x 75: the card at its left, the buttons at its right.
inline lw::Node npcInfoLayout()
{
    // The background at (280, 37) centres in the 560 x 75 row; the avatar sends onCheckItem:,
    // while upgrade and evolve both send onMenuItem:, so that handler tells them apart by sender.
    return lw::Node("NPCInfoControl")
        .withChild(sprite("body.png", 280, 37).member(lw::kDocumentRoot, "m_Background"))
        .withChild(sprite("arrow.png", 100, 60).member(lw::kDocumentRoot, "m_TypeIcon"))
        .withChild(label("m_NameLabel", 150, 55))
        .withChild(label("m_LevelLabel", 150, 20))
        .withChild(label("m_HealthLabel", 260, 55))
        .withChild(label("m_AttackLabel", 260, 37))
        .withChild(label("m_DefenceLabel", 260, 20))
        .withChild(label("m_FightState", 340, 55))
        .withChild(label("m_CannotFightState", 340, 20))
        .withChild(at(lw::Node("CCNode"), 150, 5).member(lw::kDocumentRoot, "m_StarPlaceholder"))
        .withChild(at(lw::Node("CCNode"), 80, 60).member(lw::kDocumentRoot, "m_QualityLevelNode").withChild(taggedLabel(1)))
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", "m_AvatarMenuItem", "onCheckItem:", 40, 37))
                       .withChild(menuItem("CCMenuItemImage", "m_UpgradeMenuItem", "onMenuItem:", 420, 37))
                       .withChild(menuItem("CCMenuItemImage", "m_EvolveMenuItem", "onMenuItem:", 500, 37)));
}

// The soul row keeps the avatar's onCheckItem: and adds a recruit button at the right sending
// onZhaomu:.
inline lw::Node npcSoulInfoLayout()
{
    return lw::Node("NPCSoulInfoControl")
        .withChild(sprite("arrow.png", 100, 60).member(lw::kDocumentRoot, "m_TypeIcon"))
        .withChild(label("m_NameLabel", 150, 55))
        .withChild(label("m_OwnedLabel", 150, 20))
        .withChild(label("m_HintLabel", 400, 55))
        .withChild(label("m_HintNumLabel", 400, 20))
        .withChild(at(lw::Node("CCNode"), 250, 5).member(lw::kDocumentRoot, "m_StarPlaceholder"))
        .withChild(menu()
                       .withChild(menuItem("CCMenuItemImage", "m_AvatarMenuItem", "onCheckItem:", 40, 37))
                       .withChild(menuItem("CCMenuItemImage", "m_ZhaomuMenuItem", "onZhaomu:", 480, 37)));
}

// A player record as the server sends it: heroes, items (each worn by the hero of
// `wearer`, or by none when 0), the fight order and the combat power.
struct RecordHero {
    uint64_t uid;
    unsigned int model;
    // step is written as quality_level in the record.
    int level, quality, step;
};
struct RecordItem {
    uint64_t uid;
    unsigned int model;
    // 0 means the item is unworn: playerRecord then adds no link for it.
    uint64_t wearer;
};
inline std::string playerRecord(const std::vector<RecordHero>& heroes, const std::vector<RecordItem>& items,
                                const std::vector<uint64_t>& team, uint64_t force)
{
    Json::Value record(Json::objectValue);
    // Written as UInt64 so large uids and powers keep their full width in the JSON.
    record["force"] = Json::UInt64(force);
    Json::Value& characters = record["characters"] = Json::Value(Json::arrayValue);
    for (const RecordHero& h : heroes) {
        Json::Value entry;
        entry["uid"] = Json::UInt64(h.uid);
        entry["model_id"] = h.model;
        entry["level"] = h.level;
        entry["quality"] = h.quality;
        entry["quality_level"] = h.step;
        // Every hero gets 10 experience, the same value fillAccount gives through setExp.
        entry["experience"] = 10;
        characters.append(entry);
    }
    Json::Value& equipments = record["equipments"] = Json::Value(Json::arrayValue);
    // Wearing is a separate list of character and equipment uid pairs, only for items with a
    // wearer.
    Json::Value& links = record["equipments_map_characters"] = Json::Value(Json::arrayValue);
    for (const RecordItem& item : items) {
        Json::Value entry;
        entry["uid"] = Json::UInt64(item.uid);
        entry["model_id"] = item.model;
        entry["level"] = 1;
        equipments.append(entry);
        if (item.wearer) {
            Json::Value link;
            link["character_uid"] = Json::UInt64(item.wearer);
            link["equipment_uid"] = Json::UInt64(item.uid);
            links.append(link);
        }
    }
    // characters_sequence keeps the order of team, which is read as the fight order.
    Json::Value& sequence = record["characters_sequence"] = Json::Value(Json::arrayValue);
    for (uint64_t uid : team)
        sequence.append(Json::UInt64(uid));
    return record.toStyledString();
}

// What the tests see of the screens opened beside the hero screens.
struct OpenedScreens {
    std::vector<std::string> log;
    // Holds the callback the hero-picker double last received; it is empty until a picker opens,
    // and a test calls it to act as the player's choice.
    std::function<void(CharacterAttribute*)> pickHero;
    std::function<void(EquipAttribute*)> pickEquip;
    // Row counts the picker doubles return, 1 unless a test changes them.
    unsigned heroRows = 1, equipRows = 1;
};

class HeroTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        // The files must be written before loadTables and the loads below, which read them.
        writeHeroWorld();
        loadTables();
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        // ASSERT in SetUp returns at once, so a table that fails to parse stops the rest of setup.
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
        ASSERT_TRUE(tables->loadLevelUp("LevelUp.obj"));
        // The sheets go into the frame cache before any layout that names their frames is loaded.
        frames_()->addSpriteFramesWithFile("cards.plist");
        frames_()->addSpriteFramesWithFile("hero.plist");
        data()->m_GameConfig->m_ScriptConfig.m_ZhaomuNums = {{1, 10}, {2, 20}, {3, 30}};
        // Screens are installed before the account is filled and the main scene runs, so the home
        // menu opens them through the registered entries and the doubles.
        installScreens();
        fillAccount();
        answerHomeRequests();
        runMainScene();
    }

    void TearDown() override
    {
        // The doubles capture this fixture, so the shared links are reset before the fixture is
        // destroyed.
        HeroLinks::reset();
        FlowTest::TearDown();
    }

    static GameAchievement* account() { return data()->m_GameAchievement; }
    static CharacterAttribute* hero(uint64_t uid) { return account()->getHero(uid); }
    static std::vector<uint64_t> fightOrder()
    {
        std::vector<uint64_t> uids;
        // Uids in the account's fight order, slot 0 first.
        for (CharacterAttribute* fighter : account()->m_HeroFightOrder)
            uids.push_back(fighter->m_UID);
        return uids;
    }

    // The uids a fight-order upload listed, in order (empty without one).
    std::vector<uint64_t> uploadedOrder() const
    {
        Json::Value body;
        std::vector<uint64_t> uids;
        // Empty when no PUT characters/battle was sent or its body does not parse; after slot 0 is
        // dropped onto slot 2 the upload lists 1003, 1002, 1001.
        if (QuvJson::parse(lastRequest("PUT", "characters/battle").body, body))
            for (const Json::Value& uid : QuvJson::arrayMember(body, "characters"))
                uids.push_back(QuvJson::toUInt64(uid));
        return uids;
    }
    // A fight-order reply listing the heroes, each wearing nothing.
    static std::string fightReply(const std::vector<uint64_t>& uids, uint64_t force = 4321)
    {
        // fightReply({1001, 1002}) gives {"force": 4321, "characters": [{"uid": 1001,
        // "equipments": []}, {"uid": 1002, "equipments": []}]}.
        std::string text = "{\"force\": " + std::to_string(force) + ", \"characters\": [";
        for (size_t i = 0; i < uids.size(); ++i)
            text += (i ? ", " : "") + std::string("{\"uid\": ") + std::to_string(uids[i]) + ", \"equipments\": []}";
        return text + "]}";
    }

    // The player record fetched again through the flow, answered with the record.
    void reloadPlayer(const std::string& record)
    {
        // The reply is queued before the download starts, and deliverAll hands it over.
        reply("GET", "players", HttpReply::json(200, record));
        flow()->downloadGameAchievement();
        deliverAll();
    }

    // The hero screens' entries, and doubles for the screens they open beside them.
    void installScreens()
    {
        installHeroScreens(FlowScreens::shared());
        // Installed after the real entries, so the links the hero screens call reach the
        // recorders.
        installLinkDoubles();
    }

    OpenedScreens screens;

private:
    void installLinkDoubles()
    {
        HeroLinks& links = HeroLinks::shared();
        // Logs, for example, "pick hero to replace (shown empty)" when a hero is replaced and
        // empty rows are shown; a placeholder tap logs "pick hero (shown empty)".
        links.pickHero = [this](CharacterAttribute* replaced, bool showEmpty, std::function<void(CharacterAttribute*)> picked) {
            screens.log.push_back(std::string("pick hero") + (replaced ? " to replace" : "") +
                                  (showEmpty ? " (shown empty)" : ""));
            screens.pickHero = picked;
            return screens.heroRows;
        };
        links.describeHero = [this](CharacterAttribute* shown, bool dismantle, int) {
            // " (no dismantle)" is appended only when dismantling is off; the third argument is
            // ignored.
            screens.log.push_back("describe " + shown->m_Name + (dismantle ? "" : " (no dismantle)"));
        };
        links.upgradeHero = [this](CharacterAttribute* shown) { screens.log.push_back("upgrade " + shown->m_Name); };
        links.evolveHero = [this](CharacterAttribute* shown) { screens.log.push_back("evolve " + shown->m_Name); };
        links.showEquip = [this](EquipAttribute* item) { screens.log.push_back("equip card " + item->m_Name); };
        // Logs the equipment type as a number and keeps the callback; the hero argument is
        // ignored.
        links.pickEquip = [this](int type, std::function<void(EquipAttribute*)> picked, CharacterAttribute*) {
            screens.log.push_back("pick equip " + std::to_string(type));
            screens.pickEquip = picked;
            return screens.equipRows;
        };
    }

    void fillAccount()
    {
        const struct {
            uint64_t uid;
            unsigned int model;
            int level, quality, step;
        } heroes[] = {{kFirst, kWarden, 5, 3, 2},       {kSecond, kShade, 3, 2, 0}, {kThird, kBowyer, 7, 1, 0},
                      {kExpHero, kTome, 1, 2, 0}, {kPurpleHero, kSeer, 2, 4, 0}, {kSpare, kShade, 1, 2, 0}};
        // Every hero starts with 10 experience, whatever its level.
        for (const auto& h : heroes)
            data()->addHero(h.uid, h.model, h.level, h.quality, h.step)->setExp(10);
        // The three heroes are both appended as fighters and given as the fight order 1001, 1002,
        // 1003.
        for (uint64_t uid : {kFirst, kSecond, kThird})
            account()->appendFightHero(hero(uid));
        account()->setHeroFightOrder({kFirst, kSecond, kThird});
        const struct {
            uint64_t uid;
            unsigned int model;
        } items[] = {{kSword, kSwordModel}, {kCoat, kCoatModel}, {kRing, kRingModel}, {kSword2, kSwordModel}};
        for (const auto& item : items)
            data()->addEquip(item.uid, item.model, 1);
        for (uint64_t item : {kCoat, kRing}) {
            // Each worn item is put both into the hero's slot and into the account's item-to-hero
            // relation.
            hero(kFirst)->m_EquipSlot.addEquip(account()->getEquip(item));
            account()->setEquipHeroRelation(item, kFirst);
        }
        // The combat power that the panel shows before any fight-order reply replaces it.
        data()->setPlayerZhandouli(1234);
    }

    void writeHeroWorld()
    {
        using namespace datafixtures;
        const struct {
            unsigned int id;
            uint8_t quality, profession;
            const char* name;
        } models[] = {{kWarden, 3, 1, "Warden"}, {kShade, 2, 2, "Shade"}, {kBowyer, 1, 4, "Bowyer"},
                      {kTome, 2, 6, "Tome"}, {kSeer, 4, 3, "Seer"}};
        std::vector<std::string> records;
        for (const auto& m : models) {
            NpcBaseRecord record;
            record.id = m.id;
            record.name = m.name;
            record.quality = m.quality;
            record.profession = m.profession;
            // The texture is the model id, so only models 11 and 12, whose ready-pose sheets are
            // written below, have pictures.
            record.texture = m.id;
            record.dataModel = 1;
            records.push_back(record.bytes());
        }
        // Records are packed into a table with NpcBase::kSize per record.
        write("NpcBase.obj", objTable(records, NpcBase::kSize));
        std::vector<std::string> items;
        const struct {
            unsigned int id;
            int8_t type;
            const char* name;
        } equipment[] = {{kSwordModel, 1, "Sword"}, {kCoatModel, 2, "Coat"}, {kRingModel, 3, "Ring"}};
        for (const auto& e : equipment) {
            EquipBaseRecord record;
            record.id = e.id;
            record.type = e.type;
            record.name = e.name;
            record.value = 10;
            items.push_back(record.bytes());
        }
        write("EquipBase.obj", objTable(items, EquipBase::kSize));
        // Levels 1 to 6 need 100 experience each; level 7 has no row (the cap).
        std::vector<std::string> levels;
        // Each of levels 1 to 6 needs 100 experience.
        for (uint32_t level = 1; level <= 6; ++level)
            levels.push_back(levelUpRecord(level, 100));
        write("LevelUp.obj", objTable(levels, LevelUp::kSize));
        uitest::writeReadyPoseSheets(*m_Folders, {FrameArt("QUV_Character_11_Ready.png", 60, 60, uitest::kRed),
                                                  FrameArt("QUV_Character_12_Ready.png", 60, 60, uitest::kBlue)});
        writeSheet("cards.plist", uitest::cardFrames());
        // Both bar frames are 200 x 20, the size of the review panel's experience placeholder.
        writeSheet("hero.plist", {{"QUV_UI_Hero_Exp_Background.png", 200, 20, uitest::kGrey},
                                  {"QUV_UI_Hero_Exp.png", 200, 20, kExpFill},
                                  {"slot.png", 60, 60, kSlotFace}});
        write("QUV_UIControl_CardSmall.ccbi", layout(uitest::smallCardLayout()));
        write("QUV_UIControl_HeroTeam.ccbi", layout(heroTeamLayout()));
        // The card page's layout names the review and switch-team files below as its sub-files.
        write("QUV_UIControl_HeroCardInfo.ccbi", layout(heroCardInfoLayout()));
        write("QUV_UIControl_HeroCardReview.ccbi", layout(heroCardReviewLayout()));
        write("QUV_UIControl_HeroSwitchTeam.ccbi", layout(heroSwitchTeamLayout()));
        write("QUV_UIControl_NPCAssetsTable.ccbi", layout(npcAssetsTableLayout()));
        write("QUV_UIControl_NPCInfo.ccbi", layout(npcInfoLayout()));
        write("QUV_UIControl_NPCSoulInfo.ccbi", layout(npcSoulInfoLayout()));
        // One sprite showing slot.png serves as the hero placeholder and all three equipment
        // placeholders, so each of them reads as kSlotFace.
        const auto slotFace = at(lw::Node("CCSprite"), 0, 0).with(lw::spriteFrame("displayFrame", "hero.plist", "slot.png"));
        for (const char* face : {"QUV_Sprite_HeroPlaceholder.ccbi", "QUV_Sprite_EquipPlaceholder_Weapon.ccbi",
                                 "QUV_Sprite_EquipPlaceholder_Armor.ccbi", "QUV_Sprite_EquipPlaceholder_Decoration.ccbi"})
            write(face, layout(slotFace));
    }
};

// The home menu entered, and the card page opened from its fight-team panel.
class CardPageTestBase : public HeroTest {
protected:
    void SetUp() override
    {
        HeroTest::SetUp();
        home = openHome();
        ASSERT_NE(home, nullptr);
    }

    // The page of the fight team's hero at the slot, opened from the fight-team panel.
    HeroCardInfoControl* openPage(int slot)
    {
        HeroTeamControl* team = panelOnHome<HeroTeamControl>();
        // The check handler is called directly on the slot item, with no touch, and settle lets
        // the page open.
        team->onHeroItemCheck(team->slotItem(slot));
        settle();
        HeroCardInfoControl* page = panelOnHome<HeroCardInfoControl>();
        // review stays null when no page opened, and text() must not be called then.
        review = page ? page->getCardReview() : nullptr;
        return page;
    }
    void tapAt(const cc::CCPoint& point) { tap(point.x, point.y); }
    // Reads a label of the review panel by its member name.
    std::string text(const char* member) const { return review->label(member)->getString(); }

    MainMenu* home = nullptr;
    HeroCardReviewControl* review = nullptr;
};

} // namespace herotest
