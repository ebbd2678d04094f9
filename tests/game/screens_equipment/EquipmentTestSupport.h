/*
 * Builds the equipment screens' test world in files and then loads it. The layout helpers return
 * lw::Node trees that writeEquipmentWorld writes as .ccbi files under the names the screens load.
 * Those trees place sprites from the sheet that equipFrames describes, and bind labels, menus and
 * areas to the screens' members by name. EquipmentTest::SetUp writes those files before it loads
 * the tables and scripts, because loading reads them. The fixture's helpers then add owned heroes
 * and items, and read back labels, request bodies, request counts and drawn pixels.
 */
#pragma once

// Shared by the equipment screens' tests: the flow's world with the loopback server as the
// game server, heroes and equipment models of our own, an account holding items and pieces,
// and the screens' layouts written with the layout writer over a sheet drawn here
// ("equip.plist"); the large equipment card is a sub-file the popups embed.

#include <string>
#include <vector>

#include "../flow/FlowTestSupport.h"
#include "../ui/CardFixtures.h"
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Flow/MainMenu.h"
#include "Screens/Equipment/EquipmentScreens.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCAnimationCache.h"

namespace equiptest {

using namespace flowtest;
using uitest::FrameArt;
using uitest::Pixel;

// Heroes: 11 (green), 12 (blue), 13 (purple), each taking the purple sword as exclusive.
const unsigned int kHeroA = 11, kHeroB = 12, kHeroC = 13;
// Equipment: a purple sword exclusive to the three heroes, a green armour, a blue charm,
// a white dagger, a purple helm and an odd item of type 5 and quality 7.
const unsigned int kSword = 601, kArmour = 602, kCharm = 603, kDagger = 604, kHelm = 605, kOdd = 606;

// Fill colours for frames in equipFrames: the sword and armour pictures, the green and yellow card
// frames, and the chosen and plain row frames. A pixel read back with drawnAt can be compared
// against these.
const Pixel kSwordColour{200, 40, 200, 255};
const Pixel kArmourColour{40, 200, 200, 255};
const Pixel kGreenFrame{0, 160, 0, 255};
const Pixel kYellowFrame{230, 230, 0, 255};
const Pixel kSelectedRow{250, 140, 0, 255};
const Pixel kPlainRow{70, 70, 70, 255};

// Each entry gives a frame name, its width and height in points, and the colour it is filled with.
// writeSheet draws these into equip.plist. The item pictures carry the model ids (601 to 606), so
// kSword's picture is QUV_Equip_601.png. The two row frames are 280 x 74, the size of the list
// rows laid out below.
inline std::vector<FrameArt> equipFrames()
{
    return {{"QUV_Equip_601.png", 60, 60, kSwordColour},
            {"QUV_Equip_602.png", 60, 60, kArmourColour},
            {"QUV_Equip_603.png", 60, 60, uitest::kYellow},
            {"QUV_Equip_604.png", 60, 60, uitest::kWhite},
            {"QUV_Equip_605.png", 60, 60, uitest::kPurple},
            {"QUV_Equip_606.png", 60, 60, uitest::kGrey},
            {"QUV_Card_Green.png", 120, 160, kGreenFrame},
            {"QUV_Card_Yellow.png", 120, 160, kYellowFrame},
            {"QUV_UI_Hero_Upgrade_Star.png", 12, 12, uitest::kYellow},
            {"QUV_UI_List_Icon_Attack.png", 16, 16, uitest::kRed},
            {"QUV_UI_List_Icon_Defence.png", 16, 16, uitest::kBlue},
            {"QUV_UI_List_Icon_Life.png", 16, 16, uitest::kGreen},
            {"QUV_UI_List_ContentFrame.png", 280, 74, kPlainRow},
            {"QUV_UI_List_ContentFrame_Choose.png", 280, 74, kSelectedRow},
            {"QUV_UI_Tab_Grey.png", 100, 40, uitest::kGrey},
            {"QUV_UI_List_Title_Equip.png", 80, 30, uitest::kWhite},
            {"QUV_UI_List_Title_Equip_Fragment.png", 80, 30, uitest::kWhite},
            {"QUV_UI_Equip_Fragment1.png", 16, 16, uitest::kRed},
            {"QUV_UI_Hero_Soul_Background_White.png", 80, 100, uitest::kWhite},
            {"face.png", 60, 30, uitest::kGreen},
            {"mark.png", 40, 6, uitest::kRed},
            {"title.png", 300, 40, uitest::kGrey},
            {"levelup1.png", 30, 30, uitest::kYellow},
            {"levelup2.png", 30, 30, uitest::kWhite},
            {"hecheng1.png", 30, 30, uitest::kYellow},
            {"hecheng2.png", 30, 30, uitest::kWhite},
            {"light.png", 100, 100, uitest::kWhite},
            {"backdrop.png", 64, 64, uitest::kGrey}};
}

// A sprite at (x, y) showing the named frame of equip.plist. It is used for item pictures, icons,
// marks and effect sprites.
inline lw::Node equipSprite(const char* frame, float x, float y)
{
    return at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", "equip.plist", frame));
}

// A label showing `initial` until the screen changes it; bound when a member is named.
inline lw::Node text(const char* member, float x, float y, const char* initial = "", float size = 20)
{
    // A Helvetica label whose font size goes through lw::floatScale, so the size given is scaled
    // the same way as the other layout values.
    lw::Node node = at(lw::Node("CCLabelTTF"), x, y)
                        .with(lw::fontTTF("fontName", "Helvetica"))
                        .with(lw::floatScale("fontSize", size))
                        .with(lw::text("string", initial));
    // Without a member the label stays unbound. valueGroup and the sub-tab node pass nullptr and
    // are read by tag instead.
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

// A node of any class with its size set, bound to the member when one is named. The popups use it
// for full-screen CCMenu areas and for the containers their tables are put into.
inline lw::Node area(const char* className, const char* member, float x, float y, float width, float height)
{
    lw::Node node = flowtest::sized(at(lw::Node(className), x, y), width, height);
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

// Every button is a CCMenuItemImage calling the selector. With a null member it still calls the
// selector but is not bound, so tests reach it only by tapping its position.
inline lw::Node button(const char* member, const char* selector, float x, float y)
{
    return menuItem("CCMenuItemImage", member, selector, x, y);
}

// Embeds another layout file through a CCBFile node and binds it to the member. The popups embed
// the large card this way, and the rows embed the small card.
inline lw::Node subFile(const char* file, const char* member, float x, float y)
{
    return at(lw::Node("CCBFile"), x, y).with(lw::ccbFile("ccbFile", file)).member(lw::kDocumentRoot, member);
}

// The large card, 120 x 160: frame, picture and the stars' place.
inline lw::Node equipCardLargeLayout()
{
    // The card frame comes from cards.plist rather than equip.plist, so both sheets must be
    // registered before this layout is loaded. writeEquipmentWorld registers both.
    return flowtest::sized(lw::Node("EquipCardLargeControl"), 120, 160)
        .withChild(at(lw::Node("CCSprite"), 60, 80)
                       .with(lw::spriteFrame("displayFrame", "cards.plist", "QUV_Card_White.png"))
                       .member(lw::kDocumentRoot, "m_CardFrame"))
        .withChild(equipSprite("QUV_Equip_606.png", 60, 90).member(lw::kDocumentRoot, "m_Avatar"))
        .withChild(at(lw::Node("CCNode"), 60, 20).member(lw::kDocumentRoot, "m_StarPlaceholder"));
}

// A value group: level (tag 1), value (tag 2), kind (tag 100) and its icon (tag 101).
inline lw::Node valueGroup(const char* member, float x, float y)
{
    // The four children are found only by their tags (1, 2, 100 and 101). childText reads the
    // labels back by the same tags, and each label starts as "?", so an untouched label is easy to
    // tell.
    return at(lw::Node("CCNode"), x, y)
        .member(lw::kDocumentRoot, member)
        .withChild(text(nullptr, 0, 30, "?").with(lw::integer("tag", 1)))
        .withChild(text(nullptr, 60, 0, "?").with(lw::integer("tag", 2)))
        .withChild(text(nullptr, 0, 0, "?").with(lw::integer("tag", 100)))
        .withChild(equipSprite("QUV_UI_List_Icon_Life.png", -30, 0).with(lw::integer("tag", 101)));
}

// The info popup over the screen: the card at (100, 600), the texts, the exclusive heroes'
// line at y 500, replace and strengthen at (220, 200) and (420, 200), close at (600, 900).
inline lw::Node equipCardInfoLayout()
{
    // m_BlankMenu spans the whole 640 x 960 popup and comes before the card and the menus.
    // m_ZhuanshuHeroNode is 40 high from y 480, so its labels at y 20 inside it sit at the y 500
    // named above. Replace and strengthen share one selector, onMenuItem:.
    return flowtest::sized(lw::Node("EquipCardInfoControl"), 640, 960)
        .withChild(area("CCMenu", "m_BlankMenu", 0, 0, 640, 960))
        .withChild(subFile("QUV_UIControl_EquipCardLarge.ccbi", "m_CardAvatar", 40, 520))
        .withChild(text("m_NameLabel", 400, 800))
        .withChild(text("m_LevelLabel", 400, 770))
        .withChild(text("m_EffectTypeLabel", 360, 740))
        .withChild(text("m_ValueLabel", 460, 740))
        .withChild(text("m_DescriptionLabel", 400, 700))
        .withChild(area("CCNode", "m_ZhuanshuHeroNode", 0, 480, 640, 40)
                       .withChild(text("m_ZhuanshuHeroTextLabel", 80, 20, "专属", 16))
                       .withChild(text("m_ZhuanshuHeroNameLabel", 160, 20, "?", 18)))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_OperateMenu")
                       .withChild(button("m_TihuanMenuItem", "onMenuItem:", 220, 200))
                       .withChild(button("m_QianghuaMenuItem", "onMenuItem:", 420, 200)))
        .withChild(menu().member(lw::kDocumentRoot, "m_CloseMenu").withChild(button(nullptr, "onClose:", 600, 900)));
}

// The strengthen popup: strengthen at (320, 200), close at (600, 900).
inline lw::Node equipUpgradeLayout()
{
    // Two value groups sit side by side, current at x 150 and preview at x 450. The close button
    // shares m_Menu with strengthen instead of having its own menu. m_LevelUpEffectSprite starts
    // on levelup1.png, the first frame of the QUV_Effect_Equip_LevelUp animation registered in
    // writeEquipmentWorld.
    return flowtest::sized(lw::Node("EquipUpgradeControl"), 640, 960)
        .withChild(subFile("QUV_UIControl_EquipCardLarge.ccbi", "m_CardAvatar", 40, 600))
        .withChild(text("m_NameLabel", 400, 800))
        .withChild(text("m_LevelLabel", 400, 770))
        .withChild(text("m_ValueLabel", 400, 740))
        .withChild(text("m_TongqianOwnedLabel", 200, 300))
        .withChild(text("m_TongqianWillCostLabel", 440, 300))
        .withChild(valueGroup("m_ValueInfoCurrent", 150, 450))
        .withChild(valueGroup("m_ValueInfoPreview", 450, 450))
        .withChild(equipSprite("levelup1.png", 100, 680).member(lw::kDocumentRoot, "m_LevelUpEffectSprite"))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(button("m_QianghuaMenuItem", "onQiangHua:", 320, 200))
                       .withChild(button(nullptr, "onClose:", 600, 900)));
}

// The replace list: a tap beside the frame closes it; the list is 280 x 375 from (180, 300),
// five rows.
inline lw::Node equipReplaceTableLayout()
{
    // The table container is 375 high, and 375 / 75 gives the five 75-point rows.
    // m_PlaceholderMenu, 300 x 420 from (170, 280), encloses the container, which runs from (180,
    // 300) to (460, 675). The full-screen m_BlankMenu lies under both.
    return flowtest::sized(lw::Node("EquipReplaceTableControl"), 640, 960)
        .withChild(area("CCMenu", "m_BlankMenu", 0, 0, 640, 960))
        .withChild(area("CCMenu", "m_PlaceholderMenu", 170, 280, 300, 420))
        .withChild(area("CCNode", "m_TableContainer", 180, 300, 280, 375));
}

// A replace row 280 x 75: the card (its info on a tap) and the replace button at (240, 37).
inline lw::Node equipReplaceCellLayout()
{
    // The small card is scaled to 0.7. The unbound button at (30, 37), calling onEquipItem:, is
    // what makes a tap on the card open its info.
    return lw::Node("EquipReplaceCell")
        .withChild(subFile("QUV_UIControl_CardSmall.ccbi", "m_CardAvatar", 0, 0).with(lw::scaleLock("scale", 0.7f, 0.7f)))
        .withChild(text("m_NameLabel", 110, 55))
        .withChild(text("m_EquipStateLabel", 110, 30))
        .withChild(text("m_EffectValueLabel", 180, 10))
        .withChild(equipSprite("QUV_UI_List_Icon_Life.png", 150, 10).member(lw::kDocumentRoot, "m_EffectIcon"))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(button(nullptr, "onEquipItem:", 30, 37))
                       .withChild(button("m_ReplaceMenuItem", "onReplace:", 240, 37)));
}

