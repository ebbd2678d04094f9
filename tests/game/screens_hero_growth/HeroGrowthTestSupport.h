/*
 * Builds the fixture every hero growth screen test starts from. Before the scene runs, it writes
 * data tables, sprite sheets, effect animations and screen layouts into the test's folders, then
 * loads them and registers the sheets. Layout helpers compose lw::Node trees whose member names
 * and selectors bind to the screen classes' outlets and handlers, and writeGrowthLayouts writes
 * each tree under the .ccbi name its screen loads. HeroGrowthTest::SetUp fixes the order: write,
 * load, register frames, answer home requests, run the main scene, then mark the guide done. Its
 * helpers add heroes, read label text, press items, sample drawn pixels and find screens under the
 * main scene.
 */
#pragma once

// The hero growth screens' world: the flow's test world (loopback server, home requests
// answered), the card widgets' sheet and layouts, a sheet of plain-coloured frames drawn
// here ("growth.plist"), hero, equipment, curve and level tables of our own, a skill
// script, and the growth screens' layouts written with the layout writer.

#include <string>
#include <vector>

#include "../flow/FlowTestSupport.h"
#include "../ui/CardFixtures.h"
#include "Data/CharacterAttribute.h"
#include "Flow/GuideModel.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Player/GameAchievement.h"
#include "Player/GameDataManager.h"

