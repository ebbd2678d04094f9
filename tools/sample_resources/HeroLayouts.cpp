/*
 * Builds the hero screens' layouts: the home team strip, the card-info page that embeds the review
 * and switch-team sub-files, and the roster table with its hero and soul rows. The screens' own
 * pictures are painted into one sheet written under kSheetStem. preloadedPictures and
 * addHeroAnimations hand a caller the hero light's glow frames and an animation over them; both
 * take their names from lightFrame, so the animation's frames match the pictures. writeHeroLayouts
 * writes the sheet first, then every layout through writeLayout, and each failure goes into the
 * caller's failures list.
 */
#include "HeroLayouts.h"

#include "LayoutPieces.h"
#include "Painters.h"

namespace herolayouts {

namespace {

namespace lw = layoutwriter;
using namespace layoutpieces;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

// The stem passed to SpriteSheet::write; kSheet below must stay this stem plus ".plist", since
// sprites name the sheet by that file and a failed write is reported under it.
const char* const kSheetStem = "QUV_Texture_UI_Hero";
const char* const kSheet = "QUV_Texture_UI_Hero.plist";
const char* const kControlsSheet = "QUV_Texture_UI_Controls.plist";
// The lists' rows: 75 points of a 320-point screen, times the phone's resolution scale.
constexpr float kRowWidth = 590, kRowHeight = 150;
// Shared by preloadedPictures and addHeroAnimations, so the animation lists exactly as many frames
// as are painted.
constexpr int kLightFrames = 4;

// Takes a zero-based index and gives a one-based name: i = 0 gives "QUV_Anim_Hero_Light_1.png".
std::string lightFrame(int i) { return "QUV_Anim_Hero_Light_" + std::to_string(i + 1) + ".png"; }

Image rowGround()
{
    // Two pixels shorter than the row (590 x 148). The ground fills it from (2, 2) at 586 x 142,
    // and the trim line starts at y = 150 - 7 = 143 and is 2 high, ending inside the 148-pixel
    // image.
    Image image(int(kRowWidth), int(kRowHeight) - 2);
    image.roundRect(2, 2, kRowWidth - 4, kRowHeight - 8, 14, palette::kPanelLight);
    image.rect(16, kRowHeight - 7, kRowWidth - 32, 2, palette::kTrim.withAlpha(160));
    return image;
}

// A banner whose pennant is on the left, so the mirrored title shows.
Image titleBar()
{
    Image image(440, 64);
    // The body starts at x = 30 and is 410 wide, so it reaches the image's 440-pixel edge and
    // leaves room for the pennant on its left end.
    image.roundRect(30, 6, 410, 52, 16, palette::kPanel);
    image.roundFrame(30, 6, 410, 52, 16, 3, palette::kTrim);
    // Points as x, y pairs: the pennant runs from (0, 0) to (48, 12), down to (48, 52) and (0,
    // 64), and back in to a notch at (14, 32).
    image.polygon({0, 0, 48, 12, 48, 52, 0, 64, 14, 32}, palette::kHero);
    return image;
}

// The ground under the team's cards: a banner with a strip of five card places.
Image teamGround()
{
    Image image(600, 190);
    image.roundRect(0, 0, 600, 190, 18, palette::kPanel.withAlpha(220));
    image.roundFrame(0, 0, 600, 190, 18, 3, palette::kTrim);
    // Places start at x = 16, 136, ..., 496 and are 88 wide, so the last ends at 584, inside the
    // 600-pixel ground. Their centres, 16 + 44 + 120 * slot, are the x positions heroTeam gives
    // its slot items.
    for (int slot = 0; slot < 5; ++slot)
        image.roundRect(16 + 120.0f * slot, 44, 88, 124, 10, palette::kPanelLight.withAlpha(120));
    return image;
}

std::vector<equipmentlayouts::Picture> ownPictures()
{
    // Each painter runs only when writeHeroLayouts adds its frame to the sheet.
    return {
        {"QUV_UI_Hero_Team_Ground.png", [] { return teamGround(); }},
        {"QUV_UI_Hero_Page.png", [] { return sampleart::panel(600, int(2 * kPanelReach)); }},
        {"QUV_UI_Hero_Row.png", [] { return rowGround(); }},
        {"QUV_UI_Hero_Title.png", [] { return titleBar(); }},
        {"QUV_UI_Hero_Slot.png", [] { return sampleart::plate("", 80, 108, palette::kPanelLight.withAlpha(90)); }},
        {"QUV_UI_Hero_Picture.png", [] { return sampleart::roundIcon("", palette::kPanelLight.withAlpha(60), 200); }},
    };
}

lw::Node heroSprite(const char* frame, float x, float y, const char* member = nullptr)
{
    return sprite(kSheet, frame, x, y, member);
}

lw::Node slot(const char* selector, int tag, float x, float y)
{
    // The tag, not a member name, tells the slots apart, since every slot shares one picture and
    // selector.
    return item(nullptr, selector, kSheet, "QUV_UI_Hero_Slot.png", x, y).with(lw::integer("tag", tag));
}

// A layer centred on the place the home menu gives it.
lw::Node centredLayer(const char* className, float width, float height)
{
    // A layer ignores its anchor point for positioning by default in cocos2d. Turning that off
    // with a centred anchor makes the position its parent gives the layer's middle.
    return sized(lw::Node(className), width, height)
        .with(lw::point("anchorPoint", 0.5f, 0.5f))
        .with(lw::check("ignoreAnchorPointForPosition", false));
}

// The home panel: five card places along the banner, the combat power above them.
lw::Node heroTeam()
{
    lw::Node slots = menu("m_TeamMenu");
    // The centres are x = 60, 180, 300, 420 and 540 at y = 106, over the ground drawn at (300,
    // 95). No selector is given, so these slots fire no callback of their own.
    for (int tag = 0; tag < 5; ++tag)
        slots.withChild(slot(nullptr, tag, 60 + 120.0f * tag, 106));
    return centredLayer("HeroTeamControl", 600, 190)
        .withChild(heroSprite("QUV_UI_Hero_Team_Ground.png", 300, 95))
        .withChild(label(nullptr, 360, 20, 22, "战斗力", true))
        .withChild(label("m_TeamZhandouliLabel", 440, 20, 24, "", true))
        .withChild(slots);
}

// The page over the screen: the review panel over the team strip. Its blank menu takes
// the taps of the page's area, above the system bar, whose buttons lead off the page.
lw::Node heroCardInfo()
{
    return centredLayer("HeroCardInfoControl", 640, 960)
        .withChild(holder("CCMenu", "m_BlankMenu", 0, 96, 640, 864))
        .withChild(heroSprite("QUV_UI_Hero_Page.png", 320, 480))
        .withChild(subFile("QUV_UIControl_HeroCardReview.ccbi", "m_CardReview", 320, 556))
        .withChild(subFile("QUV_UIControl_HeroSwitchTeam.ccbi", "m_SwitchTeamControl", 320, 186));
}

// Around its origin: the name over the picture and its light, the stars and the
// experience under it, the values beside it, the three slots and the three options.
lw::Node heroCardReview()
{
    auto caption = [](const char* text, float x, float y) { return label(nullptr, x, y, 20, text, true); };
    auto value = [](const char* member, float x, float y) { return label(member, x, y, 22, "", true); };
    // No size of its own: every child sits about the origin, which heroCardInfo places at (320,
    // 556).
    return lw::Node("HeroCardReviewControl")
        .withChild(heroSprite("QUV_UI_Hero_Picture.png", 0, 130, "m_LightSprite"))
        .withChild(label("m_NameLabel", 0, 262, 30))
        .withChild(holder("CCNode", "m_QualityStarPlaceholder", 0, 10, 0, 0))
        .withChild(holder("CCNode", "m_ExpSliderPlaceholder", -60, -14, 120, 12))
        .withChild(label("m_EXPLabel", 0, -36, 18))
        .withChild(caption("等级", -280, 220))
        .withChild(value("m_LevelLabel", -220, 220))
        .withChild(caption("生命", 130, 220))
        .withChild(value("m_HPLabel", 190, 220))
        .withChild(caption("攻击", 130, 185))
        .withChild(value("m_AttackLabel", 190, 185))
        .withChild(caption("防御", 130, 150))
        .withChild(value("m_DefenceLabel", 190, 150))
        .withChild(menu("m_Menu")
                       .withChild(item("m_Avatar", "onAvtarMenuItem:", kSheet, "QUV_UI_Hero_Picture.png", 0, 130))
                       .withChild(item("m_WeaponMenuItem", "onEquipMenuItem:", kSheet, "QUV_UI_Hero_Slot.png", -180, -108))
                       .withChild(item("m_ArmorMenuItem", "onEquipMenuItem:", kSheet, "QUV_UI_Hero_Slot.png", 0, -108))
                       .withChild(
                           item("m_DecorationMenuItem", "onEquipMenuItem:", kSheet, "QUV_UI_Hero_Slot.png", 180, -108)))
        .withChild(menu("m_OptMenu")
                       .withChild(item("m_HuanjiangMenuItem", "onHeroMenuItem:", kSheet, "QUV_UI_Hero_Slot.png", -180, -214))
                       .withChild(item("m_ShengjiMenuItem", "onHeroMenuItem:", kSheet, "QUV_UI_Hero_Slot.png", 0, -214))
                       .withChild(item("m_JinjieMenuItem", "onHeroMenuItem:", kSheet, "QUV_UI_Hero_Slot.png", 180, -214)));
}

lw::Node heroSwitchTeam()
{
    lw::Node slots = menu("m_TeamMenu");
    // The same 120 spacing as the team strip, centred on the origin from -240 to 240, with each
    // slot calling onHeroItem: and told apart by its tag.
    for (int tag = 0; tag < 5; ++tag)
        slots.withChild(slot("onHeroItem:", tag, -240 + 120.0f * tag, 0));
    return lw::Node("HeroSwitchTeamControl").withChild(slots);
}

// The roster around its place: the two tabs on the banner over the list.
lw::Node npcAssetsTable()
{
    return lw::Node("NPCAssetsTableControl")
        .withChild(heroSprite("QUV_UI_Hero_Page.png", 0, 0))
        .withChild(heroSprite("QUV_UI_Hero_Title.png", 0, 318, "m_TitleBackground"))
        .withChild(menu()
                       .withChild(item("m_TabNPC", "onTabNPC:", kSheet, "QUV_UI_Hero_Slot.png", -105, 318))
                       .withChild(item("m_TabSoul", "onTabSoul:", kSheet, "QUV_UI_Hero_Slot.png", 105, 318)))
        .withChild(holder("CCNode", "m_TableContainer", -kRowWidth / 2, -350, kRowWidth, kRowHeight * 4));
}

lw::Node rowCardItem(const char* selector)
{
    // Centred on the row's height (75), left of the profession icon and name.
    return item("m_AvatarMenuItem", selector, kSheet, "QUV_UI_Hero_Slot.png", 64, kRowHeight / 2);
}

// A hero row: the card, profession, name, stars, level, the values, whether it fights and
// its evolution step, and the upgrade and evolve buttons.
lw::Node npcInfo()
{
    // Holds the step's word and its number; the number label has no member and is found by tag 1.
    lw::Node step = holder("CCNode", "m_QualityLevelNode", 200, 14, 0, 0);
    step.withChild(label(nullptr, 0, 0, 16, "进阶", true))
        .withChild(label(nullptr, 38, 0, 18, "", true).with(lw::integer("tag", 1)));
    return lw::Node("NPCInfoControl")
        .withChild(heroSprite("QUV_UI_Hero_Row.png", kRowWidth / 2, kRowHeight / 2, "m_Background"))
        .withChild(sprite("QUV_Texture_UI_2.plist", "QUV_UI_Hero_List_Profession_Zhan.png", 140, 110, "m_TypeIcon"))
        .withChild(label("m_NameLabel", 170, 110, 24, "", true))
        .withChild(label("m_LevelLabel", 170, 75, 20, "", true))
        .withChild(holder("CCNode", "m_StarPlaceholder", 230, 46, 0, 0))
        .withChild(step)
        .withChild(label(nullptr, 300, 110, 18, "生命", true))
        .withChild(label("m_HealthLabel", 344, 110, 18, "", true))
        .withChild(label(nullptr, 300, 78, 18, "攻击", true))
        .withChild(label("m_AttackLabel", 344, 78, 18, "", true))
        .withChild(label(nullptr, 300, 46, 18, "防御", true))
        .withChild(label("m_DefenceLabel", 344, 46, 18, "", true))
        .withChild(label("m_FightState", 130, 14, 16, "出战中", true))
        .withChild(label("m_CannotFightState", 130, 14, 16, "经验武将，不能出战", true))
        .withChild(menu()
                       .withChild(rowCardItem("onCheckItem:"))
                       .withChild(item("m_UpgradeMenuItem", "onMenuItem:", kSheet, "QUV_UI_Hero_Slot.png", 496, 108))
                       .withChild(item("m_EvolveMenuItem", "onMenuItem:", kSheet, "QUV_UI_Hero_Slot.png", 496, 40)));
}

// A soul row: the model's card with the soul mark, its souls, and recruit or what is missing.
lw::Node npcSoulInfo()
{
    return lw::Node("NPCSoulInfoControl")
        .withChild(heroSprite("QUV_UI_Hero_Row.png", kRowWidth / 2, kRowHeight / 2))
        .withChild(sprite("QUV_Texture_UI_2.plist", "QUV_UI_Hero_List_Profession_Zhan.png", 140, 110, "m_TypeIcon"))
        .withChild(label("m_NameLabel", 170, 110, 24, "", true))
        .withChild(label(nullptr, 170, 70, 20, "拥有", true))
        .withChild(label("m_OwnedLabel", 230, 70, 20, "", true))
        .withChild(holder("CCNode", "m_StarPlaceholder", 230, 34, 0, 0))
        .withChild(label("m_HintLabel", 400, 90, 20, "还差将魂", true))
        .withChild(label("m_HintNumLabel", 420, 55, 26, "", true))
        .withChild(menu()
                       .withChild(rowCardItem("onCheckItem:"))
                       .withChild(item("m_ZhaomuMenuItem", "onZhaomu:", kControlsSheet, "QUV_UI_Face_Recruit.png", 500, 75)));
}

} // namespace

std::vector<equipmentlayouts::Picture> preloadedPictures()
{
    std::vector<equipmentlayouts::Picture> pictures;
    // Each painter captures its own index by value, because it runs after the loop has ended; it
    // draws frame i of kLightFrames.
    for (int i = 0; i < kLightFrames; ++i)
        pictures.push_back({lightFrame(i), [i] {
                                return sampleart::effectFrame(sampleart::EffectStyle::Glow, palette::kGold, 200, i, kLightFrames);
                            }});
    return pictures;
}

void addHeroAnimations(sampleart::AnimationList& animations)
{
    // The names are built with lightFrame, as in preloadedPictures, so the animation refers to
    // frames those pictures supply.
    std::vector<std::string> frames;
    for (int i = 0; i < kLightFrames; ++i)
        frames.push_back(lightFrame(i));
    animations.add("QUV_Anim_Hero_Light_Background", frames, 0.15f);
}

void writeHeroLayouts(const std::string& root, std::vector<std::string>& failures)
{
    sampleart::SpriteSheet sheet;
    // Each paint call draws its picture once, as the frame is added.
    for (const equipmentlayouts::Picture& each : ownPictures())
        sheet.add(each.frame, each.paint());
    // A failed sheet is recorded under its .plist name, and the layouts are still written after
    // it.
    if (!sheet.write(root, kSheetStem))
        failures.push_back(kSheet);
    // All seven layout trees are built here, before any of them is written, and are then written
    // in this order.
    const struct {
        const char* name;
        lw::Node node;
    } kLayouts[] = {
        {"QUV_UIControl_HeroTeam", heroTeam()},
        {"QUV_UIControl_HeroCardInfo", heroCardInfo()},
        {"QUV_UIControl_HeroCardReview", heroCardReview()},
        {"QUV_UIControl_HeroSwitchTeam", heroSwitchTeam()},
        {"QUV_UIControl_NPCAssetsTable", npcAssetsTable()},
        {"QUV_UIControl_NPCInfo", npcInfo()},
        {"QUV_UIControl_NPCSoulInfo", npcSoulInfo()},
    };
    for (const auto& layout : kLayouts)
        writeLayout(root, layout.name, layout.node, failures);
}

} // namespace herolayouts