// The page around its origin: title, tabs at y 350, sub-tabs at y 300, sell at (250, 400),
// and a 300 x 592 area for the tables from (-150, -300), eight rows high.
inline lw::Node equipAssetsTableLayout()
{
    // The layout is placed around its own origin, so every position is relative to wherever the
    // screen puts the page. The table area is 592 high, which holds 592 / 74 = 8 rows of 74. All
    // three sub-tabs share onSubTitleTab:, so the handler must tell them apart by the sender. The
    // sell button is unbound.
    return lw::Node("EquipAssetsTableControl")
        .withChild(equipSprite("title.png", 0, 420).member(lw::kDocumentRoot, "m_TitleBackground"))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_mainMenu")
                       .withChild(button("m_EquipTabMenuItem", "onEquipTab:", -100, 350))
                       .withChild(button("m_PieceTabMenuItem", "onPieceTab:", 100, 350))
                       .withChild(button("m_WeaponMenuItem", "onSubTitleTab:", -150, 300))
                       .withChild(button("m_ArmorMenuItem", "onSubTitleTab:", 0, 300))
                       .withChild(button("m_AccessoryMenuItem", "onSubTitleTab:", 150, 300))
                       .withChild(button(nullptr, "onSellMenuItem:", 250, 400)))
        .withChild(area("CCNode", "m_TableContainer", -150, -300, 300, 592));
}