namespace growthtest {

using namespace flowtest;
using uitest::kPurple;
using uitest::kYellow;

// Flat colours not used by the other frames, so a sampled pixel shows which frame was drawn there.
const Pixel kDarkGrey{64, 64, 64, 255};
const Pixel kIcon{0, 200, 200, 255};
const Pixel kPlaceholder{200, 100, 0, 255};

// Models: 100 a blue warrior with both skills and one exclusive item (texture 5, a ready
// pose); 101 a purple experience hero; 102 a white hero with no special skill and no
// exclusive item; 103 a green hero whose special skill has no icon frame, with three
// exclusive items.
const unsigned int kWarrior = 100, kExpHero = 101, kPlain = 102, kTriple = 103;
// Equipment ids, used as the models' exclusive items and written to EquipBase.obj below.
const unsigned int kSword = 501, kArmour = 502, kJade = 503;

// Each frame is a name the screens look up, its width and height, and one flat colour; e.g. the
// experience bar is 120 x 12 in blue over a dark grey background of the same size.
inline std::vector<FrameArt> growthFrames()
{
    return {{"QUV_UI_Hero_Exp_Background.png", 120, 12, kDarkGrey},
            {"QUV_UI_Hero_Exp.png", 120, 12, kBlue},
            {"QUV_Skill_Icon2.png", 40, 40, kIcon},
            {"icon.png", 40, 40, kRed},
            {"panel.png", 300, 200, kDarkGrey},
            {"slot.png", 80, 100, kPlaceholder},
            {"button.png", 80, 40, kGreen},
            {"QUV_UI_Hero_List_Profession_Zhan.png", 16, 16, kRed},
            {"QUV_UI_Hero_List_Profession_Ci.png", 16, 16, kGreen},
            {"red.png", 40, 40, kRed}};
}

// A sprite showing one frame of growth.plist at (x, y).
inline lw::Node piece(const char* frame, float x, float y)
{
    return at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", "growth.plist", frame));
}

// The class name picks the class built for the node, and the size gives it a content size.
inline lw::Node area(const char* className, float x, float y, float width, float height)
{
    return at(lw::Node(className), x, y).with(lw::size("contentSize", width, height));
}

// Nests another layout file; a null member leaves the nested layout unbound to any outlet, as the
// returned cards' small cards are.
inline lw::Node embedded(const char* file, const char* member, float x, float y)
{
    lw::Node node = at(lw::Node("CCBFile"), x, y).with(lw::ccbFile("ccbFile", file));
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

// A button drawn with button.png. The selector, when given, is sent to the document root on
// activation; the member, when given, binds the item to that outlet.
inline lw::Node item(const char* member, const char* selector, float x, float y)
{
    lw::Node node = at(lw::Node("CCMenuItemImage"), x, y)
                        .with(lw::spriteFrame("normalSpriteFrame", "growth.plist", "button.png"));
    if (selector)
        node.with(lw::block("block", selector, lw::kDocumentRoot));
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

// A label showing the text until the screen changes it.
inline lw::Node caption(float x, float y, const char* initial)
{
    return at(lw::Node("CCLabelTTF"), x, y)
        .with(lw::fontTTF("fontName", "Helvetica"))
        .with(lw::floatScale("fontSize", 20))
        .with(lw::text("string", initial));
}

// A full-screen 640 x 960 menu bound to the named outlet.
inline lw::Node blankMenu(const char* member) { return area("CCMenu", 0, 0, 640, 960).member(lw::kDocumentRoot, member); }

// 300 x 200 from its lower left: captions, name and step badge at the top, the numbers
// down the left with their previews beside them, the bar's 120 x 12 place at (90, 0).
inline lw::Node basicInfoLayout()
{
    // The step badge: a node whose label child has tag 1 and starts empty. Tests read it with
    // getChildByTag(1).
    lw::Node step = at(lw::Node("CCNode"), 270, 190).member(lw::kDocumentRoot, "m_QualityLevel");
    step.withChild(at(lw::Node("CCLabelTTF"), 0, 0)
                       .with(lw::fontTTF("fontName", "Helvetica"))
                       .with(lw::floatScale("fontSize", 16))
                       .with(lw::text("string", ""))
                       .with(lw::integer("tag", 1)));
    return area("HeroBasicInfoPanel", 0, 0, 300, 200)
        .withChild(piece("panel.png", 150, 100).member(lw::kDocumentRoot, "m_Background"))
        .withChild(at(lw::Node("CCNode"), 0, 0).member(lw::kDocumentRoot, "m_TitleHeadersNode"))
        .withChild(label("m_NameLabel", 150, 185))
        .withChild(step)
        .withChild(label("m_LevelLabel", 60, 150))
        .withChild(label("m_LevelPreviewLabel", 60, 150))
        .withChild(label("m_HPLabel", 60, 120))
        .withChild(label("m_HPPreviewLabel", 160, 120))
        .withChild(label("m_AttackLabel", 60, 90))
        .withChild(label("m_AttackPreviewLabel", 160, 90))
        .withChild(label("m_DefenceLabel", 60, 60))
        .withChild(label("m_DefencePreviewLabel", 160, 60))
        .withChild(label("m_EXPLabel", 150, 30))
        .withChild(area("CCNode", 90, 0, 120, 12).member(lw::kDocumentRoot, "m_ExpSliderPlaceholder"));
}

// Over the whole screen: the card at (120, 760), the panel from (300, 640), the special
// skill's icon at (60, 460), the exclusive labels along y = 300, dismantle at (200, 100),
// close at (600, 900).
inline lw::Node descriptionLayout()
{
    // The close menu also holds an unbound item that sends onEquipMenuItem:.
    return area("HeroDescriptionControl", 0, 0, 640, 960)
        .withChild(blankMenu("m_BlankMenu"))
        .withChild(embedded("QUV_UIControl_CardLarge.ccbi", "m_CardAvatar", 60, 680))
        .withChild(embedded("QUV_UIControl_HeroBasicInfo.ccbi", "m_BasicInfoPanel", 300, 640))
        .withChild(label("m_NormalSkillDescriptionLabel", 320, 520))
        .withChild(piece("icon.png", 60, 460).member(lw::kDocumentRoot, "m_SpecialSkillIcon"))
        .withChild(label("m_SpecialSkillNameLabel", 200, 460))
        .withChild(label("m_SpecialSkillDescriptionLabel", 400, 460))
        .withChild(label("m_HeroDescriptionLabel", 320, 380))
        .withChild(label("m_ExclusiveLabel1", 120, 300))
        .withChild(label("m_ExclusiveLabel2", 320, 300))
        .withChild(label("m_ExclusiveLabel3", 520, 300))
        .withChild(menu().member(lw::kDocumentRoot, "m_XiejiaMenu").withChild(item("m_XiejiaMenuItem", "onXiejia:", 200, 100)))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_CloseMenu")
                       .withChild(item("m_CloseMenuItem", "onClose:", 600, 900))
                       .withChild(item(nullptr, "onEquipMenuItem:", 500, 900)));
}

// A returned hero: its small card (tag 1), name (tag 2) and count (tag 3).
inline lw::Node returnedCard(const char* member, float x)
{
    // All returned cards sit at y 600; the tags let the screen find each child without an outlet.
    return at(lw::Node("CCNode"), x, 600)
        .member(lw::kDocumentRoot, member)
        .withChild(embedded("QUV_UIControl_CardSmall.ccbi", nullptr, 0, 0).with(lw::integer("tag", 1)))
        .withChild(caption(0, -30, "name").with(lw::integer("tag", 2)))
        .withChild(caption(0, -60, "count").with(lw::integer("tag", 3)));
}

// Three returned cards at x 100, 300, 500; confirm at (320, 200), close at (600, 900).
inline lw::Node xiejiaLayout()
{
    return area("HeroXiejiaControl", 0, 0, 640, 960)
        .withChild(blankMenu("m_BlankMenu"))
        .withChild(returnedCard("m_CardNodeA", 100))
        .withChild(returnedCard("m_CardNodeB", 300))
        .withChild(returnedCard("m_CardNodeC", 500))
        .withChild(label("m_JJDLabel", 320, 400))
        .withChild(label("m_OwnedYuanbaoLabel", 200, 300))
        .withChild(label("m_CostYuanbaoLabel", 440, 300))
        .withChild(menu()
                       .withChild(item("m_ConfirmMenuItem", "onConfirm:", 320, 200))
                       .withChild(item(nullptr, "onClose:", 600, 900)));
}

// The list 280 x 450 from (180, 250) inside the 320 x 520 panel from (160, 220).
inline lw::Node replaceTableLayout()
{
    return area("HeroReplaceTableControl", 0, 0, 640, 960)
        .withChild(blankMenu("m_BlankMenu"))
        .withChild(area("CCMenu", 160, 220, 320, 520).member(lw::kDocumentRoot, "m_PlaceholderMenu"))
        .withChild(area("CCNode", 180, 250, 280, 450).member(lw::kDocumentRoot, "m_TableContainer"));
}

// A row 280 x 75: the card (half size) at its left, labels, the pick button at (240, 37).
inline lw::Node replaceCellLayout()
{
    // The small card is scaled to 0.7 to fit the 75-high row.
    return area("HeroReplaceCell", 0, 0, 280, 75)
        .withChild(embedded("QUV_UIControl_CardSmall.ccbi", "m_CardAvatar", 0, 0).with(lw::floatXY("scale", 0.7f, 0.7f)))
        .withChild(piece("icon.png", 80, 60).member(lw::kDocumentRoot, "m_TypeIcon"))
        .withChild(label("m_NameLabel", 120, 60))
        .withChild(label("m_HealthValueLabel", 100, 20))
        .withChild(label("m_AttackValueLabel", 140, 20))
        .withChild(label("m_DefenceValueLabel", 180, 20))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(item("m_ReplaceMenuItem", "onReplace:", 240, 37))
                       .withChild(item(nullptr, "onCheckItem:", 28, 37)));
}

// Four material slots tagged 0 to 3 along y = 300 (x 100, 230, 360, 490), the one-key
// button at (200, 150), upgrade at (440, 150), close at (600, 900).
inline lw::Node upgradeLayout()
{
    // Slot x = 100 + 130 × tag: tag 0 at 100, tag 3 at 490. The tag tells onCardMenuItem: which
    // slot was tapped.
    lw::Node slots = menu().member(lw::kDocumentRoot, "m_Menu");
    for (int tag = 0; tag < 4; ++tag)
        slots.withChild(item(nullptr, "onCardMenuItem:", 100.0f + 130 * tag, 300).with(lw::integer("tag", tag)));
    return area("HeroUpgradeControl", 0, 0, 640, 960)
        .withChild(blankMenu("m_BlankMenu"))
        .withChild(embedded("QUV_UIControl_CardLarge.ccbi", "m_CardAvatar", 60, 680))
        .withChild(embedded("QUV_UIControl_HeroBasicInfo.ccbi", "m_BasicInfoPanel", 300, 640))
        .withChild(slots)
        .withChild(label("m_TongqianOwnedLabel", 100, 500))
        .withChild(label("m_TongqianWillCostLabel", 250, 500))
        .withChild(label("m_EXPWillGetLabel", 400, 500))
        .withChild(label("m_EXPFullNeedLabel", 550, 500))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_OptMenu")
                       .withChild(item("m_FilterCardMenuItem", "onFilter:", 200, 150))
                       .withChild(item("m_UpgradeMenuItem", "onUpgrade:", 440, 150)))
        .withChild(menu().member(lw::kDocumentRoot, "m_CloseMenu").withChild(item(nullptr, "onClose:", 600, 900)));
}

