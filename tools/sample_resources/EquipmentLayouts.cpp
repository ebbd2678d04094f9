/*
 * Builds the equipment screens' sample resources: it paints pictures with the sampleart painters,
 * packs the screens' own pictures into one sprite sheet, writes the combine light's animation list
 * and writes twelve layout files with the layout pieces. preloadedPictures gives the caller the
 * item pictures and the level-up and combine effect frames, and addEquipmentAnimations adds the
 * level-up animation to the caller's list. writeEquipmentLayouts does its steps in order and never
 * stops early: each file that fails to write is appended to the caller's failures vector. Several
 * layouts name frames from kCardsSheet ("QUV_Equip_501.png" and the first level-up and combine
 * frames), and those names have the same shape as the ones preloadedPictures produces.
 */
#include "EquipmentLayouts.h"

#include <cmath>

#include "LayoutPieces.h"
#include "Painters.h"
#include "SampleEquipment.h"

namespace equipmentlayouts {

namespace {

namespace lw = layoutwriter;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

// The stem is what SpriteSheet::write receives. kSheet, the stem plus ".plist", is the sheet name
// the layouts' frames point at and the name recorded on failure, so the two must stay in step.
const char* const kSheetStem = "QUV_Texture_UI_Equip";
const char* const kSheet = "QUV_Texture_UI_Equip.plist";
const char* const kCardsSheet = "QUV_Texture_Cards_1.plist";
const char* const kListSheet = "QUV_Texture_UI_2.plist";
const char* const kControlsSheet = "QUV_Texture_UI_Controls.plist";
// The lists' rows in design points: the screens ask 295 x 74 (280 x 74, 280 x 75) points of
// a 320-point screen, times the phone's resolution scale of 2.
constexpr float kRowWidth = 590, kSaleRowWidth = 560, kRowHeight = 148;
// Each count sets both the frames painted in preloadedPictures (effectFrame is told the index and
// the count) and the frames listed in the animations, so changing one count changes both places.
constexpr int kLevelUpFrames = 4, kCombineFrames = 6;

// Frame names are one-based: index 0 gives "QUV_Effect_Equip_LevelUp_1.png", and index 3 gives
// "_4.png".
std::string levelUpFrame(int i) { return "QUV_Effect_Equip_LevelUp_" + std::to_string(i + 1) + ".png"; }
std::string combineFrame(int i) { return "QUV_Hecheng_" + std::to_string(i + 1) + ".png"; }

// An item seen flat: a blade, a breastplate or a pendant in the model's colour, on a ground
// tinted by its quality.
Image itemPicture(const sample::EquipmentModel& model)
{
    // A 96 x 96 picture with a glow in the quality's colour at its centre, going from alpha 150 to
    // alpha 0 over radius 46, so the item sits on a ground tinted by quality.
    Image image(96, 96);
    image.radialGlow(48, 48, 46, sampleart::qualityColour(model.quality).withAlpha(150),
                     sampleart::qualityColour(model.quality).withAlpha(0));
    const Colour body = Colour::rgb(model.colour);
    // Only weapon and armour have their own drawings. Every other type, including any type added
    // later, falls to the pendant in default.
    switch (model.type) {
    case sample::kWeapon:
        // The blade narrows from 12 points wide at y 62 to 8 at y 10, with a lighter ridge down
        // its middle. Below it come the guard at y 62, the grip from 69 to 85 and the pommel
        // centred at 88.
        image.polygon({44, 10, 52, 10, 54, 62, 42, 62}, body.shade(0.25f));
        image.line(48, 14, 48, 58, 2, body.shade(0.6f));
        image.rect(30, 62, 36, 7, palette::kTrim);
        image.rect(44, 69, 8, 16, Colour::rgb(0x5a3a20));
        image.ellipse(48, 88, 6, 5, palette::kTrim);
        break;
    case sample::kArmour:
        image.polygon({24, 20, 40, 14, 48, 22, 56, 14, 72, 20, 76, 50, 66, 84, 30, 84, 20, 50}, body);
        // A darker V across the top of the breastplate, sharing the neck points (40,14), (48,22)
        // and (56,14) of the body polygon, so it reads as a collar.
        image.polygon({40, 14, 48, 22, 56, 14, 52, 30, 44, 30}, body.shade(-0.3f));
        image.line(48, 32, 48, 80, 3, body.shade(-0.25f));
        image.rect(30, 56, 36, 5, palette::kTrim);
        break;
    default:
        // The pendant: a trim loop at the top, a short cord from y 36 to 44, the stone centred at
        // y 62 and a pale highlight up and to its left.
        image.ring(48, 26, 10, 3, palette::kTrim);
        image.line(48, 36, 48, 44, 3, palette::kTrim);
        image.ellipse(48, 62, 22, 24, body);
        image.ellipse(42, 54, 7, 8, body.shade(0.5f));
        break;
    }
    return image;
}

// A small banner whose pennant is on the left, so the mirrored title shows.
Image titleBar()
{
    // The panel starts 30 points in, and the pennant polygon reaches x 48, so the pennant overlaps
    // the panel's left end. Its left edge is notched at (14,32).
    Image image(420, 64);
    image.roundRect(30, 6, 390, 52, 16, palette::kPanel);
    image.roundFrame(30, 6, 390, 52, 16, 3, palette::kTrim);
    image.polygon({0, 0, 48, 12, 48, 52, 0, 64, 14, 32}, palette::kHero);
    return image;
}

Image rowGround(int width, int height)
{
    Image image(width, height);
    image.roundRect(2, 2, float(width - 4), float(height - 6), 12, palette::kPanelLight);
    image.rect(14, float(height - 5), float(width - 28), 2, palette::kTrim.withAlpha(160));
    return image;
}

Image checkMark(int size)
{
    Image image(size, size);
    // The disc's radius is one point under half the size, so its edge stays inside the picture.
    // For 48 the tick runs from (12,24) down to (21.6,34.56) and up to (37.44,14.4).
    image.ellipse(size / 2.0f, size / 2.0f, size / 2.0f - 1, size / 2.0f - 1, palette::kHeal.shade(-0.2f));
    image.line(size * 0.25f, size * 0.5f, size * 0.45f, size * 0.72f, 4, palette::kText);
    image.line(size * 0.45f, size * 0.72f, size * 0.78f, size * 0.3f, 4, palette::kText);
    return image;
}

Image arrow(int width, int height)
{
    Image image(width, height);
    const float w = float(width), h = float(height);
    // The arrow points right. Its shaft spans 30 to 70 per cent of the height and reaches 60 per
    // cent of the width, where the head widens to the full height and meets the tip at (w, h/2).
    // For 60 x 40 the shaft covers y 12 to 28 up to x 36, and the tip is at (60,20).
    image.polygon({0, h * 0.3f, w * 0.6f, h * 0.3f, w * 0.6f, 0, w, h * 0.5f, w * 0.6f, h, w * 0.6f, h * 0.7f, 0, h * 0.7f},
                  palette::kGold);
    return image;
}

std::vector<Picture> ownPictures()
{
    // Frames that go into kSheet only. The panel is twice kPanelReach high, so drawn around its
    // origin it reaches kPanelReach above and below. The row picture is exactly kRowWidth x
    // kRowHeight, so centring it at half of each covers a row. No painting calls are made on the
    // spot picture; it gives the card's tap item its size.
    return {
        {"QUV_UI_Equip_Panel.png", [] { return sampleart::panel(620, int(2 * layoutpieces::kPanelReach)); }},
        {"QUV_UI_Equip_Popup.png", [] { return sampleart::panel(540, 700); }},
        {"QUV_UI_Equip_ListFrame.png", [] { return sampleart::panel(610, 660); }},
        {"QUV_UI_Equip_TitleBar.png", [] { return titleBar(); }},
        {"QUV_UI_Equip_SubTab.png", [] { return sampleart::plate("", 170, 52, palette::kPanelLight); }},
        {"QUV_UI_Equip_SubTabMark.png", [] { return sampleart::plate("", 130, 8, palette::kGold); }},
        {"QUV_UI_Equip_Row.png", [] { return rowGround(int(kRowWidth), int(kRowHeight)); }},
        {"QUV_UI_Equip_Spot.png", [] { return Image(100, 120); }},
        {"QUV_UI_Equip_Check.png", [] { return checkMark(48); }},
        {"QUV_UI_Equip_Arrow.png", [] { return arrow(60, 40); }},
        {"QUV_UI_Equip_Copper.png", [] { return sampleart::roundIcon("铜", palette::kTrim.shade(-0.2f), 40); }},
    };
}

// ---- Layout pieces ----

using layoutpieces::at;
using layoutpieces::bound;
using layoutpieces::holder;
using layoutpieces::item;
using layoutpieces::label;
using layoutpieces::menu;
using layoutpieces::sized;
using layoutpieces::sprite;
using layoutpieces::subFile;
using layoutpieces::writeLayout;

// Shorthand for a sprite from this screen's own sheet, bound to member when one is given.
lw::Node own(const char* frame, float x, float y, const char* member = nullptr) { return sprite(kSheet, frame, x, y, member); }

lw::Node dimmer()
{
    // A black layer over the whole 640 x 960 design screen at opacity 160 of 255, which darkens
    // what lies under a popup.
    return sized(at(lw::Node("CCLayerColor"), 0, 0), 640, 960)
        .with(lw::color3("color", 0, 0, 0))
        .with(lw::byteValue("opacity", 160));
}

// ---- Layouts ----

// 180 x 240: the quality frame, the picture, the stars at the foot.
lw::Node cardLarge()
{
    // The frame and picture are centred at x 90, half the 180 width. The star holder sits 36
    // points above the foot.
    return sized(lw::Node("EquipCardLargeControl"), 180, 240)
        .withChild(sprite(kCardsSheet, "QUV_Card_White.png", 90, 120, "m_CardFrame").with(lw::scaleLock("scale", 1.3f, 1.3f)))
        .withChild(sprite(kCardsSheet, "QUV_Equip_501.png", 90, 136, "m_Avatar").with(lw::scaleLock("scale", 1.2f, 1.2f)))
        .withChild(bound(at(lw::Node("CCNode"), 90, 36), "m_StarPlaceholder"));
}

// The frame and label of a sub-tab: the mark (tag 1) under the word (tag 2).
lw::Node subTab()
{
    // The mark is placed at y 6, 20 points under the word's y 28, so it shows as an underline.
    return sized(lw::Node("CCNode"), 170, 52)
        .withChild(own("QUV_UI_Equip_SubTab.png", 85, 26))
        .withChild(own("QUV_UI_Equip_SubTabMark.png", 85, 6).with(lw::integer("tag", 1)))
        .withChild(label(nullptr, 85, 28, 24, "武器").with(lw::integer("tag", 2)));
}

// The page around its origin: the title with the two tabs, the sub-tabs, the list of 3.5
// rows and the sell button at the foot.
lw::Node assetsTable()
{
    // The tabs share the title's y of 322. The three sub-tabs, 190 apart at y 254, share one
    // selector. The container is 590 x 518 (3.5 rows of 148) from y -292, so its top at 226 sits
    // just under the sub-tabs' foot at 228 (254 minus half of 52).
    return lw::Node("EquipAssetsTableControl")
        .withChild(own("QUV_UI_Equip_Panel.png", 0, 0))
        .withChild(own("QUV_UI_Equip_TitleBar.png", 0, 322, "m_TitleBackground"))
        .withChild(menu("m_mainMenu")
                       .withChild(item("m_EquipTabMenuItem", "onEquipTab:", kListSheet, "QUV_UI_Tab_Grey.png", -100, 322))
                       .withChild(item("m_PieceTabMenuItem", "onPieceTab:", kListSheet, "QUV_UI_Tab_Grey.png", 100, 322))
                       .withChild(item("m_WeaponMenuItem", "onSubTitleTab:", kSheet, "QUV_UI_Equip_SubTab.png", -190, 254))
                       .withChild(item("m_ArmorMenuItem", "onSubTitleTab:", kSheet, "QUV_UI_Equip_SubTab.png", 0, 254))
                       .withChild(item("m_AccessoryMenuItem", "onSubTitleTab:", kSheet, "QUV_UI_Equip_SubTab.png", 190, 254))
                       .withChild(item(nullptr, "onSellMenuItem:", kControlsSheet, "QUV_UI_Face_Sell.png", 0, -328)))
        .withChild(holder("CCNode", "m_TableContainer", -kRowWidth / 2, -292, kRowWidth, kRowHeight * 3.5f));
}

// The spot over a row's card that opens its info.
lw::Node cardSpot(const char* member, float x) { return item(member, "onEquipItem:", kSheet, "QUV_UI_Equip_Spot.png", x, 74); }

lw::Node equipRow()
{
    // The small card is a sub-file at 1.1 scale. The labels stack at x 140 on y 112, 74 and 36,
    // and the menu holds the spot over the card at x 64 and the temper button at x 510.
    return lw::Node("EquipInfoControl")
        .withChild(own("QUV_UI_Equip_Row.png", kRowWidth / 2, kRowHeight / 2))
        .withChild(subFile("QUV_UIControl_CardSmall.ccbi", "m_Avatar", 20, 14, 1.1f))
        .withChild(label("m_NameLabel", 140, 112, 26, "", true))
        .withChild(label("m_LevelLabel", 140, 74, 22, "", true))
        .withChild(label("m_EquipStateLabel", 140, 36, 20, "", true))
        .withChild(sprite(kListSheet, "QUV_UI_List_Icon_Attack.png", 330, 74, "m_EffectTypeIcon"))
        .withChild(label("m_ValueLabel", 356, 74, 24, "", true))
        .withChild(bound(at(lw::Node("CCNode"), 380, 114), "m_StarPlaceholder"))
        .withChild(menu("m_Menu").withChild(cardSpot(nullptr, 64)).withChild(
            item("m_QianghuaMenuItem", "onQianghua:", kControlsSheet, "QUV_UI_Face_Temper.png", 510, 74)));
}

lw::Node pieceRow()
{
    // No card sub-file in this row. The spot over x 64 is bound to m_AvatarMenuItem, unlike the
    // equipment row's spot, which has no member.
    return lw::Node("EquipPieceInfoControl")
        .withChild(own("QUV_UI_Equip_Row.png", kRowWidth / 2, kRowHeight / 2))
        .withChild(label("m_NameLabel", 140, 112, 26, "", true))
        .withChild(label(nullptr, 140, 74, 22, "拥有", true))
        .withChild(label("m_OwnedLabel", 196, 74, 22, "", true))
        .withChild(label("m_HintLabel", 140, 36, 20, "", true))
        .withChild(label("m_HintNameLabel", 330, 112, 22, "", true))
        .withChild(bound(at(lw::Node("CCNode"), 300, 74), "m_StarPlaceholder"))
        .withChild(menu("m_Menu").withChild(cardSpot("m_AvatarMenuItem", 64)).withChild(
            item("m_HechengMenuItem", "onHecheng:", kControlsSheet, "QUV_UI_Face_Merge.png", 500, 66)));
}

// The info popup over the screen: card at the upper left, texts beside it, the exclusive
// heroes' line, then replace and strengthen.
lw::Node cardInfo()
{
    // The full-screen m_BlankMenu is listed after the dimmer and before the popup, so it lies over
    // the dim and under the popup's frame and buttons.
    return sized(lw::Node("EquipCardInfoControl"), 640, 960)
        .withChild(dimmer())
        .withChild(holder("CCMenu", "m_BlankMenu", 0, 0, 640, 960))
        .withChild(own("QUV_UI_Equip_Popup.png", 320, 480))
        .withChild(subFile("QUV_UIControl_EquipCardLarge.ccbi", "m_CardAvatar", 90, 520))
        .withChild(label("m_NameLabel", 300, 730, 30, "", true))
        .withChild(label(nullptr, 300, 680, 22, "等级", true))
        .withChild(label("m_LevelLabel", 370, 680, 22, "", true))
        .withChild(label("m_EffectTypeLabel", 300, 640, 22, "", true))
        .withChild(label("m_ValueLabel", 380, 640, 22, "", true))
        .withChild(label("m_DescriptionLabel", 300, 580, 20, "", true))
        .withChild(holder("CCNode", "m_ZhuanshuHeroNode", 0, 440, 640, 50)
                       .withChild(label("m_ZhuanshuHeroTextLabel", 90, 25, 22, "专属武将:", true))
                       .withChild(label("m_ZhuanshuHeroNameLabel", 210, 25, 22, "", true)))
        .withChild(menu("m_OperateMenu")
                       .withChild(item("m_TihuanMenuItem", "onMenuItem:", kControlsSheet, "QUV_UI_Face_Replace.png", 220, 250))
                       .withChild(item("m_QianghuaMenuItem", "onMenuItem:", kControlsSheet, "QUV_UI_Face_Temper.png", 420, 250)))
        .withChild(menu("m_CloseMenu").withChild(item(nullptr, "onClose:", kControlsSheet, "QUV_UI_Face_Close.png", 560, 800)));
}

// A value group: level (tag 1), value (tag 2), kind (tag 100) and its icon (tag 101).
lw::Node valueGroup(const char* member, float x, float y)
{
    // The screen reaches these children by tag: 1 for the level, 2 for the value, 100 for the
    // kind's text and 101 for its icon. The level line is at y 40 and the value line at y 0.
    return bound(at(lw::Node("CCNode"), x, y), member)
        .withChild(label(nullptr, -50, 40, 20, "等级", true))
        .withChild(label(nullptr, 20, 40, 22, "", true).with(lw::integer("tag", 1)))
        .withChild(sprite(kListSheet, "QUV_UI_List_Icon_Attack.png", -38, 0).with(lw::integer("tag", 101)))
        .withChild(label(nullptr, -20, 0, 20, "", true).with(lw::integer("tag", 100)))
        .withChild(label(nullptr, 50, 0, 22, "", true).with(lw::integer("tag", 2)));
}

lw::Node upgrade()
{
    // The current and preview value groups sit at x 170 and 430, with the arrow between them at
    // 320. The level-up sprite starts on the first effect frame, named by levelUpFrame(0).
    return sized(lw::Node("EquipUpgradeControl"), 640, 960)
        .withChild(dimmer())
        .withChild(own("QUV_UI_Equip_Popup.png", 320, 480))
        .withChild(subFile("QUV_UIControl_EquipCardLarge.ccbi", "m_CardAvatar", 90, 520))
        .withChild(label("m_NameLabel", 300, 730, 30, "", true))
        .withChild(label("m_LevelLabel", 300, 680, 22, "", true))
        .withChild(label("m_ValueLabel", 300, 640, 22, "", true))
        .withChild(valueGroup("m_ValueInfoCurrent", 170, 430))
        .withChild(own("QUV_UI_Equip_Arrow.png", 320, 430))
        .withChild(valueGroup("m_ValueInfoPreview", 430, 430))
        .withChild(own("QUV_UI_Equip_Copper.png", 130, 330))
        .withChild(label(nullptr, 160, 330, 20, "拥有", true))
        .withChild(label("m_TongqianOwnedLabel", 210, 330, 22, "", true))
        .withChild(label(nullptr, 360, 330, 20, "花费", true))
        .withChild(label("m_TongqianWillCostLabel", 410, 330, 22, "", true))
        .withChild(sprite(kCardsSheet, levelUpFrame(0).c_str(), 180, 640, "m_LevelUpEffectSprite"))
        .withChild(menu("m_Menu")
                       .withChild(item("m_QianghuaMenuItem", "onQiangHua:", kControlsSheet, "QUV_UI_Face_Temper.png", 320, 230))
                       .withChild(item(nullptr, "onClose:", kControlsSheet, "QUV_UI_Face_Close.png", 560, 800)));
}

// The replace list over the screen: a tap beside the frame closes it; four rows.
lw::Node replaceTable()
{
    // The frame centred at (320,470) with its 610 x 660 size spans x 15 to 625 and y 140 to 800,
    // the same rectangle as m_PlaceholderMenu. The container, 560 x 600 from (40,170), lies inside
    // it and holds four rows of 150.
    return sized(lw::Node("EquipReplaceTableControl"), 640, 960)
        .withChild(dimmer())
        .withChild(holder("CCMenu", "m_BlankMenu", 0, 0, 640, 960))
        .withChild(own("QUV_UI_Equip_ListFrame.png", 320, 470))
        .withChild(holder("CCMenu", "m_PlaceholderMenu", 15, 140, 610, 660))
        .withChild(holder("CCNode", "m_TableContainer", 40, 170, kSaleRowWidth, 150 * 4));
}

lw::Node replaceRow()
{
    return lw::Node("EquipReplaceCell")
        .withChild(own("QUV_UI_Equip_Row.png", kSaleRowWidth / 2, 75).with(lw::scaleLock("scale", kSaleRowWidth / kRowWidth, 1.0f)))
        .withChild(subFile("QUV_UIControl_CardSmall.ccbi", "m_CardAvatar", 20, 16, 1.1f))
        .withChild(label("m_NameLabel", 140, 112, 26, "", true))
        .withChild(label("m_EquipStateLabel", 140, 74, 20, "", true))
        .withChild(sprite(kListSheet, "QUV_UI_List_Icon_Attack.png", 150, 36, "m_EffectIcon"))
        .withChild(label("m_EffectValueLabel", 176, 36, 22, "", true))
        .withChild(menu("m_Menu").withChild(cardSpot(nullptr, 64)).withChild(
            item("m_ReplaceMenuItem", "onReplace:", kControlsSheet, "QUV_UI_Face_Replace.png", 480, 75)));
}

// The combine effect: the light and the new item in the middle of a dark screen.
lw::Node combineEffect()
{
    // The light and the item share the centre (320,500); the light is listed first, so it lies
    // behind the item, at twice the size of the first combine frame.
    return sized(lw::Node("HechengEffectControl"), 640, 960)
        .withChild(holder("CCLayerColor", "m_Background", 0, 0, 640, 960)
                       .with(lw::color3("color", 0, 0, 0))
                       .with(lw::byteValue("opacity", 180)))
        .withChild(holder("CCMenu", "m_BlankMenu", 0, 0, 640, 960))
        .withChild(sprite(kCardsSheet, combineFrame(0).c_str(), 320, 500, "m_LightSprite").with(lw::scaleLock("scale", 2.0f, 2.0f)))
        .withChild(sprite(kCardsSheet, "QUV_Equip_501.png", 320, 500, "m_Avatar").with(lw::scaleLock("scale", 1.5f, 1.5f)));
}

// The sale page around its origin: return, the count and the total, four rows, sell.
lw::Node sellTable()
{
    // The count and total start at "0". The container holds four 148-point rows, 592 high from y
    // -292 up to 300, under the count line at 330.
    return lw::Node("EquipSellTableControl")
        .withChild(own("QUV_UI_Equip_Panel.png", 0, 0))
        .withChild(label(nullptr, -120, 330, 22, "已选", true))
        .withChild(label("m_SelectedCountLabel", -60, 330, 22, "0", true))
        .withChild(own("QUV_UI_Equip_Copper.png", 60, 330))
        .withChild(label("m_TotalPriceLabel", 90, 330, 22, "0", true))
        .withChild(menu()
                       .withChild(item(nullptr, "onReturn:", kControlsSheet, "QUV_UI_Face_Back.png", -230, 330))
                       .withChild(item("m_SellMenuItem", "onSell:", kControlsSheet, "QUV_UI_Face_Sell.png", 0, -328)))
        .withChild(holder("CCNode", "m_TableContainer", -kSaleRowWidth / 2, -292, kSaleRowWidth, kRowHeight * 4));
}

lw::Node sellRow()
{
    return lw::Node("EquipSellCell")
        .withChild(sprite(kListSheet, "QUV_UI_List_ContentFrame.png", kSaleRowWidth / 2, kRowHeight / 2, "m_Background")
                       .with(lw::scaleLock("scale", (kSaleRowWidth - 4) / sampleart::kListFrameWidth, (kRowHeight - 4) / sampleart::kListFrameHeight)))
        .withChild(subFile("QUV_UIControl_CardSmall.ccbi", "m_Avatar", 20, 14, 1.1f))
        .withChild(label("m_NameLabel", 140, 112, 26, "", true))
        .withChild(label("m_LevelLabel", 140, 74, 22, "", true))
        .withChild(label("m_EquipStateLabel", 140, 36, 20, "", true))
        .withChild(own("QUV_UI_Equip_Copper.png", 330, 74))
        .withChild(label("m_PriceLabel", 356, 74, 22, "", true))
        .withChild(bound(at(lw::Node("CCNode"), 380, 114), "m_StarPlaceholder"))
        .withChild(own("QUV_UI_Equip_Check.png", 510, 74, "m_SelectedStateIcon").with(lw::check("visible", false)));
}

} // namespace

std::vector<Picture> preloadedPictures()
{
    std::vector<Picture> pictures;
    // One frame per equipment model, named by its id, so id 501 gives "QUV_Equip_501.png", which
    // the layouts name.
    for (const sample::EquipmentModel& model : sample::equipmentModels())
        pictures.push_back({"QUV_Equip_" + std::to_string(model.id) + ".png", [&model] { return itemPicture(model); }});
    for (int i = 0; i < kLevelUpFrames; ++i)
        pictures.push_back({levelUpFrame(i), [i] {
                                // The level-up frames are gold rings and the combine frames pale
                                // glows, both 160 across, each told its index and its count.
                                return sampleart::effectFrame(sampleart::EffectStyle::Ring, palette::kGold, 160, i, kLevelUpFrames);
                            }});
    for (int i = 0; i < kCombineFrames; ++i)
        pictures.push_back({combineFrame(i), [i] {
                                return sampleart::effectFrame(sampleart::EffectStyle::Glow, Colour{255, 244, 200, 255}, 160, i,
                                                              kCombineFrames);
                            }});
    return pictures;
}

void addEquipmentAnimations(sampleart::AnimationList& animations)
{
    std::vector<std::string> frames;
    for (int i = 0; i < kLevelUpFrames; ++i)
        frames.push_back(levelUpFrame(i));
    // The level-up frames, listed in order, go into the caller's shared list.
    animations.add("QUV_Effect_Equip_LevelUp", frames, 0.1f);
}

void writeEquipmentLayouts(const std::string& root, std::vector<std::string>& failures)
{
    // Each picture is painted here by its paint function and added under its frame name; the whole
    // sheet is then written with the stem. On failure only kSheet is recorded, and the steps that
    // follow still run.
    sampleart::SpriteSheet sheet;
    for (const Picture& each : ownPictures())
        sheet.add(each.frame, each.paint());
    if (!sheet.write(root, kSheetStem))
        failures.push_back(kSheet);
    // The combine light's own list, which the game reads by its file name.
    sampleart::AnimationList combine;
    std::vector<std::string> frames;
    for (int i = 0; i < kCombineFrames; ++i)
        frames.push_back(combineFrame(i));
    combine.add("QUV_Hecheng", frames, 0.12f);
    // The combine list is a file of its own, apart from the list addEquipmentAnimations fills, and
    // a failure is recorded under the same file name.
    if (!combine.write(root, "HechengAnimation.plist"))
        failures.push_back("HechengAnimation.plist");
    // Every layout is built here, before any is written. writeLayout records each failure in
    // failures and does not stop the loop.
    const struct {
        const char* name;
        lw::Node node;
    } kLayouts[] = {
        {"QUV_UIControl_EquipCardLarge", cardLarge()},
        {"QUV_Node_EquipSubTab", subTab()},
        {"QUV_UIControl_EquipAssetsTable", assetsTable()},
        {"QUV_UIControl_EquipInfo", equipRow()},
        {"QUV_UIControl_EquipPieceInfo", pieceRow()},
        {"QUV_UIControl_EquipCardInfo", cardInfo()},
        {"QUV_UIControl_EquipUpgrade", upgrade()},
        {"QUV_UIControl_EquipReplaceTable", replaceTable()},
        {"QUV_UIControl_EquipReplaceCell", replaceRow()},
        {"QUV_UIControl_HechengEffect", combineEffect()},
        {"QUV_UIControl_EquipSellTable", sellTable()},
        {"QUV_UIControl_EquipSellCell", sellRow()},
    };
    for (const auto& layout : kLayouts)
        writeLayout(root, layout.name, layout.node, failures);
}

} // namespace equipmentlayouts