// An item row 295 x 74: the card (its info on a tap) and strengthen at (250, 37).
inline lw::Node equipInfoLayout()
{
    // The layout matches the sale row's labels and star placeholder, but here strengthen sits at
    // (250, 37) and the value label is paired with an effect icon.
    return lw::Node("EquipInfoControl")
        .withChild(subFile("QUV_UIControl_CardSmall.ccbi", "m_Avatar", 0, 0).with(lw::scaleLock("scale", 0.7f, 0.7f)))
        .withChild(text("m_NameLabel", 110, 60))
        .withChild(text("m_LevelLabel", 110, 40))
        .withChild(text("m_EquipStateLabel", 110, 20))
        .withChild(text("m_ValueLabel", 200, 40))
        .withChild(equipSprite("QUV_UI_List_Icon_Life.png", 180, 40).member(lw::kDocumentRoot, "m_EffectTypeIcon"))
        .withChild(at(lw::Node("CCNode"), 200, 10).member(lw::kDocumentRoot, "m_StarPlaceholder"))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(button(nullptr, "onEquipItem:", 30, 37))
                       .withChild(button("m_QianghuaMenuItem", "onQianghua:", 250, 37)));
}

// A piece row 295 x 74: the piece card at (30, 37), combine at (250, 37).
inline lw::Node equipPieceInfoLayout()
{
    // Here the piece's picture is a menu item (m_AvatarMenuItem) calling onEquipItem:, not an
    // embedded card. The row has no icon member for the piece.
    return lw::Node("EquipPieceInfoControl")
        .withChild(text("m_NameLabel", 110, 60))
        .withChild(text("m_OwnedLabel", 110, 40))
        .withChild(text("m_HintLabel", 110, 20))
        .withChild(text("m_HintNameLabel", 200, 60))
        .withChild(at(lw::Node("CCNode"), 200, 10).member(lw::kDocumentRoot, "m_StarPlaceholder"))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(button("m_AvatarMenuItem", "onEquipItem:", 30, 37))
                       .withChild(button("m_HechengMenuItem", "onHecheng:", 250, 37)));
}