// The list 300 x 450 from (170, 250).
inline lw::Node consumeTableLayout()
{
    return area("HeroConsumeTableControl", 0, 0, 640, 960)
        .withChild(area("CCNode", 170, 250, 300, 450).member(lw::kDocumentRoot, "m_TableContainer"));
}

inline lw::Node consumeCellLayout()
{
    return area("HeroConsumeCell", 0, 0, 295, 75)
        .withChild(embedded("QUV_UIControl_CardSmall.ccbi", "m_CardAvatar", 0, 0).with(lw::floatXY("scale", 0.7f, 0.7f)))
        .withChild(label("m_NameLabel", 120, 60))
        .withChild(label("m_HealthValueLabel", 100, 20))
        .withChild(label("m_AttackValueLabel", 140, 20))
        .withChild(label("m_DefenceValueLabel", 180, 20))
        .withChild(menu().member(lw::kDocumentRoot, "m_Menu").withChild(item("m_ConsumeMenuItem", "onConsume:", 250, 37)))
        .withChild(menu().member(lw::kDocumentRoot, "m_AvatarMenu").withChild(item(nullptr, "onCheckItem:", 28, 37)));
}

// The hero now at the left and after at the right; the pill group from (160, 300), the
// card group from (450, 300); evolve at (320, 150), close at (600, 900); the animation
// node's card sprite at (120, 760).
inline lw::Node evolveLayout()
{
    // The consume card sits at (-40, 20) from its group at (450, 300). The animation node's
    // sprites start as red frames until the effects replace them.
    return area("HeroEvolveControl", 0, 0, 640, 960)
        .withChild(blankMenu("m_BlankMenu"))
        .withChild(embedded("QUV_UIControl_CardLarge.ccbi", "m_CardAvatarBeforeEvolve", 60, 680))
        .withChild(embedded("QUV_UIControl_CardLarge.ccbi", "m_CardAvatarAfterEvolve", 400, 680))
        .withChild(embedded("QUV_UIControl_HeroBasicInfo.ccbi", "m_BasicInfoPanelBeforeEvolve", 10, 400))
        .withChild(embedded("QUV_UIControl_HeroBasicInfo.ccbi", "m_BasicInfoPanelAfterEvolve", 330, 400))
        .withChild(at(lw::Node("CCNode"), 160, 300)
                       .member(lw::kDocumentRoot, "m_ConsumeJJDNode")
                       .withChild(label("m_ConsumeJJDHaveLabel", 0, 0))
                       .withChild(label("m_ConsumeJJDNeedLabel", 40, 0)))
        .withChild(at(lw::Node("CCNode"), 450, 300)
                       .member(lw::kDocumentRoot, "m_ConsumeCardNode")
                       .withChild(embedded("QUV_UIControl_CardSmall.ccbi", "m_ConsumeCard", -40, 20))
                       .withChild(label("m_ConsumeCardHaveLabel", 0, 0))
                       .withChild(label("m_ConsumeCardNeedLabel", 40, 0)))
        .withChild(label("m_OwnedTongqianLabel", 200, 220))
        .withChild(label("m_CosumeTongqianLabel", 440, 220))
        .withChild(menu()
                       .withChild(item("m_EvolveMenuItem", "onEvolve:", 320, 150))
                       .withChild(item(nullptr, "onClose:", 600, 900)))
        .withChild(at(lw::Node("CCNode"), 0, 0)
                       .member(lw::kDocumentRoot, "m_AnimationNode")
                       .withChild(piece("red.png", 120, 760).member(lw::kDocumentRoot, "m_CardAnimationSprite"))
                       .withChild(piece("red.png", 360, 520).member(lw::kDocumentRoot, "m_AttributeAnimationSprite1"))
                       .withChild(piece("red.png", 360, 490).member(lw::kDocumentRoot, "m_AttributeAnimationSprite2"))
                       .withChild(piece("red.png", 360, 460).member(lw::kDocumentRoot, "m_AttributeAnimationSprite3")));
}

