#include "ResultLayouts.h"

#include <cmath>
#include <functional>

#include "LayoutWriter.h"
#include "Painters.h"
#include "SpriteSheet.h"

namespace resultlayouts {

namespace {

namespace lw = layoutwriter;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

// The panels and popups come up after a battle, once the menu's sheets are back: their
// pictures are in a sheet the splash preloads. The banner plays in the battle, so its
// pictures are in a battle atlas, loaded for the battle and released after it.
const char* const kSheet = "QUV_Texture_UI_3.plist";
const char* const kBannerSheet = "QUV_Texture_Skill.plist";
// Frames the game preloads (the stamps, the banner's state words, the bar) and the kit's
// button faces, whose frames only place the items until the screens dress them.
const char* const kInterfaceSheet = "QUV_Texture_UI.plist";
const char* const kControlsSheet = "QUV_Texture_UI_Controls.plist";
const char* const kFont = "WenQuanYi Zen Hei";

const Colour kDefeat = Colour::rgb(0xc8413a);
// The banner's lights: drawn this wide, shown at twice it.
const int kLightSide = 210;
const Colour kDusk = Colour::rgb(0x5a6478);

// A light of soft rays around a bright core, turned by the banner.
Image rays(int size, Colour colour)
{
    Image image(size, size);
    const float c = size / 2.0f;
    for (int ray = 0; ray < 12; ++ray) {
        const float a = ray * 3.14159265f / 6, b = a + 0.16f;
        image.polygon({c, c, c + c * std::cos(a), c + c * std::sin(a), c + c * std::cos(b), c + c * std::sin(b)},
                      colour.withAlpha(110));
    }
    image.radialGlow(c, c, c * 0.6f, colour.withAlpha(230), colour.withAlpha(0));
    return image;
}

// A word on a ribbon, the pieces that slide in from the sides.
Image ribbon(const std::string& word, int width, int height, Colour colour)
{
    Image image(width, height);
    const float w = float(width), h = float(height);
    image.polygon({0, 0, w, 0, w - h * 0.3f, h * 0.5f, w, h, 0, h, h * 0.3f, h * 0.5f}, colour.shade(-0.35f));
    image.text(word, 0, 0, w, h, h * 0.55f, palette::kText);
    return image;
}

// A light that rises: a narrow beam, brightest at its top.
Image beam(int width, int height)
{
    Image image(width, height);
    image.verticalGradient(width * 0.3f, 0, width * 0.4f, float(height), palette::kGold.withAlpha(230),
                           palette::kGold.withAlpha(0));
    image.radialGlow(width / 2.0f, width / 2.0f, width / 2.0f, Colour{255, 250, 220, 255}, Colour{255, 250, 220, 0});
    return image;
}

using sampleart::Picture;

std::vector<Picture> bannerPictures()
{
    return {
        // Drawn at half their size and shown at twice it (soft rays look the same), so the
        // battle atlas that carries them, read in the frame that builds the battle, holds a
        // quarter as many of their pixels.
        {"QUV_UI_Result_LightWin.png", [] { return rays(kLightSide, palette::kGold); }},
        {"QUV_UI_Result_LightFail.png", [] { return rays(kLightSide, kDefeat.shade(-0.2f)); }},
        {"QUV_UI_Result_Star.png",
         [] { return sampleart::effectFrame(sampleart::EffectStyle::Sparkle, Colour{255, 248, 200, 255}, 64, 0, 1); }},
        {"QUV_UI_Result_TextBattle.png", [] { return ribbon("战斗", 200, 90, palette::kGold); }},
        {"QUV_UI_Result_TextBattleFail.png", [] { return ribbon("战斗", 200, 90, kDusk); }},
        {"QUV_UI_Result_TextFail.png", [] { return ribbon("失败", 200, 90, kDefeat); }},
    };
}

std::vector<Picture> pictures()
{
    return {
        {"QUV_UI_Result_Panel.png", [] { return sampleart::panel(560, 760); }},
        {"QUV_UI_Result_PopupPanel.png", [] { return sampleart::panel(440, 560); }},
        {"QUV_UI_Result_LevelPanel.png", [] { return sampleart::panel(480, 240); }},
        {"QUV_UI_Result_TitleWin.png", [] { return sampleart::plate("战斗胜利", 300, 70, palette::kGold.shade(-0.3f), 36); }},
        {"QUV_UI_Result_TitleLose.png", [] { return sampleart::plate("战斗失败", 300, 70, kDefeat.shade(-0.2f), 36); }},
        {"QUV_UI_Result_TitleLevel.png", [] { return sampleart::plate("主公升级", 260, 64, palette::kGold.shade(-0.3f), 32); }},
        {"QUV_UI_Result_Slot.png", [] { return sampleart::plate("?", 96, 120, palette::kPanelLight, 40); }},
        {"QUV_UI_Result_RewardFrame.png", [] { return sampleart::plate("", 480, 180, palette::kPanel.shade(-0.2f)); }},
        {"QUV_UI_Result_Heroes.png",
         [] { return sampleart::button("武将", 180, 64, sampleart::ButtonLook::Normal, palette::kHero); }},
        {"QUV_UI_Result_Equips.png",
         [] { return sampleart::button("装备", 180, 64, sampleart::ButtonLook::Normal, palette::kHero); }},
        {"QUV_UI_Result_Ingot.png", [] { return sampleart::roundIcon("元", palette::kGold, 48); }},
        {"QUV_UI_Result_Copper.png", [] { return sampleart::roundIcon("铜", palette::kTrim.shade(-0.2f), 48); }},
        {"QUV_UI_Result_Conquered.png", [] { return sampleart::plate("已攻占", 200, 60, palette::kHeal.shade(-0.35f), 30); }},
        // Drawn at half the screen's size and shown at twice it: a gradient and a glow look
        // the same for a quarter of the texture.
        {"QUV_UI_Result_ChapterBackground.png", [] {
             Image image(320, 480);
             image.verticalGradient(0, 0, 320, 480, Colour::rgb(0x2a3a5c), Colour::rgb(0x6b4a2f));
             image.radialGlow(160, 150, 150, palette::kGold.withAlpha(120), palette::kGold.withAlpha(0));
             return image;
         }},
        {"QUV_UI_Result_Beam.png", [] { return beam(60, 200); }},
        {"QUV_UI_Result_Glow.png", [] {
             Image image(48, 48);
             image.radialGlow(24, 24, 24, Colour{255, 255, 255, 230}, Colour{255, 255, 255, 0});
             return image;
         }},
    };
}

lw::Node at(lw::Node node, float x, float y)
{
    node.with(lw::position("position", x, y));
    return node;
}

lw::Node sized(lw::Node node, float width, float height)
{
    node.with(lw::size("contentSize", width, height));
    return node;
}

lw::Node picture(const char* sheet, const char* frame, float x, float y)
{
    return at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", sheet, frame));
}

lw::Node own(const char* frame, float x, float y) { return picture(kSheet, frame, x, y); }
lw::Node bannerPicture(const char* frame, float x, float y) { return picture(kBannerSheet, frame, x, y); }

// A label; bound to the screen when a member is named, showing `initial` until then.
lw::Node text(const char* member, float x, float y, float fontSize, const char* initial = "", float width = 0)
{
    lw::Node node = at(lw::Node("CCLabelTTF"), x, y)
                        .with(lw::fontTTF("fontName", kFont))
                        .with(lw::floatScale("fontSize", fontSize))
                        .with(lw::text("string", initial))
                        .with(lw::color3("color", palette::kText.r, palette::kText.g, palette::kText.b));
    if (width > 0)
        node.with(lw::size("dimensions", width, 0)).with(lw::integerLabeled("horizontalAlignment", 1));
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

lw::Node item(const char* member, const char* selector, const char* sheet, const char* frame, float x, float y)
{
    lw::Node node = at(lw::Node("CCMenuItemImage"), x, y)
                        .with(lw::spriteFrame("normalSpriteFrame", sheet, frame))
                        .with(lw::block("block", selector, lw::kDocumentRoot));
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

lw::Node confirm(const char* member, float x, float y)
{
    return item(member, "onConfirm:", kControlsSheet, "QUV_UI_Face_Confirm.png", x, y);
}

lw::Node menu() { return at(lw::Node("CCMenu"), 0, 0); }

// Dims the battle or menu below over the whole screen.
lw::Node dimmer(const char* member, uint8_t opacity)
{
    lw::Node node = sized(at(lw::Node("CCLayerColor"), 0, 0), 640, 960)
                        .with(lw::color3("color", 0, 0, 0))
                        .with(lw::byteValue("opacity", opacity));
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

// Each container holds a light turning behind the words, the win one a star above it.
lw::Node banner()
{
    return sized(lw::Node("BattleFinishControl"), 640, 960)
        .withChild(sized(at(lw::Node("CCNode"), 0, 0), 640, 960)
                       .member(lw::kDocumentRoot, "m_AnimateContainerWin")
                       .withChild(bannerPicture("QUV_UI_Result_LightWin.png", 320, 560).with(lw::scaleLock("scale", 2, 2)).member(lw::kDocumentRoot, "m_BodyLightWin"))
                       .withChild(bannerPicture("QUV_UI_Result_Star.png", 320, 700).member(lw::kDocumentRoot, "m_BodyStarWin"))
                       .withChild(bannerPicture("QUV_UI_Result_TextBattle.png", 224, 560).member(lw::kDocumentRoot, "m_BodyTextBattleWin"))
                       .withChild(picture(kInterfaceSheet, "QUV_UI_BattleWin2.png", 416, 560)
                                      .member(lw::kDocumentRoot, "m_BodyTextStateWin")))
        .withChild(sized(at(lw::Node("CCNode"), 0, 0), 640, 960)
                       .member(lw::kDocumentRoot, "m_AnimateContainerFail")
                       .withChild(bannerPicture("QUV_UI_Result_LightFail.png", 320, 560).with(lw::scaleLock("scale", 2, 2)).member(lw::kDocumentRoot, "m_BodyLightFail"))
                       .withChild(bannerPicture("QUV_UI_Result_TextBattleFail.png", 224, 560)
                                      .member(lw::kDocumentRoot, "m_BodyTextBattleFail"))
                       .withChild(bannerPicture("QUV_UI_Result_TextFail.png", 416, 560).member(lw::kDocumentRoot, "m_BodyTextStateFail")));
}

// One caption and its value on a row of a panel.
lw::Node row(lw::Node panel, const char* caption, const char* member, float y)
{
    panel.withChild(text(nullptr, 150, y, 24, caption)).withChild(text(member, 380, y, 24));
    return panel;
}

lw::Node victory()
{
    lw::Node slots = menu().member(lw::kDocumentRoot, "m_ItemMenu");
    lw::Node names = at(lw::Node("CCNode"), 0, 0).member(lw::kDocumentRoot, "m_LabelNode");
    // The won rewards sit above the lower third, where the tutorial's arrow and hint stand
    // over the confirm button after a won stage.
    for (int tag = 0; tag < 3; ++tag) {
        const float x = 180.0f + 140 * tag;
        slots.withChild(at(lw::Node("CCMenuItemImage"), x, 440)
                            .with(lw::spriteFrame("normalSpriteFrame", kSheet, "QUV_UI_Result_Slot.png"))
                            .with(lw::integer("tag", tag)));
        names.withChild(text(nullptr, x, 364, 20).with(lw::integer("tag", tag)));
    }
    lw::Node panel = sized(lw::Node("JiesuanWinControl"), 640, 960)
                         .withChild(dimmer("m_BackgroundLayer", 150))
                         .withChild(own("QUV_UI_Result_Panel.png", 320, 500))
                         .withChild(own("QUV_UI_Result_TitleWin.png", 320, 850))
                         .withChild(text("m_TongguanTimeLabel", 320, 790, 22))
                         .withChild(text("m_WujiangNumLabel", 320, 760, 22));
    panel = row(panel, "战斗铜钱", "m_TongqianGetInBattleLabel", 730);
    panel = row(panel, "关卡铜钱", "m_TongqianGetAfterBattleLabel", 695);
    panel = row(panel, "获得威望", "m_WeiwangLabel", 660);
    panel = row(panel, "主公等级", "m_PlayerLevelLabel", 625);
    panel = row(panel, "战斗力", "m_ZhandouliLabel", 560);
    return panel
        .withChild(sized(at(lw::Node("CCNode"), 320, 595), 120, 12)
                       .with(lw::point("anchorPoint", 0.5f, 0.5f))
                       .member(lw::kDocumentRoot, "m_ExpSliderPlaceholder"))
        .withChild(own("QUV_UI_Result_RewardFrame.png", 320, 432).member(lw::kDocumentRoot, "m_ItemRewardFrame"))
        .withChild(slots)
        .withChild(names)
        .withChild(picture(kInterfaceSheet, "QUV_UI_Perfect.png", 500, 800).member(lw::kDocumentRoot, "m_StatusPerfect"))
        .withChild(picture(kInterfaceSheet, "QUV_UI_Pass.png", 500, 800).member(lw::kDocumentRoot, "m_StatusPass"))
        .withChild(menu().withChild(confirm("m_ConfirmMenuItem", 320, 160)));
}

lw::Node defeat()
{
    return sized(lw::Node("JiesuanLoseControl"), 640, 960)
        .withChild(dimmer("m_BackgroundLayer", 150))
        .withChild(own("QUV_UI_Result_Panel.png", 320, 500))
        .withChild(own("QUV_UI_Result_TitleLose.png", 320, 850))
        .withChild(text("m_FailReasonLabel", 320, 700, 26, "", 460))
        .withChild(text(nullptr, 200, 620, 24, "战斗力"))
        .withChild(text("m_ZhandouliLabel", 380, 620, 24))
        .withChild(text(nullptr, 320, 480, 22, "强化武将和装备，再来挑战吧", 460))
        .withChild(menu()
                       .withChild(item(nullptr, "onWujiang:", kSheet, "QUV_UI_Result_Heroes.png", 200, 380))
                       .withChild(item(nullptr, "onZhuangbei:", kSheet, "QUV_UI_Result_Equips.png", 440, 380))
                       .withChild(confirm("m_ConfirmMenuItem", 320, 160)));
}

lw::Node chapterComplete()
{
    return sized(lw::Node("ChapterCompleteMenu"), 640, 960)
        .withChild(own("QUV_UI_Result_ChapterBackground.png", 320, 480).with(lw::scaleLock("scale", 2, 2)))
        .withChild(text("m_TitleLabel", 320, 820, 34))
        .withChild(own("QUV_UI_Result_Conquered.png", 320, 740).member(lw::kDocumentRoot, "m_PassConditionPass"))
        .withChild(text("m_CongratulationLabel", 320, 620, 24, "", 520))
        .withChild(own("QUV_UI_Result_Ingot.png", 180, 480))
        .withChild(text("m_DollarRewardLabel", 260, 480, 28))
        .withChild(own("QUV_UI_Result_Copper.png", 380, 480))
        .withChild(text("m_CopperRewardLabel", 460, 480, 28))
        .withChild(menu()
                       .withChild(item("m_ChallengeHardMenuItem", "onChallengeHardChapter:", kControlsSheet,
                                       "QUV_UI_Face_Harder.png", 190, 260))
                       .withChild(item("m_ChallengeNextMenuItem", "onChallengeNextChapter:", kControlsSheet,
                                       "QUV_UI_Face_Next.png", 450, 260)));
}

// Placed by its owner at the middle of the screen, so drawn around its origin.
lw::Node itemReward()
{
    return lw::Node("ItemRewardControl")
        .withChild(own("QUV_UI_Result_PopupPanel.png", 0, 0))
        .withChild(text("m_NameLabel", 0, 220, 30))
        .withChild(sized(at(lw::Node("CCNode"), -48, 40), 96, 130).member(lw::kDocumentRoot, "m_CharacterPlaceholder"))
        .withChild(text("m_CongratulationNameLabel", 0, 0, 24))
        .withChild(text("m_CongratulationDescriptionLabel", 0, -34, 22, "加入了你的队伍！"))
        .withChild(text("m_EquipCongratulationLabel", 0, -16, 22, "恭喜主公获得了新装备！", 380)
                       .with(lw::check("visible", false)))
        .withChild(text("m_DescriptionLabel", 0, -150, 20, "", 380))
        .withChild(menu().withChild(item("m_CloseButtonMenuItem", "onCloseButtonMenuItem:", kControlsSheet,
                                         "QUV_UI_Face_Close.png", 190, 250)));
}

// The confirm button answers while the panel is still hidden behind the rising light, so it
// stands below the panel, a button of its own, not on a frame that is not drawn yet.
lw::Node levelUp()
{
    return sized(lw::Node("PlayerUpgradeRewardControl"), 640, 960)
        .withChild(dimmer(nullptr, 150))
        .withChild(sized(at(lw::Node("CCMenu"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_BlankMenu"))
        .withChild(own("QUV_UI_Result_Beam.png", 320, 240)
                       .member(lw::kDocumentRoot, "m_EffectSprite")
                       .withChild(own("QUV_UI_Result_Glow.png", 10, 190).with(lw::integer("tag", 5)))
                       .withChild(own("QUV_UI_Result_Glow.png", 50, 190).with(lw::integer("tag", 6))))
        .withChild(own("QUV_UI_Result_LevelPanel.png", 320, 520)
                       .member(lw::kDocumentRoot, "m_MainBody")
                       .withChild(own("QUV_UI_Result_TitleLevel.png", 240, 210))
                       .withChild(text(nullptr, 150, 130, 26, "等级"))
                       .withChild(text("m_LevelLabel", 300, 130, 30))
                       .withChild(text(nullptr, 150, 70, 26, "奖励元宝"))
                       .withChild(text("m_YuanbaoLabel", 300, 70, 30)))
        .withChild(menu().withChild(confirm("m_ConfirmMenuItem", 320, 352)));
}

void writeLayout(const std::string& root, const std::string& name, const lw::Node& node,
                 std::vector<std::string>& failures)
{
    lw::Document document;
    document.root = node;
    const std::string path = "CCBFiles/" + name + ".ccbi";
    if (!lw::writeFile(document, root + "/" + path))
        failures.push_back(path);
}

} // namespace

std::vector<sampleart::Picture> resultPictures() { return pictures(); }

std::vector<sampleart::Picture> battleBannerPictures() { return bannerPictures(); }

void writeResultLayouts(const std::string& root, std::vector<std::string>& failures)
{
    writeLayout(root, "QUV_UIControl_BattleFinish", banner(), failures);
    writeLayout(root, "QUV_UIControl_Jiesuan_Win", victory(), failures);
    writeLayout(root, "QUV_UIControl_Jiesuan_Lose", defeat(), failures);
    writeLayout(root, "QUV_Menu_ChapterComplete", chapterComplete(), failures);
    writeLayout(root, "QUV_UIControl_ItemReward", itemReward(), failures);
    writeLayout(root, "QUV_UIControl_PlayerUpgradeReward", levelUp(), failures);
}

} // namespace resultlayouts