// The combine effect over the screen: the light and the new item at (320, 480).
inline lw::Node hechengEffectLayout()
{
    // The dark layer is fully opaque and covers the screen, with the full-screen m_BlankMenu above
    // it. m_LightSprite and m_Avatar share the centre (320, 480), and m_Avatar starts on the odd
    // item's picture until the screen sets it.
    return flowtest::sized(lw::Node("HechengEffectControl"), 640, 960)
        .withChild(area("CCLayerColor", "m_Background", 0, 0, 640, 960)
                       .with(lw::color3("color", 20, 20, 20))
                       .with(lw::byteValue("opacity", 255)))
        .withChild(area("CCMenu", "m_BlankMenu", 0, 0, 640, 960))
        .withChild(equipSprite("light.png", 320, 480).member(lw::kDocumentRoot, "m_LightSprite"))
        .withChild(equipSprite("QUV_Equip_606.png", 320, 480).member(lw::kDocumentRoot, "m_Avatar"));
}

// The sale page around its origin: return and sell at y 350, the count and total, and a
// 280 x 592 list from (-140, -300).
inline lw::Node equipSellTableLayout()
{
    // The menu is unbound, and so is return. The list is 280 x 592 from (-140, -300), so it also
    // holds eight 74-point rows.
    return lw::Node("EquipSellTableControl")
        .withChild(text("m_SelectedCountLabel", -100, 400))
        .withChild(text("m_TotalPriceLabel", 100, 400))
        .withChild(menu()
                       .withChild(button(nullptr, "onReturn:", -200, 350))
                       .withChild(button("m_SellMenuItem", "onSell:", 200, 350)))
        .withChild(area("CCNode", "m_TableContainer", -140, -300, 280, 592));
}