// Effect sheets of their own (as the game's are) and the animations over them.
inline void writeEffects(const testsupport::TempFolders& folders)
{
    // Each animation is a name, its frames in order and a delay per frame; e.g.
    // QUV_Character_Evolve shows the yellow ev1 then the white ev2, 0.1 s each.
    writeSheet(folders, "QUV_Texture_Effect_Upgrade.plist",
               {{"up1.png", 20, 20, kYellow}, {"up2.png", 20, 20, kWhite}, {"QUV_Hero_Upgrade_Card_Fly_1.png", 20, 100, kYellow}},
               true);
    folders.writeResource("HeroUpgradeAnimations.plist",
                          uitest::animationList({{"QUV_Hero_Upgrade_Begin", {"up1.png", "up2.png"}, 0.1},
                                                 {"QUV_Hero_Upgrade_Card_Fly", {"QUV_Hero_Upgrade_Card_Fly_1.png"}, 0.2},
                                                 {"QUV_Hero_Upgrade_End", {"up2.png", "up1.png"}, 0.1}}));
    writeSheet(folders, "QUV_Texture_Effect_Evolve.plist", {{"ev1.png", 20, 20, kYellow}, {"ev2.png", 20, 20, kWhite}},
               true);
    folders.writeResource("HeroEvolveAnimation.plist",
                          uitest::animationList({{"QUV_Character_Evolve", {"ev1.png", "ev2.png"}, 0.1},
                                                 {"QUV_Effect_Attribute_Add", {"ev2.png"}, 0.1}}));
}

