#include "HeroGrowthLayouts.h"

#include <functional>

#include "LayoutPieces.h"
#include "Painters.h"
#include "SpriteSheet.h"

namespace herogrowthlayouts {

namespace {

namespace lw = layoutwriter;
using namespace layoutpieces;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

const char* const kSheet = "QUV_Texture_UI_HeroGrowth.plist";
const char* const kCardsSheet = "QUV_Texture_Cards_1.plist";
const char* const kListSheet = "QUV_Texture_UI_2.plist";
const char* const kControlsSheet = "QUV_Texture_UI_Controls.plist";
// The skill icons the sample skills name.
const int kSkillIcons[] = {1, 2, 5, 6, 7, 10, 17};
// Grounds for names in quality colours, which admit no one ground: a light grey for the
// blue and purple ones, with the words' ink on it, and a dark one for the white and green.
const Colour kNameGround = Colour::rgb(0xa0a0aa);
const Colour kNameInk = Colour::rgb(0x2b2b33);
const Colour kDarkNameGround = Colour::rgb(0x151c2a);

struct Picture {
    std::string frame;
    std::function<Image()> paint;
};

std::vector<Picture> pictures()
{
    std::vector<Picture> list = {
        {"QUV_UI_Growth_Popup.png", [] { return sampleart::panel(580, 800); }},
        {"QUV_UI_Growth_Dialog.png", [] { return sampleart::panel(480, 460); }},
        {"QUV_UI_Growth_List.png", [] { return sampleart::panel(340, 560); }},
        {"QUV_UI_Growth_Numbers.png", [] { return sampleart::plate("", 280, 210, palette::kPanelLight); }},
        {"QUV_UI_Growth_Row.png", [] { return sampleart::plate("", 300, 146, palette::kPanel.shade(0.15f)); }},
        // The exclusive items' plates: their names show in their quality's colour.
        {"QUV_UI_Growth_NamePlate.png", [] { return sampleart::plate("", 124, 40, kNameGround); }},
        {"QUV_UI_Growth_DarkNamePlate.png", [] { return sampleart::plate("", 124, 40, kDarkNameGround); }},
        // A figure's field, which stays empty until the screen has the figure.
        {"QUV_UI_Growth_Field.png", [] { return sampleart::plate("", 144, 34, palette::kPanel.shade(-0.45f)); }},
        {"QUV_UI_Growth_Step.png", [] { return sampleart::roundIcon("", palette::kGold.shade(-0.6f), 32); }},
        {"QUV_UI_Growth_Avatar.png", [] { return Image(8, 8); }},
        {"QUV_UI_Growth_Tap.png", [] { return Image(56, 70); }},
        {"QUV_UI_Growth_Arrow.png", [] { return sampleart::plate("→", 60, 40, palette::kPanel, 32); }},
        {"QUV_UI_Growth_TitleDescription.png", [] { return sampleart::plate("武将详情", 240, 56, palette::kTrim.shade(-0.3f), 28); }},
        {"QUV_UI_Growth_TitleXiejia.png", [] { return sampleart::plate("武将卸甲", 240, 56, palette::kTrim.shade(-0.3f), 28); }},
        {"QUV_UI_Growth_TitleUpgrade.png", [] { return sampleart::plate("武将升级", 240, 56, palette::kTrim.shade(-0.3f), 28); }},
        {"QUV_UI_Growth_TitleEvolve.png", [] { return sampleart::plate("武将进阶", 240, 56, palette::kTrim.shade(-0.3f), 28); }},
        {"QUV_UI_Growth_Ingot.png", [] { return sampleart::roundIcon("元", palette::kGold, 36); }},
        {"QUV_UI_Growth_Copper.png", [] { return sampleart::roundIcon("铜", palette::kTrim.shade(-0.2f), 36); }},
        {"QUV_UI_Growth_Pill.png", [] { return sampleart::roundIcon("丹", Colour::rgb(0xd05a9a), 36); }},
        {"QUV_UI_Growth_Flash.png", [] {
             Image image(140, 190);
             image.radialGlow(70, 95, 95, Colour{255, 250, 210, 200}, Colour{255, 250, 210, 0});
             return image;
         }},
    };
    for (int icon : kSkillIcons)
        list.push_back({"QUV_Skill_Icon" + std::to_string(icon) + ".png", [icon] {
                            return sampleart::roundIcon(std::to_string(icon), palette::kHero.shade(-0.1f), 48);
                        }});
    return list;
}

lw::Node own(const char* frame, float x, float y) { return sprite(kSheet, frame, x, y); }

// A label; with a width it wraps its text, left-aligned.
lw::Node text(const char* member, float x, float y, float fontSize, const char* initial = "", float width = 0)
{
    lw::Node node = label(member, x, y, fontSize, initial);
    if (width > 0)
        node.with(lw::size("dimensions", width, 0)).with(lw::integerLabeled("horizontalAlignment", 0));
    return node;
}

// Words on the names' ground, until the screen colours them.
lw::Node onLight(lw::Node node)
{
    return node.with(lw::color3("color", kNameInk.r, kNameInk.g, kNameInk.b));
}

lw::Node blankMenu(const char* member) { return sized(menu(member), 640, 960); }

lw::Node dimmer()
{
    return sized(at(lw::Node("CCLayerColor"), 0, 0), 640, 960)
        .with(lw::color3("color", 0, 0, 0))
        .with(lw::byteValue("opacity", 150));
}

// The big popup (580 x 800 about the screen's middle): its title and close item inside its
// top edge.
constexpr float kTitleY = 842;
constexpr float kCloseX = 572, kCloseY = 846;

lw::Node close(const char* member, float x, float y)
{
    return item(member, "onClose:", kControlsSheet, "QUV_UI_Face_Close.png", x, y);
}

// 132 x 180: frame, picture, profession, stars, name plate and the quality's colour.
lw::Node cardLarge()
{
    return sized(lw::Node("CardLargeControl"), 132, 180)
        .withChild(sprite(kCardsSheet, "QUV_Card_White.png", 66, 90).member(lw::kDocumentRoot, "m_CardFrame"))
        .withChild(own("QUV_UI_Growth_Avatar.png", 66, 100).member(lw::kDocumentRoot, "m_Avatar"))
        .withChild(sprite(kListSheet, "QUV_UI_Profession_Zhan.png", 20, 160)
                       .with(lw::scaleLock("scale", 0.7f, 0.7f))
                       .member(lw::kDocumentRoot, "m_ProfessionSprite"))
        .withChild(at(lw::Node("CCNode"), 66, 46).member(lw::kDocumentRoot, "m_StarPlaceholder"))
        .withChild(at(lw::Node("CCNode"), 66, 14)
                       .member(lw::kDocumentRoot, "m_NameNode")
                       .withChild(text("m_NameLabel", 0, 0, 18)))
        .withChild(sprite(kCardsSheet, "QUV_Anim_Card_Blue_1.png", 66, 96).member(lw::kDocumentRoot, "m_ColorSprite"));
}

// The words of a basic-info panel's four figures, from the panel's lower left at (x, y).
lw::Node panelCaptions(float x, float y)
{
    lw::Node captions = at(lw::Node("CCNode"), x, y);
    const char* words[] = {"等级", "生命", "攻击", "防御"};
    for (int i = 0; i < 4; ++i)
        captions.withChild(text(nullptr, 44, 150.0f - 30 * i, 20, words[i]));
    return captions;
}

// 280 x 210 from its lower left: name and step badge, the captions and numbers with their
// previews, the experience text and the bar's place.
lw::Node basicInfo()
{
    lw::Node captions = panelCaptions(0, 0).member(lw::kDocumentRoot, "m_TitleHeadersNode");
    lw::Node step = own("QUV_UI_Growth_Step.png", 254, 186).member(lw::kDocumentRoot, "m_QualityLevel");
    step.withChild(text(nullptr, 16, 16, 18, "").with(lw::integer("tag", 1)));
    return sized(lw::Node("HeroBasicInfoPanel"), 280, 210)
        .withChild(own("QUV_UI_Growth_Numbers.png", 140, 105).member(lw::kDocumentRoot, "m_Background"))
        .withChild(text("m_NameLabel", 130, 186, 24))
        .withChild(step)
        .withChild(captions)
        .withChild(text("m_LevelLabel", 130, 150, 20))
        .withChild(text("m_LevelPreviewLabel", 130, 150, 20).with(lw::check("visible", false)))
        .withChild(text("m_HPLabel", 130, 120, 20))
        .withChild(text("m_HPPreviewLabel", 210, 120, 20).with(lw::check("visible", false)))
        .withChild(text("m_AttackLabel", 130, 90, 20))
        .withChild(text("m_AttackPreviewLabel", 210, 90, 20).with(lw::check("visible", false)))
        .withChild(text("m_DefenceLabel", 130, 60, 20))
        .withChild(text("m_DefencePreviewLabel", 210, 60, 20).with(lw::check("visible", false)))
        .withChild(text("m_EXPLabel", 140, 34, 16))
        .withChild(sized(at(lw::Node("CCNode"), 80, 8), 120, 12).member(lw::kDocumentRoot, "m_ExpSliderPlaceholder"));
}

lw::Node description()
{
    return sized(lw::Node("HeroDescriptionControl"), 640, 960)
        .withChild(dimmer())
        .withChild(blankMenu("m_BlankMenu"))
        .withChild(own("QUV_UI_Growth_Popup.png", 320, 480))
        .withChild(own("QUV_UI_Growth_TitleDescription.png", 320, kTitleY))
        .withChild(subFile("QUV_UIControl_CardLarge.ccbi", "m_CardAvatar", 60, 620))
        .withChild(subFile("QUV_UIControl_HeroBasicInfo.ccbi", "m_BasicInfoPanel", 310, 600))
        .withChild(text(nullptr, 90, 560, 20, "普通技能"))
        .withChild(text("m_NormalSkillDescriptionLabel", 330, 530, 18, "", 440))
        .withChild(text(nullptr, 90, 480, 20, "特殊技能"))
        .withChild(own("QUV_Skill_Icon1.png", 80, 430).member(lw::kDocumentRoot, "m_SpecialSkillIcon"))
        .withChild(text("m_SpecialSkillNameLabel", 180, 440, 20))
        .withChild(text("m_SpecialSkillDescriptionLabel", 360, 420, 18, "", 320))
        .withChild(text("m_HeroDescriptionLabel", 320, 340, 18, "", 500))
        .withChild(text(nullptr, 100, 270, 20, "专属装备"))
        // A plate for each name, whose colour the quality gives: the sample heroes' first
        // exclusive item is blue (a weapon or an ornament) and a second one green (an armour).
        .withChild(own("QUV_UI_Growth_NamePlate.png", 220, 270))
        .withChild(own("QUV_UI_Growth_DarkNamePlate.png", 350, 270))
        .withChild(own("QUV_UI_Growth_DarkNamePlate.png", 480, 270))
        .withChild(onLight(text("m_ExclusiveLabel1", 220, 270, 20)))
        .withChild(text("m_ExclusiveLabel2", 350, 270, 20))
        .withChild(text("m_ExclusiveLabel3", 480, 270, 20))
        .withChild(menu("m_XiejiaMenu")
                       .withChild(item("m_XiejiaMenuItem", "onXiejia:", kControlsSheet, "QUV_UI_Face_Dismantle.png", 320, 160)))
        .withChild(menu("m_CloseMenu").withChild(close("m_CloseMenuItem", kCloseX, kCloseY)));
}

// A figure in its field.
lw::Node figure(const char* member, float x, float y)
{
    return own("QUV_UI_Growth_Field.png", x, y).withChild(text(member, 72, 17, 20));
}

// A returned hero: its small card (tag 1), name (tag 2) and count (tag 3).
lw::Node returned(const char* member, float x)
{
    return at(lw::Node("CCNode"), x, 560)
        .member(lw::kDocumentRoot, member)
        .withChild(subFile("QUV_UIControl_CardSmall.ccbi", nullptr, -40, 0).with(lw::integer("tag", 1)))
        .withChild(text(nullptr, -10, -20, 18).with(lw::integer("tag", 2)))
        .withChild(text(nullptr, 30, -20, 18).with(lw::integer("tag", 3)));
}

lw::Node xiejia()
{
    return sized(lw::Node("HeroXiejiaControl"), 640, 960)
        .withChild(dimmer())
        .withChild(blankMenu("m_BlankMenu"))
        .withChild(own("QUV_UI_Growth_Dialog.png", 320, 540))
        .withChild(own("QUV_UI_Growth_TitleXiejia.png", 320, 736))
        .withChild(text(nullptr, 320, 690, 20, "卸甲后武将回到1级，返还："))
        // The first returned model in the middle: a hero gives back cards of its own model.
        .withChild(returned("m_CardNodeA", 320))
        .withChild(returned("m_CardNodeB", 200))
        .withChild(returned("m_CardNodeC", 440))
        .withChild(own("QUV_UI_Growth_Pill.png", 250, 480))
        .withChild(text("m_JJDLabel", 320, 480, 22))
        .withChild(text(nullptr, 170, 430, 20, "拥有"))
        .withChild(own("QUV_UI_Growth_Ingot.png", 220, 430))
        .withChild(text("m_OwnedYuanbaoLabel", 280, 430, 20))
        .withChild(text(nullptr, 370, 430, 20, "花费"))
        .withChild(own("QUV_UI_Growth_Ingot.png", 420, 430))
        .withChild(text("m_CostYuanbaoLabel", 480, 430, 20))
        .withChild(menu()
                       .withChild(item("m_ConfirmMenuItem", "onConfirm:", kControlsSheet, "QUV_UI_Face_Confirm.png", 320, 360))
                       .withChild(close(nullptr, 528, 740)));
}

// A modal list: its panel, the list's place, and the menus that close it or keep taps.
lw::Node table(const char* className, bool withMenus)
{
    lw::Node root = sized(lw::Node(className), 640, 960).withChild(dimmer());
    if (withMenus)
        root.withChild(blankMenu("m_BlankMenu"));
    root.withChild(own("QUV_UI_Growth_List.png", 320, 480));
    if (withMenus)
        root.withChild(sized(at(menu("m_PlaceholderMenu"), 150, 200), 340, 560));
    return root.withChild(sized(at(lw::Node("CCNode"), 160, 220), 320, 500).member(lw::kDocumentRoot, "m_TableContainer"));
}

// A row of 300 x 150 (75 points at the set's 2 pixels a point): the hero's card at 1.15,
// name and profession, numbers and its button. The button stands high on the right, with
// nothing read above it in the row: the tutorial's arrow stands on it there and its words
// beyond the row, so that they cover nothing of the row they point into.
lw::Node heroRow(const char* className, const char* button, const char* selector, const char* face, bool avatarMenu,
                 bool profession)
{
    lw::Node buttons = menu("m_Menu").withChild(item(button, selector, kControlsSheet, face, 240, 92)
                                                    .with(lw::scaleLock("scale", 0.6f, 0.6f)));
    // The card's tap: in a menu of its own where the row has one, else beside the button.
    lw::Node avatar = menu("m_AvatarMenu");
    (avatarMenu ? avatar : buttons)
        .withChild(at(lw::Node("CCMenuItemImage"), 50, 70)
                       .with(lw::spriteFrame("normalSpriteFrame", kSheet, "QUV_UI_Growth_Tap.png"))
                       .with(lw::scaleLock("scale", 1.6f, 1.6f))
                       .with(lw::block("block", "onCheckItem:", lw::kDocumentRoot)));
    lw::Node row = sized(lw::Node(className), 300, 150)
                       .withChild(own("QUV_UI_Growth_Row.png", 150, 75))
                       .withChild(subFile("QUV_UIControl_CardSmall.ccbi", "m_CardAvatar", 6, 8, 1.15f))
                       .withChild(label("m_NameLabel", 146, 118, 22, "", true));
    // Each figure on its own line after its word, in a column beside the card.
    const char* words[] = {"生命", "攻击", "防御"};
    const char* figures[] = {"m_HealthValueLabel", "m_AttackValueLabel", "m_DefenceValueLabel"};
    for (int i = 0; i < 3; ++i) {
        row.withChild(label(nullptr, 104, 92.0f - 24 * i, 16, words[i], true));
        row.withChild(label(figures[i], 142, 92.0f - 24 * i, 16, "", true));
    }
    if (profession)
        row.withChild(sprite(kListSheet, "QUV_UI_Hero_List_Profession_Zhan.png", 130, 130).member(lw::kDocumentRoot, "m_TypeIcon"));
    row.withChild(buttons);
    if (avatarMenu)
        row.withChild(avatar);
    return row;
}

// Four material slots tagged 0 to 3, the costs and the one-key and upgrade buttons.
lw::Node upgrade()
{
    lw::Node slots = menu("m_Menu");
    for (int tag = 0; tag < 4; ++tag)
        slots.withChild(item(nullptr, "onCardMenuItem:", kSheet, "QUV_UI_Growth_Tap.png", 110.0f + 140 * tag, 330)
                            .with(lw::integer("tag", tag)));
    return sized(lw::Node("HeroUpgradeControl"), 640, 960)
        .withChild(dimmer())
        .withChild(blankMenu("m_BlankMenu"))
        .withChild(own("QUV_UI_Growth_Popup.png", 320, 480))
        .withChild(own("QUV_UI_Growth_TitleUpgrade.png", 320, kTitleY))
        .withChild(subFile("QUV_UIControl_CardLarge.ccbi", "m_CardAvatar", 60, 600))
        .withChild(subFile("QUV_UIControl_HeroBasicInfo.ccbi", "m_BasicInfoPanel", 310, 580))
        .withChild(text(nullptr, 320, 450, 20, "点空位或「筛选」选择被吞噬的武将，再看花费与经验"))
        .withChild(slots)
        // Each figure in its field: the cost and the experience stay blank until a material
        // is chosen.
        .withChild(own("QUV_UI_Growth_Copper.png", 124, 238))
        .withChild(figure("m_TongqianOwnedLabel", 230, 238))
        .withChild(text(nullptr, 384, 238, 20, "花费"))
        .withChild(figure("m_TongqianWillCostLabel", 500, 238))
        .withChild(text(nullptr, 110, 194, 20, "获得经验"))
        .withChild(figure("m_EXPWillGetLabel", 230, 194))
        .withChild(text(nullptr, 364, 194, 20, "满级还需"))
        .withChild(figure("m_EXPFullNeedLabel", 500, 194))
        .withChild(menu("m_OptMenu")
                       .withChild(item("m_FilterCardMenuItem", "onFilter:", kControlsSheet, "QUV_UI_Face_Filter.png", 200, 130))
                       .withChild(item("m_UpgradeMenuItem", "onUpgrade:", kControlsSheet, "QUV_UI_Face_Train.png", 440, 130)))
        .withChild(menu("m_CloseMenu").withChild(close(nullptr, kCloseX, kCloseY)));
}

// The evolve screen's two panels, shown smaller, whose own captions the screen hides: the
// screen's layout writes each panel's words where the panel has them.
constexpr float kBeforeX = 36, kAfterX = 352, kPanelY = 392, kPanelScale = 0.9f;

lw::Node evolve()
{
    lw::Node animation = at(lw::Node("CCNode"), 0, 0).member(lw::kDocumentRoot, "m_AnimationNode");
    animation.withChild(own("QUV_UI_Growth_Flash.png", 486, 710).member(lw::kDocumentRoot, "m_CardAnimationSprite"));
    for (int i = 1; i <= 3; ++i)
        animation.withChild(own("QUV_UI_Growth_Step.png", 600, 500.0f - 30 * i)
                                .member(lw::kDocumentRoot, ("m_AttributeAnimationSprite" + std::to_string(i)).c_str()));
    return sized(lw::Node("HeroEvolveControl"), 640, 960)
        .withChild(dimmer())
        .withChild(blankMenu("m_BlankMenu"))
        .withChild(own("QUV_UI_Growth_Popup.png", 320, 480))
        .withChild(own("QUV_UI_Growth_TitleEvolve.png", 320, kTitleY))
        .withChild(subFile("QUV_UIControl_CardLarge.ccbi", "m_CardAvatarBeforeEvolve", 88, 620))
        .withChild(own("QUV_UI_Growth_Arrow.png", 320, 710))
        .withChild(subFile("QUV_UIControl_CardLarge.ccbi", "m_CardAvatarAfterEvolve", 420, 620))
        .withChild(subFile("QUV_UIControl_HeroBasicInfo.ccbi", "m_BasicInfoPanelBeforeEvolve", kBeforeX, kPanelY, kPanelScale))
        .withChild(subFile("QUV_UIControl_HeroBasicInfo.ccbi", "m_BasicInfoPanelAfterEvolve", kAfterX, kPanelY, kPanelScale))
        .withChild(panelCaptions(kBeforeX, kPanelY).with(lw::scaleLock("scale", kPanelScale, kPanelScale)))
        .withChild(panelCaptions(kAfterX, kPanelY).with(lw::scaleLock("scale", kPanelScale, kPanelScale)))
        .withChild(at(lw::Node("CCNode"), 180, 300)
                       .member(lw::kDocumentRoot, "m_ConsumeJJDNode")
                       .withChild(own("QUV_UI_Growth_Pill.png", -50, 0))
                       .withChild(text("m_ConsumeJJDHaveLabel", 0, 0, 22))
                       .withChild(text("m_ConsumeJJDNeedLabel", 40, 0, 22)))
        // The card of the model to give, large enough for its name above it to read.
        .withChild(at(lw::Node("CCNode"), 460, 300)
                       .member(lw::kDocumentRoot, "m_ConsumeCardNode")
                       .withChild(subFile("QUV_UIControl_CardSmall.ccbi", "m_ConsumeCard", -110, -54, 1.2f))
                       .withChild(text("m_ConsumeCardHaveLabel", 0, 0, 22))
                       .withChild(text("m_ConsumeCardNeedLabel", 40, 0, 22)))
        .withChild(own("QUV_UI_Growth_Copper.png", 170, 230))
        .withChild(text("m_OwnedTongqianLabel", 250, 230, 20))
        .withChild(text(nullptr, 370, 230, 20, "花费"))
        .withChild(text("m_CosumeTongqianLabel", 440, 230, 20))
        .withChild(menu()
                       .withChild(item("m_EvolveMenuItem", "onEvolve:", kControlsSheet, "QUV_UI_Face_Ascend.png", 320, 140))
                       .withChild(close(nullptr, kCloseX, kCloseY)))
        .withChild(animation);
}

// The upgrade's and evolution's effect frames, each set in its own sheet as the game loads them.
bool writeEffects(const std::string& root, std::vector<std::string>& failures)
{
    using sampleart::EffectStyle;
    sampleart::SpriteSheet upgradeSheet, evolveSheet;
    sampleart::AnimationList upgradeList, evolveList;
    const struct {
        const char* name;
        const char* stem;
        EffectStyle style;
        Colour colour;
        int size, frames;
        sampleart::SpriteSheet* sheet;
        sampleart::AnimationList* list;
    } effects[] = {
        {"QUV_Hero_Upgrade_Begin", "QUV_Hero_Upgrade_Begin", EffectStyle::Burst, palette::kGold, 96, 5, &upgradeSheet, &upgradeList},
        {"QUV_Hero_Upgrade_Card_Fly", "QUV_Hero_Upgrade_Card_Fly", EffectStyle::Bolt, Colour::rgb(0x8fd8ff), 64, 4, &upgradeSheet, &upgradeList},
        {"QUV_Hero_Upgrade_End", "QUV_Hero_Upgrade_End", EffectStyle::Ring, palette::kGold, 160, 6, &upgradeSheet, &upgradeList},
        {"QUV_Character_Evolve", "QUV_Character_Evolve", EffectStyle::Sparkle, Colour::rgb(0xffe08a), 160, 8, &evolveSheet, &evolveList},
        {"QUV_Effect_Attribute_Add", "QUV_Effect_Attribute_Add", EffectStyle::Glow, palette::kHeal, 48, 5, &evolveSheet, &evolveList},
    };
    for (const auto& effect : effects) {
        std::vector<std::string> frames;
        for (int i = 0; i < effect.frames; ++i) {
            frames.push_back(std::string(effect.stem) + "_" + std::to_string(i + 1) + ".png");
            effect.sheet->add(frames.back(), sampleart::effectFrame(effect.style, effect.colour, effect.size, i, effect.frames));
        }
        effect.list->add(effect.name, frames, 0.08f);
    }
    bool ok = true;
    for (const auto& [sheet, stem] : {std::make_pair(&upgradeSheet, "QUV_Texture_Effect_Upgrade"),
                                      std::make_pair(&evolveSheet, "QUV_Texture_Effect_Evolve")})
        if (!sheet->write(root, stem)) {
            failures.push_back(std::string(stem) + ".plist");
            ok = false;
        }
    for (const auto& [list, name] : {std::make_pair(&upgradeList, "HeroUpgradeAnimations.plist"),
                                     std::make_pair(&evolveList, "HeroEvolveAnimation.plist")})
        if (!list->write(root, name)) {
            failures.push_back(name);
            ok = false;
        }
    return ok;
}

} // namespace

void writeHeroGrowthLayouts(const std::string& root, std::vector<std::string>& failures)
{
    sampleart::SpriteSheet sheet;
    for (const Picture& each : pictures())
        sheet.add(each.frame, each.paint());
    if (!sheet.write(root, "QUV_Texture_UI_HeroGrowth"))
        failures.push_back(kSheet);
    writeEffects(root, failures);
    writeLayout(root, "QUV_UIControl_CardLarge", cardLarge(), failures);
    writeLayout(root, "QUV_UIControl_HeroBasicInfo", basicInfo(), failures);
    writeLayout(root, "QUV_UIControl_HeroDescription", description(), failures);
    writeLayout(root, "QUV_UIControl_HeroXiejia", xiejia(), failures);
    writeLayout(root, "QUV_UIControl_HeroReplaceTable", table("HeroReplaceTableControl", true), failures);
    writeLayout(root, "QUV_UIControl_HeroReplaceCell",
                heroRow("HeroReplaceCell", "m_ReplaceMenuItem", "onReplace:", "QUV_UI_Face_Field.png", false, true), failures);
    writeLayout(root, "QUV_UIControl_HeroConsumeTable", table("HeroConsumeTableControl", false), failures);
    writeLayout(root, "QUV_UIControl_HeroConsumeCell",
                heroRow("HeroConsumeCell", "m_ConsumeMenuItem", "onConsume:", "QUV_UI_Face_Choose.png", true, false), failures);
    writeLayout(root, "QUV_UIControl_HeroUpgrade", upgrade(), failures);
    writeLayout(root, "QUV_UIControl_HeroEvolve", evolve(), failures);
}

} // namespace herogrowthlayouts