// A sale row 280 x 74: its background over it all, the selection mark at the right.
inline lw::Node equipSellCellLayout()
{
    // m_Background is the first child, so it is drawn under the card, the labels and the mark. Its
    // frame is filled kPlainRow, while the sheet's _Choose frame is filled kSelectedRow, so a row
    // drawn with either frame can be told apart by a pixel.
    return lw::Node("EquipSellCell")
        .withChild(equipSprite("QUV_UI_List_ContentFrame.png", 140, 37).member(lw::kDocumentRoot, "m_Background"))
        .withChild(subFile("QUV_UIControl_CardSmall.ccbi", "m_Avatar", 0, 0).with(lw::scaleLock("scale", 0.7f, 0.7f)))
        .withChild(text("m_NameLabel", 110, 60))
        .withChild(text("m_LevelLabel", 110, 40))
        .withChild(text("m_PriceLabel", 200, 40))
        .withChild(text("m_EquipStateLabel", 110, 20))
        .withChild(at(lw::Node("CCNode"), 200, 10).member(lw::kDocumentRoot, "m_StarPlaceholder"))
        .withChild(equipSprite("mark.png", 260, 37).member(lw::kDocumentRoot, "m_SelectedStateIcon"));
}

// The fixture for the equipment screens' tests, built on the flow fixture.
class EquipmentTest : public FlowTest {
protected:
    // The order matters. The world files are written before the tables and the script config read
    // them, and the home requests are answered before the screens are installed and the main scene
    // runs. The 5000 copper is set last on the loaded account.
    void SetUp() override
    {
        FlowTest::SetUp();
        writeEquipmentWorld();
        loadTables();
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        // EquipBase.obj is loaded and checked on its own. If it fails, the rest of SetUp is
        // skipped and googletest does not run the test body.
        ASSERT_TRUE(tables->loadEquipBase("EquipBase.obj"));
        data()->m_GameConfig->m_ScriptConfig.loadConfig();
        answerHomeRequests();
        installEquipmentScreens(FlowScreens::shared());
        runMainScene();
        account()->m_TongqianAmount = 5000;
    }