inline void writeGrowthLayouts(const testsupport::TempFolders& folders)
{
    // growth.plist and cards.plist must exist before SetUp registers them, and every layout below
    // refers to frames in them.
    writeSheet(folders, "growth.plist", growthFrames());
    writeSheet(folders, "cards.plist", uitest::cardFrames());
    // Only sheet 1 holds a real ready pose: QUV_Character_5_Ready.png, 200 x 100 red, matching
    // kWarrior's texture 5. Sheets 2 to 4 each hold one frame named other2 to other4.
    for (int n = 1; n <= 4; ++n) {
        const FrameArt ready =
            n == 1 ? FrameArt("QUV_Character_5_Ready.png", 200, 100, kRed) : FrameArt("other" + std::to_string(n));
        writeSheet(folders, "QUV_Texture_Character_Ready_" + std::to_string(n) + ".plist", {ready}, true);
    }
    folders.writeResource("QUV_UIControl_CardSmall.ccbi", layout(uitest::smallCardLayout()));
    folders.writeResource("QUV_UIControl_CardLarge.ccbi", layout(uitest::largeCardLayout()));
    folders.writeResource("QUV_UIControl_HeroBasicInfo.ccbi", layout(basicInfoLayout()));
    folders.writeResource("QUV_UIControl_HeroDescription.ccbi", layout(descriptionLayout()));
    folders.writeResource("QUV_UIControl_HeroXiejia.ccbi", layout(xiejiaLayout()));
    folders.writeResource("QUV_UIControl_HeroReplaceTable.ccbi", layout(replaceTableLayout()));
    folders.writeResource("QUV_UIControl_HeroReplaceCell.ccbi", layout(replaceCellLayout()));
    folders.writeResource("QUV_UIControl_HeroUpgrade.ccbi", layout(upgradeLayout()));
    folders.writeResource("QUV_UIControl_HeroConsumeTable.ccbi", layout(consumeTableLayout()));
    folders.writeResource("QUV_UIControl_HeroConsumeCell.ccbi", layout(consumeCellLayout()));
    folders.writeResource("QUV_UIControl_HeroEvolve.ccbi", layout(evolveLayout()));
    writeEffects(folders);
    // Every button face layout is the same button.png sprite, so faces differ only by file name.
    for (const char* face : {"QUV_Sprite_ButtonXiejia.ccbi", "QUV_Sprite_NormalButtonShangzheng.ccbi",
                             "QUV_Sprite_NormalButtonConfirm.ccbi", "QUV_Sprite_NormalButtonXuanZe.ccbi",
                             "QUV_Sprite_FilterCardButton.ccbi", "QUV_Sprite_HeroUpgradeButton.ccbi",
                             "QUV_Sprite_HeroEvolveButton.ccbi"})
        folders.writeResource(face, layout(piece("button.png", 0, 0)));
    folders.writeResource("QUV_Sprite_HeroPlaceholder.ccbi", layout(piece("slot.png", 0, 0)));
}

// Level n needs 100 n experience up to level 5, the cap, which needs none.
inline void writeGrowthTables(const testsupport::TempFolders& folders)
{
    using namespace datafixtures;
    // Each row gives a model's id, name, quality, profession, two skill ids, texture and three
    // exclusive item ids, 0 meaning none.
    const struct {
        unsigned int id;
        const char* name;
        uint8_t quality, profession;
        uint32_t skill, secondSkill, texture, weapon, armour, ornament;
    } models[] = {{kWarrior, "甲", 3, 1, 1, 2, 5, kSword, 0, 0},
                  {kExpHero, "乙", 4, 6, 0, 0, 6, 0, 0, 0},
                  {kPlain, "丙", 1, 2, 1, 0, 7, 0, 0, 0},
                  {kTriple, "丁", 2, 2, 0, 3, 8, kSword, kArmour, kJade}};
    std::vector<std::string> heroes;
    for (const auto& m : models) {
        NpcBaseRecord record;
        record.id = m.id;
        record.name = m.name;
        record.quality = m.quality;
        record.profession = m.profession;
        record.skill = m.skill;
        record.secondSkill = m.secondSkill;
        record.texture = m.texture;
        record.description = std::string("About ") + m.name;
        // All four models share data model 1, the one DataModel record written below.
        record.dataModel = 1;
        record.weapon = m.weapon;
        record.armour = m.armour;
        record.ornament = m.ornament;
        // Records are serialized to bytes and packed by objTable at the table's fixed record size.
        heroes.push_back(record.bytes());
    }
    folders.writeResource("NpcBase.obj", objTable(heroes, NpcBase::kSize));
    std::vector<std::string> items;
    const struct {
        unsigned int id;
        const char* name;
        int8_t type, quality;
    } equipment[] = {{kSword, "剑", 1, 2}, {kArmour, "甲胄", 2, 3}, {kJade, "玉佩", 3, 4}};
    for (const auto& e : equipment) {
        EquipBaseRecord record;
        record.id = e.id;
        record.name = e.name;
        record.type = e.type;
        record.quality = e.quality;
        items.push_back(record.bytes());
    }
    folders.writeResource("EquipBase.obj", objTable(items, EquipBase::kSize));
    // Health 100 + 10 a level, attack 20 + 5, defence 10 + 2.
    folders.writeResource("DataModel.obj", objTable({dataModelRecord(1, 100, 20, 10, 1000, 500, 200)}, DataModel::kSize));
    std::vector<std::string> levels;
    // Records for levels 1 to 4 only, needing 100 to 400; no record is written for level 5.
    for (uint32_t level = 1; level <= 4; ++level)
        levels.push_back(levelUpRecord(level, 100 * level));
    folders.writeResource("Levelup.obj", objTable(levels, LevelUp::kSize));
    // Skill ids match the models' skill fields: kWarrior uses 1 and 2, kPlain only 1, kTriple's
    // second skill is 3.
    folders.writeResource("skill.lua", R"(Skill_Table = {
  [1] = {skill_name = "重击", skill_des = "Strike", icon_pic = 1},
  [2] = {skill_name = "风雷", skill_des = "A storm", icon_pic = 2},
  [3] = {skill_name = "泥弹", skill_des = "Mud", icon_pic = 9}})");
}