    // The player's account record, held by the shared game data.
    static GameAchievement* account() { return data()->m_GameAchievement; }

    // An owned hero and an owned item (worn by the hero when given).
    static CharacterAttribute* hero(unsigned long long uid, unsigned int model)
    {
        // Adds a level-10 hero of the model, using the model's default quality from the loaded
        // tables.
        return data()->addHero(uid, model, 10, int(ResourceManage::sharedResourceMange()->getDefaultNPCQuality(model)), 0);
    }
    static EquipAttribute* item(unsigned long long uid, unsigned int model, unsigned int level = 1,
                                CharacterAttribute* wearer = nullptr)
    {
        // A made item is put into the wearer's equipment slot only when both the item and a wearer
        // exist. Otherwise it stays owned but unworn, and a null result is passed back unchanged.
        EquipAttribute* made = data()->addEquip(uid, model, level);
        if (made && wearer)
            wearer->m_EquipSlot.addEquip(made);
        return made;
    }

    static std::string textOf(cc::CCNode* node)
    {
        cc::CCLabelTTF* label = dynamic_cast<cc::CCLabelTTF*>(node);
        return label ? label->getString() : "<none>";
    }
    static std::string childText(cc::CCNode* group, int tag) { return group ? textOf(group->getChildByTag(tag)) : "<none>"; }

    // The body a request of the method and path carried last, parsed.
    Json::Value lastBody(const std::string& method, const std::string& path) const
    {
        // Parses the body of the last request matching the method and path. The parse result is
        // not checked, so a body that does not parse gives the value left after the failed parse.
        Json::Value body;
        QuvJson::parse(lastRequest(method, path).body, body);
        return body;
    }
    // Counts the entries of sent() that equal exactly "METHOD path", so the path must be written
    // in the same form sent() records.
    size_t count(const std::string& method, const std::string& path) const
    {
        size_t n = 0;
        for (const std::string& each : sent())
            n += each == method + " " + path;
        return n;
    }

    // Draws the main scene; the pixel at (x, y) in design points.
    Pixel drawnAt(float x, float y)
    {
        render(SceneManager::sharedManager()->getMainScene());
        return testsupport::readPixel(int(x), int(y));
    }