// The previews a growth screen asks for when it opens over a hero of the model at the
// level (the full upgrade, the evolution, the dismantling), as the server answers them.
struct CannedReply {
    // The request path, relative to the server root, without the method.
    std::string path;
    std::string body;
};
// Three previews keyed by the hero's uid. The evolution preview fills in the model and level, and
// its pills (6 of 5) and cards (1 of 1) meet the needs.
inline std::vector<CannedReply> growthPreviews(uint64_t uid, unsigned int model, int level)
{
    const std::string hero = "characters/" + std::to_string(uid);
    return {{hero + "/level/full/preview", R"({"exp": {"full": 1000}})"},
            {hero + "/rating/preview",
             QuvUtils::format(R"({"price": {"amount": 100}, "stuffs": {"pills": {"holding": 6, "require": 5},
                                  "characters": {"holding": 1, "require": 1}}, "character": {"model": %u,
                                  "level": %d, "exp": 100, "rating": 2, "attack": 99, "defense": 50, "life": 700}})",
                              model, level)},
            {hero + "/recover/preview", R"({"price": {"amount": 30}, "stuffs": {"pills": 4, "characters": []}})"}};
}

class HeroGrowthTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        writeGrowthTables(*m_Folders);
        writeGrowthLayouts(*m_Folders);
        // Besides what loadTables loads, the equipment and level tables are loaded here and must
        // succeed, or the test stops.
        loadTables();
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
        ASSERT_TRUE(tables->loadLevelUp("Levelup.obj"));
        // Frames are registered after the sheets are written and before any screen's layout looks
        // them up.
        frames_()->addSpriteFramesWithFile("growth.plist");
        frames_()->addSpriteFramesWithFile("cards.plist");
        // The home replies are queued before the main scene runs, so the requests it sends find
        // answers.
        answerHomeRequests();
        runMainScene();
        GuideModel* guide = GuideModel::sharedModel();
        // Puts the guide past its steps and marks it finished, and gives the player level 30.
        guide->m_Step = 19999;
        guide->m_MainFinished = true;
        account()->m_PlayerLevel = 30;
    }

    static GameAchievement* account() { return data()->m_GameAchievement; }

    // An owned hero of the model at its base quality.
    static CharacterAttribute* addHero(uint64_t uid, unsigned int model, int level = 1, int qualityLevel = 0,
                                       unsigned int exp = 0)
    {
        // Quality comes from the model's default; qualityLevel is the step within it. Experience
        // is set only if the hero was added, and null is returned otherwise.
        CharacterAttribute* hero = data()->addHero(
            uid, model, level, ResourceManage::sharedResourceMange()->getDefaultNPCQuality(model), qualityLevel);
        if (hero)
            hero->setExp(exp);
        return hero;
    }

    static std::string textOf(cc::CCNode* node)
    {
        cc::CCLabelTTF* label = dynamic_cast<cc::CCLabelTTF*>(node);
        return label ? label->getString() : "<none>";
    }

    // Presses a menu item as a tap would.
    static void press(cc::CCMenuItem* item)
    {
        // A fatal assertion here returns only from press; the calling test goes on.
        ASSERT_NE(item, nullptr);
        // Runs the item's handler directly, with no touch or hit test.
        item->activate();
    }

    // The colour at a point after drawing the whole main scene.
    Pixel drawnAt(int x, int y)
    {
        // Draws the whole main scene first, so the pixel shows whatever ends up on top at (x, y).
        render(SceneManager::sharedManager()->getMainScene());
        return readPixel(x, y);
    }

    // The node of the class anywhere under the main scene, or null.
    template <class T>
    static T* findUnder(cc::CCNode* node)
    {
        // Depth-first and pre-order: the node itself is checked before its children, and the first
        // match found is returned.
        if (!node)
            return nullptr;
        if (T* found = dynamic_cast<T*>(node))
            return found;
        cc::CCArray* children = node->getChildren();
        // A node with no children array is treated as a leaf.
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* found = findUnder<T>(static_cast<cc::CCNode*>(children->objectAtIndex(i))))
                return found;
        return nullptr;
    }
    template <class T>
    static T* onScreen()
    {
        return findUnder<T>(SceneManager::sharedManager()->getMainScene());
    }
};

} // namespace growthtest