    void writeEquipmentWorld()
    {
        using namespace datafixtures;
        // Four hero records. The first three take kSword as their weapon, and hero 100 gets 0, so
        // only 11, 12 and 13 are linked to the sword. Each hero's texture id is its own id.
        const struct {
            unsigned int id;
            uint8_t quality;
            const char* name;
        } heroes[] = {{kHeroA, 2, "Archer"}, {kHeroB, 3, "Brute"}, {kHeroC, 4, "Cleric"}, {100, 2, "Hero 100"}};
        std::vector<std::string> heroRecords;
        for (const auto& h : heroes) {
            NpcBaseRecord record;
            record.id = h.id;
            record.name = h.name;
            record.quality = h.quality;
            record.texture = h.id;
            record.dataModel = 1;
            record.weapon = h.id == 100 ? 0 : kSword;
            heroRecords.push_back(record.bytes());
        }
        // Each record's bytes are packed into an .obj table with the record size the loader
        // expects, NpcBase::kSize here and EquipBase::kSize below.
        write("NpcBase.obj", objTable(heroRecords, NpcBase::kSize));
        // Six item records covering types 1, 2, 3 and 5 and qualities 1, 2, 3, 4 and 7. Each
        // description is "About " plus the name, so tests can check the description label against
        // it.
        const struct {
            unsigned int id;
            int8_t type, quality;
            uint32_t value, growth;
            const char* name;
        } items[] = {{kSword, 1, 4, 100, 1000, "Sword"}, {kArmour, 2, 2, 40, 400, "Armour"},
                     {kCharm, 3, 3, 30, 300, "Charm"},  {kDagger, 1, 1, 20, 200, "Dagger"},
                     {kHelm, 2, 4, 60, 600, "Helm"},     {kOdd, 5, 7, 5, 50, "Oddity"}};
        std::vector<std::string> itemRecords;
        for (const auto& i : items) {
            EquipBaseRecord record;
            record.id = i.id;
            record.type = i.type;
            record.quality = i.quality;
            record.value = i.value;
            record.growth = i.growth;
            record.name = i.name;
            record.description = std::string("About ") + i.name;
            itemRecords.push_back(record.bytes());
        }
        write("EquipBase.obj", objTable(itemRecords, EquipBase::kSize));
        // Power_Table and Herosoul_Table are written empty. Equippieces_Table has entries only for
        // colours 1, 2 and 4.
        write("SysConfig.lua", "Power_Table = {}\nHerosoul_Table = {}\nEquippieces_Table = {{color = 1, num = 5}, {color = 2, num = 10}, {color = 4, num = 40}}\n");
        // Each sheet is written before addSpriteFramesWithFile registers it in the frame cache,
        // because registering reads the written file.
        writeSheet("cards.plist", uitest::cardFrames());
        frames_()->addSpriteFramesWithFile("cards.plist");
        writeSheet("equip.plist", equipFrames());
        frames_()->addSpriteFramesWithFile("equip.plist");
        // Only the level-up animation is added to the animation cache here. HechengAnimation.plist
        // is written but not registered.
        write("EquipAnimations.plist", uitest::animationList({{"QUV_Effect_Equip_LevelUp", {"levelup1.png", "levelup2.png"}, 0.1}}));
        cc::CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("EquipAnimations.plist");
        write("HechengAnimation.plist", uitest::animationList({{"QUV_Hecheng", {"hecheng1.png", "hecheng2.png"}, 0.5}}));
        // Every screen layout is written under the .ccbi name its screen loads. The small card
        // comes from the shared card fixtures, and the large card is a sub-file embedded by the
        // info and upgrade popups.
        write("QUV_UIControl_CardSmall.ccbi", layout(uitest::smallCardLayout()));
        write("QUV_UIControl_EquipCardLarge.ccbi", layout(equipCardLargeLayout()));
        write("QUV_UIControl_EquipCardInfo.ccbi", layout(equipCardInfoLayout()));
        write("QUV_UIControl_EquipUpgrade.ccbi", layout(equipUpgradeLayout()));
        write("QUV_UIControl_EquipReplaceTable.ccbi", layout(equipReplaceTableLayout()));
        write("QUV_UIControl_EquipReplaceCell.ccbi", layout(equipReplaceCellLayout()));
        write("QUV_UIControl_EquipAssetsTable.ccbi", layout(equipAssetsTableLayout()));
        write("QUV_UIControl_EquipInfo.ccbi", layout(equipInfoLayout()));
        write("QUV_UIControl_EquipPieceInfo.ccbi", layout(equipPieceInfoLayout()));
        write("QUV_UIControl_HechengEffect.ccbi", layout(hechengEffectLayout()));
        write("QUV_UIControl_EquipSellTable.ccbi", layout(equipSellTableLayout()));
        write("QUV_UIControl_EquipSellCell.ccbi", layout(equipSellCellLayout()));
        // The four button-face files all hold the same face.png sprite, so every one of these
        // buttons draws as the same green face.
        for (const char* face : {"QUV_Sprite_QianghuaButton", "QUV_Sprite_ReplaceButton", "QUV_Sprite_NormalButtonHeCheng",
                                 "QUV_Sprite_NormalButtonSell"})
            write(std::string(face) + ".ccbi", layout(equipSprite("face.png", 0, 0)));
        // The sub-tab node is 100 x 40. It holds a mark sprite under tag 1 and a label under tag 2
        // that starts as "?", and both are reached by tag.
        write("QUV_Node_EquipSubTab.ccbi",
              layout(flowtest::sized(lw::Node("CCNode"), 100, 40)
                         .withChild(equipSprite("mark.png", 50, 4).with(lw::integer("tag", 1)))
                         .withChild(text(nullptr, 50, 22, "?").with(lw::integer("tag", 2)))));
    }
};

} // namespace equiptest
