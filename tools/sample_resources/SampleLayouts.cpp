#include "SampleLayouts.h"

#include <functional>

#include "CampaignLayouts.h"
#include "LayoutWriter.h"
#include "ModeLayouts.h"
#include "Painters.h"
#include "SampleCampaign.h"
#include "SpriteSheet.h"

namespace samplelayouts {

namespace {

namespace lw = layoutwriter;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

const char* const kSheet = "QUV_Texture_UI_Controls.plist";
const char* const kFolder = "CCBFiles/";
const char* const kFont = "WenQuanYi Zen Hei";

const Colour kGrey = Colour::rgb(0x6a7078);
const Colour kRed = Colour::rgb(0xc8413a);
const Colour kBlue = Colour::rgb(0x3f7fd9);
const Colour kGreen = Colour::rgb(0x4fa05a);
const Colour kFieldFill = Colour::rgb(0x111722);

// A row of the settings list: the list places one every 73 points (146 pixels), four in
// its frame.
constexpr int kSettingRowWidth = 480;
constexpr int kSettingRowHeight = 132;
constexpr float kSettingRowPitch = 146;
// A settings row's switch, at its right end: off ("关") always drawn, on ("开") over it.
constexpr int kSwitchWidth = 104;
constexpr int kSwitchHeight = 48;

// The hint's body, room for two lines of its longest words.
constexpr int kHintWidth = 480;
constexpr int kHintHeight = 84;
// The tutorial's hint beside its arrow, and its tip's panel.
constexpr int kGuideHintWidth = 380;
constexpr int kGuideHintHeight = 72;
constexpr int kGuideTipWidth = 560;
constexpr int kGuideTipHeight = 300;
// The home menu's bars: the system bar along the foot, the information bar along the top
// with the broadcast line under it; the panels open in the height between.
constexpr float kSystemBarHeight = 96;
constexpr float kInfoBarHeight = 80;
constexpr float kPanelAreaHeight = 960 - kInfoBarHeight - 40 - kSystemBarHeight;
// The battle's bar along the top of the screen.
// Two lines: the stage's task and copper above, its progress (or the mode's panel) below,
// the pause at its right end; the maps' top walls reach further down than it.
constexpr int kBattleTopBarHeight = 96;

// A button face: its layout file, its frame, its word and colour.
struct Face {
    const char* layout;
    const char* frame;
    const char* label;
    Colour colour;
    int width;
    int height;
};

// The faces of the kit's buttons, each a sprite layout over one frame of the controls sheet.
const std::vector<Face>& faces()
{
    static const std::vector<Face> kFaces = {
        {"QUV_Sprite_NormalButtonConfirm", "QUV_UI_Face_Confirm.png", "确定", palette::kButton, 160, 64},
        {"QUV_Sprite_NormalButtonCancel", "QUV_UI_Face_Cancel.png", "取消", kGrey, 160, 64},
        {"QUV_Sprite_NormalButtonStartGame", "QUV_UI_Face_StartGame.png", "开始冒险", palette::kButton, 240, 80},
        {"QUV_Sprite_ZhanghaoDengluButton", "QUV_UI_Face_Account.png", "账号登录", kBlue, 200, 64},
        {"QUV_Sprite_MenuButtonHMZL", "QUV_UI_Face_ScrollOne.png", "上卷", palette::kTrim, 160, 64},
        {"QUV_Sprite_MenuButtonQXGJ", "QUV_UI_Face_ScrollTwo.png", "下卷", palette::kTrim, 160, 64},
        {"QUV_Sprite_NormalButtonKaiQi", "QUV_UI_Face_Open.png", "开启", palette::kButton, 160, 64},
        {"QUV_Sprite_NormalButtonZhaoCai", "QUV_UI_Face_Fortune.png", "招财", palette::kGold, 160, 64},
        {"QUV_Sprite_NormalButtonDianYiCi", "QUV_UI_Face_Once.png", "点一次", palette::kButton, 160, 64},
        {"QUV_Sprite_NormalButtonDianShiCi", "QUV_UI_Face_Tenfold.png", "点十次", palette::kButton, 160, 64},
        {"QUV_Sprite_NormalButtonJieShou", "QUV_UI_Face_Accept.png", "接受", kGreen, 96, 56},
        {"QUV_Sprite_NormalButtonJuJue", "QUV_UI_Face_Refuse.png", "拒绝", kRed, 96, 56},
        {"QUV_Sprite_NormalButtonHuanJiang", "QUV_UI_Face_Swap.png", "换将", kBlue, 160, 64},
        {"QUV_Sprite_NormalButtonSell", "QUV_UI_Face_Sell.png", "出售", palette::kGold, 160, 64},
        {"QUV_Sprite_NormalButtonHeCheng", "QUV_UI_Face_Merge.png", "合成", kBlue, 160, 64},
        {"QUV_Sprite_NormalButtonXuanZe", "QUV_UI_Face_Choose.png", "选择", palette::kButton, 160, 64},
        {"QUV_Sprite_NormalButtonPaiHangBang", "QUV_UI_Face_Ranks.png", "排行", kBlue, 160, 64},
        {"QUV_Sprite_NormalButtonJiHuo", "QUV_UI_Face_Activate.png", "激活", kGreen, 160, 64},
        {"QUV_Sprite_NormalButtonDuihuan", "QUV_UI_Face_Exchange.png", "兑换", palette::kGold, 160, 64},
        {"QUV_Sprite_NormalButtonZhuzhan", "QUV_UI_Face_Helper.png", "助战", kGreen, 160, 64},
        {"QUV_Sprite_NormalButtonShangzheng", "QUV_UI_Face_Field.png", "上阵", palette::kButton, 160, 64},
        {"QUV_Sprite_NormalButtonLingqu", "QUV_UI_Face_Collect.png", "领取", palette::kGold, 120, 56},
        {"QUV_Sprite_NormalButtonTiaozhan", "QUV_UI_Face_Challenge.png", "挑战", kRed, 160, 64},
        {"QUV_Sprite_CloseButton", "QUV_UI_Face_Close.png", "×", kRed, 56, 56},
        {"QUV_Sprite_CancelButton", "QUV_UI_Face_Back.png", "返回", kGrey, 120, 56},
        {"QUV_Sprite_ChallengeHardButton", "QUV_UI_Face_Harder.png", "挑战精英", kRed, 200, 64},
        {"QUV_Sprite_ChallengeNextButton", "QUV_UI_Face_Next.png", "下一关", palette::kButton, 200, 64},
        {"QUV_Sprite_ReplaceButton", "QUV_UI_Face_Replace.png", "更换", kBlue, 120, 56},
        {"QUV_Sprite_CollectButton", "QUV_UI_Face_Gather.png", "收取", palette::kGold, 120, 56},
        {"QUV_Sprite_QianghuaButton", "QUV_UI_Face_Temper.png", "强化", palette::kButton, 120, 56},
        {"QUV_Sprite_FilterCardButton", "QUV_UI_Face_Filter.png", "筛选", kBlue, 120, 56},
        {"QUV_Sprite_HeroUpgradeButton", "QUV_UI_Face_Train.png", "升级", kGreen, 120, 56},
        {"QUV_Sprite_HeroEvolveButton", "QUV_UI_Face_Ascend.png", "进阶", palette::kGold, 120, 56},
        {"QUV_Sprite_DeleteFriendButton", "QUV_UI_Face_Remove.png", "删除", kRed, 120, 56},
        {"QUV_Sprite_JinjieButton", "QUV_UI_Face_Ascend2.png", "进阶", palette::kGold, 160, 64},
        {"QUV_Sprite_UpgradeButton", "QUV_UI_Face_Train2.png", "升级", kGreen, 160, 64},
        {"QUV_Sprite_ButtonZhaomu", "QUV_UI_Face_Recruit.png", "招募", palette::kButton, 160, 64},
        {"QUV_Sprite_ButtonQuit", "QUV_UI_Face_Quit.png", "撤退", kRed, 160, 64},
        {"QUV_Sprite_ButtonContinue", "QUV_UI_Face_Continue.png", "继续", kGreen, 160, 64},
        {"QUV_Sprite_ButtonXiejia", "QUV_UI_Face_Dismantle.png", "卸甲", kGrey, 160, 64},
        {"QUV_Sprite_SettingGonggao", "QUV_UI_Face_Notices.png", "游戏公告", palette::kPanelLight, kSettingRowWidth, kSettingRowHeight},
        {"QUV_Sprite_SettingDuihuan", "QUV_UI_Face_Codes.png", "礼品兑换", palette::kPanelLight, kSettingRowWidth, kSettingRowHeight},
        {"QUV_Sprite_SystemButton_Home", "QUV_UI_Face_System_Home.png", "主城", palette::kPanelLight, 80, 80},
        {"QUV_Sprite_SystemButton_Fight", "QUV_UI_Face_System_Fight.png", "征战", palette::kPanelLight, 80, 80},
        {"QUV_Sprite_SystemButton_Friend", "QUV_UI_Face_System_Friend.png", "好友", palette::kPanelLight, 80, 80},
        {"QUV_Sprite_SystemButton_Shop", "QUV_UI_Face_System_Shop.png", "商店", palette::kPanelLight, 80, 80},
        {"QUV_Sprite_SystemButton_Manual", "QUV_UI_Face_System_Manual.png", "选项", palette::kPanelLight, 80, 80},
        {"QUV_Sprite_SystemButton_Setting", "QUV_UI_Face_System_Setting.png", "设置", palette::kPanelLight, 80, 80},
        {"QUV_Sprite_SystemButton_Contest", "QUV_UI_Face_System_Contest.png", "比武", palette::kPanelLight, 80, 80},
        {"QUV_Sprite_SystemButton_DailyTask", "QUV_UI_Face_System_Daily.png", "日常", palette::kPanelLight, 80, 80},
        {"QUV_Sprite_SettingItem", "QUV_UI_Face_SettingItem.png", "", palette::kPanelLight, kSettingRowWidth, kSettingRowHeight},
        {"QUV_Sprite_HeroPlaceholder", "QUV_UI_Face_HeroPlace.png", "将", kGrey, 100, 100},
        {"QUV_Sprite_EquipPlaceholder_Weapon", "QUV_UI_Face_Weapon.png", "兵", kGrey, 96, 96},
        {"QUV_Sprite_EquipPlaceholder_Armor", "QUV_UI_Face_Armor.png", "甲", kGrey, 96, 96},
        {"QUV_Sprite_EquipPlaceholder_Decoration", "QUV_UI_Face_Charm.png", "饰", kGrey, 96, 96},
    };
    return kFaces;
}

// The overlays' own pictures.
using sampleart::Picture;

// A settings switch: a track with its knob at the left and "关", or lit with its knob at the
// right and "开".
Image switchFace(bool on)
{
    const float w = float(kSwitchWidth), h = float(kSwitchHeight);
    Image image(kSwitchWidth, kSwitchHeight);
    image.roundRect(0, 0, w, h, h / 2, on ? palette::kHeal.shade(-0.35f) : Colour::rgb(0x20262f));
    image.roundFrame(1, 1, w - 2, h - 2, h / 2 - 1, 2, on ? palette::kHeal : kGrey);
    const float knob = h / 2 - 5;
    image.ellipse(on ? w - h / 2 : h / 2, h / 2, knob, knob, on ? palette::kText : kGrey);
    image.text(on ? "开" : "关", on ? 6 : h - 2, 0, w - h - 4, h, h * 0.5f, palette::kText);
    return image;
}

Image arrow(int width, int height, Colour colour)
{
    Image image(width, height);
    const float w = float(width), h = float(height);
    image.polygon({w * 0.3f, 0, w * 0.7f, 0, w * 0.7f, h * 0.5f, w, h * 0.5f, w * 0.5f, h, 0, h * 0.5f, w * 0.3f, h * 0.5f},
                  colour);
    return image;
}

Image dot(int size, Colour colour)
{
    Image image(size, size);
    image.ellipse(size / 2.0f, size / 2.0f, size / 2.0f - 1, size / 2.0f - 1, colour);
    return image;
}

std::vector<Picture> pictures()
{
    return {
        {"QUV_UI_Alert_Panel.png", [] { return sampleart::panel(520, 320); }},
        {"QUV_UI_Hint_Body.png", [] { return sampleart::plate("", kHintWidth, kHintHeight, palette::kPanel.withAlpha(230)); }},
        {"QUV_UI_Loading_Dot.png", [] { return dot(16, palette::kGold); }},
        {"QUV_UI_Guide_Arrow.png", [] { return arrow(44, 60, palette::kGold); }},
        {"QUV_UI_Guide_Hint.png", [] { return sampleart::plate("", kGuideHintWidth, kGuideHintHeight, palette::kPanel); }},
        {"QUV_UI_Guide_Panel.png", [] { return sampleart::panel(kGuideTipWidth, kGuideTipHeight); }},
        {"QUV_UI_Guide_ClickMe.png", [] { return sampleart::roundIcon("点", palette::kGold, 56); }},
        {"QUV_UI_Guide_Next.png", [] { return sampleart::button("继续", 160, 64, sampleart::ButtonLook::Normal); }},
        {"QUV_UI_Switch_Off.png", [] { return switchFace(false); }},
        {"QUV_UI_Switch_On.png", [] { return switchFace(true); }},
    };
}

lw::Property frame(const char* property, const std::string& name) { return lw::spriteFrame(property, kSheet, name); }

lw::Node at(lw::Node node, float x, float y)
{
    node.with(lw::position("position", x, y));
    return node;
}

lw::Node sprite(const char* name, float x, float y) { return at(lw::Node("CCSprite"), x, y).with(frame("displayFrame", name)); }

lw::Node label(const char* member, float x, float y, float fontSize, float width = 0)
{
    lw::Node node = at(lw::Node("CCLabelTTF"), x, y)
                        .with(lw::fontTTF("fontName", kFont))
                        .with(lw::floatScale("fontSize", fontSize))
                        .with(lw::text("string", ""))
                        .with(lw::color3("color", palette::kText.r, palette::kText.g, palette::kText.b));
    if (width > 0)
        node.with(lw::size("dimensions", width, 0));
    return node.member(lw::kDocumentRoot, member);
}

lw::Node menuItem(const char* member, const char* selector, const char* frameName, float x, float y)
{
    lw::Node item = at(lw::Node("CCMenuItemImage"), x, y)
                        .with(frame("normalSpriteFrame", frameName))
                        .with(lw::block("block", selector, lw::kDocumentRoot));
    if (member)
        item.member(lw::kDocumentRoot, member);
    return item;
}

lw::Node menu() { return at(lw::Node("CCMenu"), 0, 0); }

// The alert: its panel in the middle of the screen, the text above two buttons (the faces
// come from their own layouts; these frames only place the items).
lw::Node alert()
{
    return lw::Node("AlertControl")
        .withChild(at(lw::Node("CCLayerColor"), 0, 0)
                       .with(lw::size("contentSize", 640, 960))
                       .with(lw::color3("color", 0, 0, 0))
                       .with(lw::byteValue("opacity", 140)))
        .withChild(sprite("QUV_UI_Alert_Panel.png", 320, 480))
        .withChild(label("m_AlertLabel", 320, 520, 26, 440))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(menuItem("m_ConfirmMenuItem", "onConfirm:", "QUV_UI_Face_Confirm.png", 220, 390))
                       .withChild(menuItem("m_CancelMenuItem", "onCancel:", "QUV_UI_Face_Cancel.png", 420, 390)));
}

// The hint's words are its body's child: the hint places and raises its body, and the
// words go with it.
lw::Node hint()
{
    return lw::Node("HintControl")
        .withChild(sprite("QUV_UI_Hint_Body.png", 320, 560)
                       .member(lw::kDocumentRoot, "m_HintBody")
                       .withChild(label("m_HintLabel", kHintWidth / 2.0f, kHintHeight / 2.0f, 24, kHintWidth - 40)
                                      .with(lw::integerLabeled("horizontalAlignment", 1))));
}

// Four dots on the corners of a square, tagged 0 to 3 in the order they light.
lw::Node loadingEffect()
{
    lw::Node dots = at(lw::Node("CCNode"), 0, 0).member(lw::kDocumentRoot, "m_CirclesContainer");
    const float places[4][2] = {{-14, 14}, {14, 14}, {14, -14}, {-14, -14}};
    for (int tag = 0; tag < 4; ++tag)
        dots.withChild(sprite("QUV_UI_Loading_Dot.png", places[tag][0], places[tag][1]).with(lw::integer("tag", tag)));
    return lw::Node("LoadingEffectControl").withChild(dots);
}

lw::Node indicator()
{
    return lw::Node("IndicatorControl")
        .withChild(at(lw::Node("CCLayerColor"), 0, 0)
                       .with(lw::size("contentSize", 640, 960))
                       .with(lw::color3("color", 0, 0, 0))
                       .with(lw::byteValue("opacity", 90)))
        .withChild(at(lw::Node("CCBFile"), 320, 500)
                       .with(lw::ccbFile("ccbFile", "QUV_UIControl_LoadingEffect.ccbi"))
                       .member(lw::kDocumentRoot, "m_LoadingEffect"))
        .withChild(label("m_IndicatorLabel", 320, 440, 24));
}

// The spotlight's arrow is anchored at its base, so the spotlight's placing (at the
// pointed node's edge, on the side away from the screen's middle) never lays it over the
// node; the hint is anchored at its middle, so it sits whole beyond the arrow.
lw::Node spotLight()
{
    return lw::Node("GuideSpotLightControl")
        .withChild(sprite("QUV_UI_Guide_Arrow.png", 0, 0)
                       .with(lw::point("anchorPoint", 0.5f, 0))
                       .with(lw::integer("tag", 5))
                       .member(lw::kDocumentRoot, "m_ArrowSprite"))
        .withChild(at(lw::Node("CCNode"), 320, 0)
                       .with(lw::size("contentSize", kGuideHintWidth, kGuideHintHeight))
                       .with(lw::point("anchorPoint", 0.5f, 0.5f))
                       .member(lw::kDocumentRoot, "m_HintNode")
                       .withChild(sprite("QUV_UI_Guide_Hint.png", kGuideHintWidth / 2, kGuideHintHeight / 2)
                                      .member(lw::kDocumentRoot, "m_HintSprite"))
                       .withChild(label("m_HintLabel", kGuideHintWidth / 2, kGuideHintHeight / 2, 22, kGuideHintWidth - 30)));
}

// The tip: its words and button on a panel of its own in the middle of the screen, which
// also covers whatever panel the screen under it shows there (the battle's pause).
lw::Node tip()
{
    return lw::Node("GuideTipControl")
        .withChild(lw::Node("CCLayerColor")
                       .with(lw::size("contentSize", 640, 960))
                       .with(lw::color3("color", 0, 0, 0))
                       .with(lw::byteValue("opacity", 160))
                       .member(lw::kDocumentRoot, "m_BackgroundLayer"))
        .withChild(sprite("QUV_UI_Guide_Panel.png", 320, 480))
        .withChild(label("m_GuideLabel", 320, 530, 26, kGuideTipWidth - 80))
        .withChild(sprite("QUV_UI_Guide_ClickMe.png", 445, 385).member(lw::kDocumentRoot, "m_ClickMeSprite"))
        .withChild(menu().withChild(menuItem("m_ClickMenuItem", "onMenuItem:", "QUV_UI_Guide_Next.png", 320, 385)));
}

lw::Node badge() { return lw::Node("BadgeControl").withChild(label("m_BadgeLabel", 0, 0, 18)); }

// ---- The start road and the home menu ----

// The start road's and the home menu's pictures, in a sheet the splash preloads.
const char* const kScreensSheet = "QUV_Texture_UI_4.plist";
// The splash's art, in the two sheets the flow loads before the splash shows.
const char* const kStartViewSheet = "QUV_Texture_Start_View.plist";
const char* const kLogoSheet = "QUV_Texture_Logo.plist";
constexpr int kLogoShineFrames = 6;

lw::Node sheetSprite(const char* sheet, const std::string& name, float x, float y)
{
    return at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", sheet, name));
}

lw::Node screenSprite(const std::string& name, float x, float y) { return sheetSprite(kScreensSheet, name, x, y); }

lw::Node sized(lw::Node node, float width, float height)
{
    node.with(lw::size("contentSize", width, height));
    return node;
}

// A landscape at dusk: sky, two ranges of hills and a road, in the set's colours.
// Full-screen backgrounds are plain shapes: drawn at a quarter of the screen's pixels and
// shown at twice their size, they look the same for a quarter of the texture.
constexpr float kBackgroundScale = 2;

Image landscape(Colour skyTop, Colour skyBottom, Colour far, Colour near)
{
    const auto scaled = [](std::vector<float> points) {
        for (float& point : points)
            point /= kBackgroundScale;
        return points;
    };
    Image image(int(640 / kBackgroundScale), int(960 / kBackgroundScale));
    image.verticalGradient(0, 0, float(image.width()), float(image.height()), skyTop, skyBottom);
    image.polygon(scaled({0, 560, 120, 470, 260, 540, 400, 440, 520, 520, 640, 470, 640, 960, 0, 960}), far);
    image.polygon(scaled({0, 700, 160, 620, 330, 690, 480, 610, 640, 680, 640, 960, 0, 960}), near);
    image.polygon(scaled({300, 960, 340, 700, 350, 700, 420, 960}), palette::kTrim.shade(-0.3f));
    return image;
}

lw::Node background(lw::Node sprite) { return sprite.with(lw::scaleLock("scale", kBackgroundScale, kBackgroundScale)); }

Image title(const std::string& text, int width, int height)
{
    Image image(width, height);
    image.roundRect(0, 0, float(width), float(height), 20, palette::kPanel.withAlpha(200));
    image.roundFrame(3, 3, width - 6.0f, height - 6.0f, 18, 3, palette::kTrim);
    image.text(text, 0, 0, float(width), float(height), height * 0.5f, palette::kGold);
    return image;
}

// A text field: dark and flat inside a thin trim, so the edit box's light words (the
// typed name in white, the pale gold hint) read on it.
Image textField(int width, int height)
{
    Image image(width, height);
    image.roundRect(0, 0, float(width), float(height), 10, palette::kTrim.shade(-0.2f));
    image.roundRect(3, 3, width - 6.0f, height - 6.0f, 8, kFieldFill);
    return image;
}

Image rays(int width, int height, Colour colour)
{
    Image image(width, height);
    for (int i = 0; i < 5; ++i) {
        const float x = width * (0.1f + 0.2f * i);
        image.polygon({x - 6, 0, x + 6, 0, width / 2.0f + 2, float(height), width / 2.0f - 2, float(height)},
                      colour.withAlpha(70));
    }
    return image;
}

Image cloud(int width, int height)
{
    Image image(width, height);
    const Colour white = Colour::rgb(0xf4f4f8, 220);
    image.ellipse(width * 0.3f, height * 0.6f, width * 0.22f, height * 0.35f, white);
    image.ellipse(width * 0.55f, height * 0.45f, width * 0.25f, height * 0.42f, white);
    image.ellipse(width * 0.75f, height * 0.62f, width * 0.2f, height * 0.3f, white);
    return image;
}

// The three starting heroes: layout stem, model, and the menu item's member.
struct StartingHero {
    const char* stem;
    unsigned model;
    const char* member;
};
const StartingHero kStartingHeroes[] = {
    {"Moushi", sample::kStartingStrategist, "m_MoushiMenuItem"},
    {"Zhanshi", sample::kStartingWarrior, "m_ZhanshiMenuItem"},
    {"Gongshou", sample::kStartingArcher, "m_GongshouMenuItem"},
};

// A hero to choose: the standing figure on a plate with the hero's name; lit when chosen.
Image heroChoice(const sample::UnitModel& model, bool selected)
{
    Image image(184, 244);
    const Colour fill = selected ? palette::kPanelLight.shade(0.15f) : palette::kPanel;
    image.roundRect(0, 0, 184, 244, 18, selected ? palette::kGold : palette::kTrim.shade(-0.4f));
    image.roundRect(selected ? 5.0f : 3.0f, selected ? 5.0f : 3.0f, selected ? 174.0f : 178.0f, selected ? 234.0f : 238.0f,
                    15, fill);
    image.paste(sampleart::unitPortrait(model, false), 28, 24);
    image.text(model.name, 0, 188, 184, 48, 28, selected ? palette::kGold : palette::kText);
    if (!selected)
        image.fade(0.85f);
    return image;
}

std::vector<Picture> screenPictures()
{
    std::vector<Picture> pictures = {
        {"QUV_UI_Start_Background.png",
         [] { return landscape(Colour::rgb(0x2a3f6a), Colour::rgb(0x9ab8d8), Colour::rgb(0x5a7a8a), Colour::rgb(0x4a6a3a)); }},
        {"QUV_UI_Home_Background.png",
         [] { return landscape(Colour::rgb(0x3a6ab0), Colour::rgb(0xcfe4f0), Colour::rgb(0x6a8a6a), Colour::rgb(0x5d8a4a)); }},
        {"QUV_UI_Start_Title.png", [] { return title("选择你的英雄", 400, 90); }},
        {"QUV_UI_Start_Description.png", [] { return sampleart::panel(560, 170); }},
        {"QUV_UI_Name_Field.png", [] { return textField(320, 60); }},
        {"QUV_UI_Name_Dice.png", [] { return sampleart::roundIcon("骰", palette::kButton, 64); }},
        {"QUV_UI_Dialog_Panel.png", [] { return sampleart::panel(480, 300); }},
        {"QUV_UI_Info_Bar.png", [] { return sampleart::plate("", 640, 80, palette::kPanel.withAlpha(235)); }},
        {"QUV_UI_System_Bar.png", [] { return sampleart::plate("", 640, 96, palette::kPanel.withAlpha(235)); }},
        {"QUV_UI_Broadcast_Bar.png", [] { return sampleart::plate("", 420, 34, Colour::rgb(0x10151f, 200)); }},
        {"QUV_UI_Settings_Panel.png", [] { return sampleart::panel(kSettingRowWidth + 60, int(4 * kSettingRowPitch) + 60); }},
        {"QUV_UI_Info_Copper.png", [] { return sampleart::roundIcon("铜", palette::kGold.shade(-0.2f), 28); }},
        {"QUV_UI_Info_Ingot.png", [] { return sampleart::roundIcon("元", palette::kGold, 28); }},
        {"QUV_UI_Info_Stamina.png", [] { return sampleart::roundIcon("体", palette::kHeal.shade(-0.2f), 26); }},
        {"QUV_UI_Info_Prestige.png", [] { return sampleart::roundIcon("望", kBlue, 26); }},
    };
    static const std::pair<const char*, const char*> kPanelButtons[] = {
        {"QUV_UI_Home_Heroes.png", "武将"}, {"QUV_UI_Home_Rewards.png", "奖励"}, {"QUV_UI_Home_Equipment.png", "装备"},
        {"QUV_UI_Home_Team.png", "布阵"},   {"QUV_UI_Home_Messages.png", "消息"}, {"QUV_UI_Home_Friends.png", "好友"},
        {"QUV_UI_Home_Stars.png", "将星"}};
    // The word in the button's lower half: its top right corner holds the count badge.
    for (const auto& button : kPanelButtons) {
        const char* word = button.second;
        pictures.push_back({button.first, [word] {
                                Image image = sampleart::roundIcon("", palette::kButton, 96);
                                image.text(word, 8, 46, 80, 40, 31, palette::kText);
                                return image;
                            }});
    }
    for (const StartingHero& hero : kStartingHeroes)
        for (bool selected : {false, true}) {
            const unsigned model = hero.model;
            pictures.push_back({std::string("QUV_UI_Choose_") + hero.stem + (selected ? "_Selected.png" : "_Unselected.png"),
                                [model, selected] { return heroChoice(*sample::unitModel(model), selected); }});
        }
    return pictures;
}

// The splash's sheets: the landscape and its lights, and the title with its shine.
std::vector<Picture> startViewPictures()
{
    return {
        {"QUV_UI_Splash_Background.png",
         [] { return landscape(Colour::rgb(0x1b2440), Colour::rgb(0xe0905a), Colour::rgb(0x4a4a6a), Colour::rgb(0x2f4a38)); }},
        {"QUV_UI_Splash_Halo.png", [] {
             Image halo(300, 300);
             halo.radialGlow(150, 150, 150, palette::kGold.withAlpha(150), palette::kGold.withAlpha(0));
             return halo;
         }},
        {"QUV_UI_Splash_RaysA.png", [] { return rays(360, 420, palette::kGold); }},
        {"QUV_UI_Splash_RaysB.png", [] { return rays(300, 380, palette::kText); }},
        {"QUV_UI_Splash_Cloud.png", [] { return cloud(260, 110); }},
        {"QUV_UI_Start_Plate.png", [] { return sampleart::plate("", 360, 96, palette::kPanel.withAlpha(220)); }},
    };
}

std::string logoFrame(int index) { return "QUV_UI_Logo_" + std::to_string(index) + ".png"; }

// The title, and its frames with a light sweeping across it.
std::vector<Picture> logoPictures()
{
    std::vector<Picture> pictures;
    for (int i = 0; i <= kLogoShineFrames; ++i)
        pictures.push_back({logoFrame(i), [i] {
                                Image logo = title("奥凡德尔", 440, 140);
                                if (i > 0) {
                                    const float x = 440.0f * i / kLogoShineFrames;
                                    logo.polygon({x - 40, 8, x, 8, x - 40, 132, x - 80, 132}, Colour::rgb(0xffffff, 90));
                                }
                                return logo;
                            }});
    return pictures;
}

// The splash: the landscape, the title in its halo and rays, a drifting cloud, the
// particles' holder, the loading and version labels, the sign-in menus and the start item.
// Its auto-play timeline (id 0, 2 s) brings the title in (fading and growing) while the
// rays turn and the cloud drifts.
lw::Document splash()
{
    lw::AnimatedProperty logoOpacity{"opacity", lw::kByte, {lw::intAt(0, 0), lw::intAt(0.8f, 255)}};
    lw::AnimatedProperty logoScale{"scale", lw::kScaleLock, {lw::pairAt(0, 0.6f, 0.6f), lw::pairAt(0.8f, 1, 1)}};
    lw::AnimatedProperty raysTurn{"rotation", lw::kDegrees, {lw::floatAt(0, 0), lw::floatAt(2, 30)}};
    lw::AnimatedProperty cloudDrift{"position", lw::kPosition, {lw::pairAt(0, 120, 820), lw::pairAt(2, 200, 820)}};
    lw::Document document;
    document.sequences.push_back(lw::sequence(0, "Default Timeline", 2));
    document.autoPlaySequenceId = 0;
    document.root =
        sized(lw::Node("SplashLoadingView"), 640, 960)
        .with(lw::point("anchorPoint", 0.5f, 0.5f))
        .withChild(background(sheetSprite(kStartViewSheet, "QUV_UI_Splash_Background.png", 320, 480)).member(lw::kDocumentRoot, "m_Background"))
        .withChild(sheetSprite(kStartViewSheet, "QUV_UI_Splash_RaysA.png", 320, 700)
                       .with(lw::degrees("rotation", 0))
                       .animate(0, raysTurn)
                       .member(lw::kDocumentRoot, "m_GuangXianA"))
        .withChild(sheetSprite(kStartViewSheet, "QUV_UI_Splash_RaysB.png", 320, 700).member(lw::kDocumentRoot, "m_GuangXianB"))
        .withChild(sheetSprite(kStartViewSheet, "QUV_UI_Splash_Halo.png", 320, 700).member(lw::kDocumentRoot, "m_GuangHuan"))
        .withChild(sheetSprite(kStartViewSheet, "QUV_UI_Splash_Cloud.png", 120, 820)
                       .animate(0, cloudDrift)
                       .member(lw::kDocumentRoot, "m_Cloud"))
        .withChild(sheetSprite(kLogoSheet, logoFrame(0), 320, 700)
                       .with(lw::byteValue("opacity", 255))
                       .with(lw::scaleLock("scale", 1, 1))
                       .animate(0, logoOpacity)
                       .animate(0, logoScale)
                       .member(lw::kDocumentRoot, "m_Logo"))
        .withChild(at(lw::Node("CCNode"), 320, 780).member(lw::kDocumentRoot, "m_EmitterNode"))
        .withChild(label("m_LoadingLabel", 320, 300, 26))
        .withChild(label("m_VersionLabel", 295, 24, 18))
        .withChild(sheetSprite(kStartViewSheet, "QUV_UI_Start_Plate.png", 320, 200).member(lw::kDocumentRoot, "m_StartBackground"))
        .withChild(sized(at(lw::Node("CCMenu"), 220, 160), 200, 80).member(lw::kDocumentRoot, "m_LoginMenu"))
        .withChild(sized(at(lw::Node("CCMenu"), 470, 40), 140, 60).member(lw::kDocumentRoot, "m_AccountMenu"))
        // The test button sits at its menu's origin: its face's half width from the edge.
        .withChild(sized(at(lw::Node("CCMenu"), 120, 44), 140, 60).member(lw::kDocumentRoot, "m_TestMenu"))
        .withChild(menu().withChild(menuItem("m_StartMenuItem", "onLoginMenuItem:", "QUV_UI_Face_StartGame.png", 320, 200)));
    return document;
}

// The new player's menu: the three heroes to choose from (tagged with their models), what
// the chosen one is, the name's field with its dice for a drawn name, and the start item.
lw::Node startMenu()
{
    lw::Node heroes = menu().member(lw::kDocumentRoot, "m_NPCMenu");
    float x = 116;
    for (const StartingHero& hero : kStartingHeroes) {
        heroes.withChild(menuItem(hero.member, "onMenuItem:", "QUV_UI_Face_HeroPlace.png", x, 640)
                             .with(lw::integer("tag", int(hero.model))));
        x += 204;
    }
    return lw::Node("StartMenu")
        .withChild(background(screenSprite("QUV_UI_Start_Background.png", 320, 480)))
        .withChild(screenSprite("QUV_UI_Start_Title.png", 320, 860))
        .withChild(heroes)
        .withChild(screenSprite("QUV_UI_Start_Description.png", 320, 430))
        .withChild(label("m_DescriptionLabel", 320, 430, 24, 500))
        .withChild(screenSprite("QUV_UI_Name_Field.png", 290, 290))
        .withChild(sized(at(lw::Node("CCNode"), 140, 265), 300, 50).member(lw::kDocumentRoot, "m_NamePlaceholder"))
        .withChild(menu()
                       .withChild(at(lw::Node("CCMenuItemImage"), 500, 290)
                                      .with(lw::spriteFrame("normalSpriteFrame", kScreensSheet, "QUV_UI_Name_Dice.png"))
                                      .with(lw::block("block", "onRandomName:", lw::kDocumentRoot)))
                       .withChild(menuItem("m_StartMenuItem", "onStart:", "QUV_UI_Face_StartGame.png", 320, 150)));
}

// A dialog's panel (480 x 300 about the screen's middle) holds its close item in its corner.
constexpr float kDialogCloseX = 528;
constexpr float kDialogCloseY = 598;

// A dialog: a menu over the whole screen behind it, its panel and its items' menu.
lw::Node dialog(const char* className, const char* itemsMenu, std::vector<lw::Node> items)
{
    lw::Node controls = menu().member(lw::kDocumentRoot, itemsMenu);
    for (lw::Node& item : items)
        controls.withChild(item);
    return lw::Node(className)
        .withChild(sized(at(lw::Node("CCMenu"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_BackgroundMenu"))
        .withChild(screenSprite("QUV_UI_Dialog_Panel.png", 320, 480).member(lw::kDocumentRoot, "m_MainSprite"))
        .withChild(controls);
}

lw::Node inputDeviceName()
{
    return dialog("InputDeviceNameView", "m_ControlMenu",
                  {menuItem("m_ConfirmMenuItem", "onMenuItem:", "QUV_UI_Face_Confirm.png", 220, 400),
                   menuItem("m_CancelMenuItem", "onMenuItem:", "QUV_UI_Face_Cancel.png", 420, 400),
                   menuItem("m_CloseMenuItem", "onMenuItem:", "QUV_UI_Face_Close.png", kDialogCloseX, kDialogCloseY)})
        .withChild(screenSprite("QUV_UI_Name_Field.png", 320, 500))
        .withChild(sized(at(lw::Node("CCNode"), 170, 475), 300, 50).member(lw::kDocumentRoot, "m_EditBoxPlaceholder"));
}

// Social sign-in: one item per platform (tagged with its number) and a close item.
lw::Node snsLogin()
{
    auto platform = [](int tag, const char* face, float x) {
        return menuItem(nullptr, "onLoginItem:", face, x, 480).with(lw::integer("tag", tag));
    };
    return dialog("SNSLoginControl", "m_SNSMenu",
                  {platform(2, "QUV_UI_Face_Account.png", 320),
                   menuItem("m_CloseMenuItem", "onClose:", "QUV_UI_Face_Close.png", kDialogCloseX, kDialogCloseY)});
}

// The home menu: its landscape, the main layer the panels go into, and the two bars, each
// the root of its own file. The panels open in the middle of the main layer, which spans
// the screen between the system bar and the broadcast line under the information bar.
lw::Node homeMenu()
{
    return lw::Node("MainMenu")
        .withChild(background(screenSprite("QUV_UI_Home_Background.png", 320, 480)).member(lw::kDocumentRoot, "m_MainmenuBackground"))
        .withChild(sized(at(lw::Node("CCNode"), 0, kSystemBarHeight), 640, kPanelAreaHeight).member(lw::kDocumentRoot, "m_MainLayer"))
        .withChild(at(lw::Node("CCBFile"), 0, 960 - kInfoBarHeight)
                       .with(lw::ccbFile("ccbFile", "QUV_UIControl_PlayerInfo.ccbi"))
                       .member(lw::kDocumentRoot, "m_PlayerInfo"))
        .withChild(at(lw::Node("CCBFile"), 0, 0)
                       .with(lw::ccbFile("ccbFile", "QUV_UIControl_SystemMenu.ccbi"))
                       .member(lw::kDocumentRoot, "m_SystemMenu"));
}

// The eight system buttons along the bottom bar, tagged 1 to 8 (their faces come from the
// kit's system button layouts).
lw::Node systemMenu()
{
    lw::Node buttons = menu().member(lw::kDocumentRoot, "m_PanelMenu");
    for (int item = 1; item <= 8; ++item)
        buttons.withChild(at(lw::Node("MenuItemButton"), 40 + 80 * (item - 1), 48)
                              .with(lw::block("block", "onSystemPanelItem:", lw::kDocumentRoot))
                              .with(lw::integer("tag", item)));
    return lw::Node("SystemMenuControl").withChild(screenSprite("QUV_UI_System_Bar.png", 320, 48)).withChild(buttons);
}

// The player's bar along the top: level and name, copper and ingots, each figure after its
// icon; stamina and prestige, each bar with its figure after it; the broadcast line below.
lw::Node playerInfo()
{
    auto icon = [](const char* frame, float x, float y) { return screenSprite(frame, x, y); };
    auto figure = [](const char* member, float x, float y, float fontSize) {
        return label(member, x, y, fontSize).with(lw::point("anchorPoint", 0, 0.5f));
    };
    return lw::Node("PlayerInfoPanelControl")
        .withChild(screenSprite("QUV_UI_Info_Bar.png", 320, 40))
        .withChild(label("m_LevelLabel", 34, 56, 20))
        .withChild(figure("m_PlayerNameLabel", 62, 56, 22))
        .withChild(icon("QUV_UI_Info_Copper.png", 358, 56))
        .withChild(figure("m_GoldAmountLabel", 378, 56, 20))
        .withChild(icon("QUV_UI_Info_Ingot.png", 490, 56))
        .withChild(figure("m_DollarAmountLabel", 510, 56, 20))
        .withChild(icon("QUV_UI_Info_Stamina.png", 22, 22))
        .withChild(at(lw::Node("CCNode"), 120, 22).member(lw::kDocumentRoot, "m_HealthBar"))
        .withChild(figure("m_PowerValueLabel", 206, 22, 18))
        .withChild(icon("QUV_UI_Info_Prestige.png", 302, 22))
        .withChild(at(lw::Node("CCNode"), 400, 22).member(lw::kDocumentRoot, "m_WeiwangBar"))
        .withChild(figure("m_WeiwangLabel", 486, 22, 18))
        .withChild(sized(at(lw::Node("CCNode"), 110, -40), 420, 34)
                       .member(lw::kDocumentRoot, "m_BroadcastBackground")
                       .withChild(screenSprite("QUV_UI_Broadcast_Bar.png", 210, 17))
                       .withChild(label("m_BroadcastLabel", 210, 17, 18)));
}

// The home panel: seven round buttons in two rows about its centre, in item order.
lw::Node mainPanel()
{
    static const std::pair<const char*, const char*> kItems[] = {
        {"m_HeroMenuItem", "QUV_UI_Home_Heroes.png"},       {"m_RewardMenuItem", "QUV_UI_Home_Rewards.png"},
        {"m_EquipMenuItem", "QUV_UI_Home_Equipment.png"},   {"m_ArrangeTeamMenuItem", "QUV_UI_Home_Team.png"},
        {"m_MessageMenuItem", "QUV_UI_Home_Messages.png"}, {"m_FriendMenuItem", "QUV_UI_Home_Friends.png"},
        {"m_JXLMenuItem", "QUV_UI_Home_Stars.png"}};
    lw::Node buttons = menu().member(lw::kDocumentRoot, "m_Menu");
    for (int item = 0; item < 7; ++item) {
        const bool top = item < 4;
        const float x = top ? -210 + 140 * item : -140 + 140 * (item - 4);
        buttons.withChild(at(lw::Node("CCMenuItemImage"), x, top ? 60 : -60)
                              .with(lw::spriteFrame("normalSpriteFrame", kScreensSheet, kItems[item].second))
                              .with(lw::block("block", "onMenuItem:", lw::kDocumentRoot))
                              .member(lw::kDocumentRoot, kItems[item].first));
    }
    return lw::Node("MainMenuControl").withChild(buttons);
}

// The settings panel: its frame and the container of its list, four rows high (73 points
// each at the phone's resolution scale of 2), the first four rows in view when it opens.
lw::Node settings()
{
    const float width = kSettingRowWidth, height = 4 * kSettingRowPitch;
    return lw::Node("SettingsControl")
        .withChild(screenSprite("QUV_UI_Settings_Panel.png", 0, 0))
        .withChild(sized(at(lw::Node("CCNode"), -width / 2, -height / 2), width, height).member(lw::kDocumentRoot, "m_TableContainer"));
}

// A hero to choose, as the kit's custom nodes read it.
lw::Node heroChoiceNode(const char* stem, bool selected)
{
    return screenSprite(("QUV_UI_Choose_" + std::string(stem) + (selected ? "_Selected.png" : "_Unselected.png")).c_str(), 0, 0);
}

// ---- The battle ----

// In a battle atlas: loaded by the loading view before the battle, released after it.
const char* const kBattleSheet = "QUV_Texture_Skill.plist";

lw::Node battleSprite(const std::string& name, float x, float y) { return sheetSprite(kBattleSheet, name, x, y); }

// A hand's pointing arrow of the tutorial's swipes, drawn pointing right.
Image swipeArrow()
{
    Image image(220, 90);
    image.polygon({0, 30, 150, 30, 150, 0, 220, 45, 150, 90, 150, 60, 0, 60}, palette::kGold.withAlpha(230));
    return image;
}

std::vector<Picture> battlePictures()
{
    return {
        {"QUV_UI_Battle_TopBar.png", [] { return sampleart::plate("", 640, kBattleTopBarHeight, palette::kPanel.withAlpha(220)); }},
        {"QUV_UI_Battle_Pause.png", [] { return sampleart::roundIcon("停", palette::kPanelLight, 64); }},
        {"QUV_UI_Battle_Play.png", [] { return sampleart::roundIcon("续", palette::kButton, 64); }},
        {"QUV_UI_Battle_Stop.png", [] { return sampleart::roundIcon("退", kRed, 64); }},
        {"QUV_UI_Battle_Skip.png", [] { return sampleart::button("跳过", 100, 44, sampleart::ButtonLook::Normal, kGrey); }},
        {"QUV_UI_Battle_Copper.png", [] { return sampleart::roundIcon("铜", palette::kGold, 36); }},
        {"QUV_UI_Battle_Arrow.png", [] { return swipeArrow(); }},
        {"QUV_UI_Battle_Guide_Panel.png", [] { return sampleart::plate("", 560, 110, palette::kPanel.withAlpha(235)); }},
    };
}

lw::Node battleItem(const char* member, const char* selector, const char* frameName, float x, float y)
{
    return at(lw::Node("CCMenuItemImage"), x, y)
        .with(lw::spriteFrame("normalSpriteFrame", kBattleSheet, frameName))
        .with(lw::block("block", selector, lw::kDocumentRoot))
        .member(lw::kDocumentRoot, member);
}

// The battle: the field's layer under everything, the bar along the top with the stage's
// task, time and copper, the mode panels, the player's team display along the bottom, the
// pause, play, stop and skip items, and the pause layer with its quit and continue items.
// The pause layer only dims: the tutorial pauses the battle for its lessons, and the head
// of the line, in the middle of the screen, stays in sight.
lw::Node battleScene()
{
    const float barMiddle = 960 - kBattleTopBarHeight / 2.0f;
    const float upper = barMiddle + 24, lower = barMiddle - 26;
    return sized(lw::Node("GameScene"), 640, 960)
        .withChild(sized(at(lw::Node("CCNode"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_LevelLayer"))
        .withChild(sized(at(lw::Node("CCNode"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_UILayer"))
        .withChild(battleSprite("QUV_UI_Battle_TopBar.png", 320, barMiddle))
        .withChild(label("m_LabelTaskDescription", 300, upper, 22))
        .withChild(at(lw::Node("CCNode"), 0, 0)
                       .member(lw::kDocumentRoot, "m_NormalMissionInfo")
                       .withChild(label("m_LabelTaskInfo", 300, lower, 18))
                       .withChild(label("m_LabelTime", 506, upper, 22)))
        .withChild(battleSprite("QUV_UI_Battle_Copper.png", 36, upper))
        .withChild(label("m_LabelMoneyCount", 60, upper, 22).with(lw::point("anchorPoint", 0, 0.5f)))
        .withChild(modelayouts::ladderPanel())
        .withChild(modelayouts::invasionPanel())
        .withChild(modelayouts::huntPanel())
        .withChild(sized(at(lw::Node("PlayerInfoControl"), 320, 40), 600, 60).member(lw::kDocumentRoot, "m_PlayerInfoControl"))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_ControlMenu")
                       .withChild(battleItem("m_SkipMenuItem", "onSkip:", "QUV_UI_Battle_Skip.png", 66, lower + 2))
                       .withChild(battleItem("m_PauseMenuItem", "onPause:", "QUV_UI_Battle_Pause.png", 600, barMiddle))
                       .withChild(battleItem("m_PlayMenuItem", "onPlay:", "QUV_UI_Battle_Play.png", 600, barMiddle))
                       .withChild(battleItem("m_StopMenuItem", "onStop:", "QUV_UI_Battle_Stop.png", 528, barMiddle)))
        .withChild(at(lw::Node("CCLayerColor"), 0, 0)
                       .with(lw::size("contentSize", 640, 960))
                       .with(lw::color3("color", 0, 0, 0))
                       .with(lw::byteValue("opacity", 150))
                       .member(lw::kDocumentRoot, "m_PauseLayer"))
        .withChild(menu()
                       .member(lw::kDocumentRoot, "m_pauseMenu")
                       .withChild(menuItem("m_qauseQuitItem", "onQuitItem:", "QUV_UI_Face_Quit.png", 220, 440))
                       .withChild(menuItem("m_qauseContinueItem", "onContinueItem:", "QUV_UI_Face_Continue.png", 420, 440)));
}

// The view between the server's acceptance of a battle and the battle: a dark screen with
// the turning dots and a word, drawn for the one frame the battle takes to build.
lw::Node loadingView()
{
    return sized(lw::Node("LoadingMenu"), 640, 960)
        .withChild(at(lw::Node("CCLayerColor"), 0, 0)
                       .with(lw::size("contentSize", 640, 960))
                       .with(lw::color3("color", 0x14, 0x18, 0x24))
                       .with(lw::byteValue("opacity", 255)))
        .withChild(at(lw::Node("CCBFile"), 320, 500).with(lw::ccbFile("ccbFile", "QUV_UIControl_LoadingEffect.ccbi")))
        .withChild(at(lw::Node("CCLabelTTF"), 320, 430)
                       .with(lw::fontTTF("fontName", kFont))
                       .with(lw::floatScale("fontSize", 26))
                       .with(lw::text("string", "载入中……"))
                       .with(lw::color3("color", palette::kText.r, palette::kText.g, palette::kText.b)));
}

// A tutorial overlay of the first battle: its words on a plate below the top bar; a
// swipe's shows its arrow turned the swipe's way low on the screen, a tap's has a blank
// menu over the screen to be tapped anywhere. The middle, where the head of the line
// runs, is left clear.
lw::Node battleGuide(const char* className, const char* words, float arrowDegrees, bool tap)
{
    lw::Node guide = lw::Node(className)
                         .withChild(battleSprite("QUV_UI_Battle_Guide_Panel.png", 320, 760))
                         .withChild(at(lw::Node("CCLabelTTF"), 320, 760)
                                        .with(lw::fontTTF("fontName", kFont))
                                        .with(lw::floatScale("fontSize", 26))
                                        .with(lw::size("dimensions", 500, 0))
                                        .with(lw::text("string", words))
                                        .with(lw::color3("color", palette::kText.r, palette::kText.g, palette::kText.b)));
    if (tap)
        guide.withChild(sized(at(lw::Node("CCMenu"), 0, 0), 640, 960).member(lw::kDocumentRoot, "m_BlankMenu"));
    else
        guide.withChild(battleSprite("QUV_UI_Battle_Arrow.png", 320, 190).with(lw::degrees("rotation", arrowDegrees)));
    return guide;
}

// The system bar's buttons carry their word as a child of the face, so the bar's
// selected look (its own frame in place of the face's) keeps the word.
bool isSystemButton(const Face& face) { return std::string(face.layout).rfind("QUV_Sprite_SystemButton_", 0) == 0; }

lw::Node faceLayout(const Face& face)
{
    lw::Node node = sprite(face.frame, 0, 0);
    if (std::string(face.layout) == "QUV_Sprite_SettingItem") {
        const float x = face.width - 24 - kSwitchWidth / 2.0f, y = face.height / 2.0f;
        node.withChild(sprite("QUV_UI_Switch_Off.png", x, y).with(lw::integer("tag", 1)))
            .withChild(sprite("QUV_UI_Switch_On.png", x, y).with(lw::integer("tag", 2)));
    }
    if (isSystemButton(face))
        node.withChild(at(lw::Node("CCLabelTTF"), face.width / 2.0f, face.height / 2.0f)
                           .with(lw::fontTTF("fontName", kFont))
                           .with(lw::floatScale("fontSize", face.width * 0.3f))
                           .with(lw::text("string", face.label))
                           .with(lw::color3("color", palette::kText.r, palette::kText.g, palette::kText.b)));
    return node;
}

void writeDocument(const std::string& root, const std::string& name, const lw::Document& document,
                   std::vector<std::string>& failures)
{
    const std::string path = std::string(kFolder) + name + ".ccbi";
    if (!lw::writeFile(document, root + "/" + path))
        failures.push_back(path);
}

void writeLayout(const std::string& root, const std::string& name, const lw::Node& node,
                 std::vector<std::string>& failures)
{
    lw::Document document;
    document.root = node;
    writeDocument(root, name, document, failures);
}

void writeSheet(const std::string& root, const char* plist, const std::vector<Picture>& pictures,
                std::vector<std::string>& failures)
{
    sampleart::SpriteSheet sheet;
    for (const Picture& picture : pictures)
        sheet.add(picture.frame, picture.paint());
    const std::string stem = std::string(plist).substr(0, std::string(plist).size() - 6);
    if (!sheet.write(root, stem))
        failures.push_back(plist);
}

} // namespace

void writeLayouts(const std::string& root, std::vector<std::string>& failures)
{
    std::vector<Picture> controls = pictures();
    for (const Face& face : faces())
        controls.push_back({face.frame, [face] {
                                if (isSystemButton(face))
                                    return sampleart::plate("", face.width, face.height, face.colour);
                                if (face.height == kSettingRowHeight)
                                    return sampleart::plate(face.label, face.width, face.height, face.colour, 34);
                                // Square faces carry their word smaller, to fit its two characters.
                                return face.width == face.height
                                           ? sampleart::plate(face.label, face.width, face.height, face.colour,
                                                              face.width * 0.3f)
                                           : sampleart::button(face.label, face.width, face.height,
                                                               sampleart::ButtonLook::Normal, face.colour);
                            }});
    writeSheet(root, kSheet, controls, failures);

    for (const Face& face : faces())
        writeLayout(root, face.layout, faceLayout(face), failures);
    writeLayout(root, "QUV_UIControl_Alert", alert(), failures);
    writeLayout(root, "QUV_UIControl_Hint", hint(), failures);
    writeLayout(root, "QUV_UIControl_LoadingEffect", loadingEffect(), failures);
    writeLayout(root, "QUV_UIControl_Indicator", indicator(), failures);
    writeLayout(root, "QUV_UIControl_GuideSpotLight", spotLight(), failures);
    writeLayout(root, "QUV_UIControl_GuideTip", tip(), failures);
    writeLayout(root, "QUV_UIControl_Badge", badge(), failures);

    writeSheet(root, kStartViewSheet, startViewPictures(), failures);
    writeSheet(root, kLogoSheet, logoPictures(), failures);
    sampleart::AnimationList logoAnimations;
    std::vector<std::string> shine;
    for (int i = 0; i <= kLogoShineFrames; ++i)
        shine.push_back(logoFrame(i));
    logoAnimations.add("QUV_Anim_Logo_Shine", shine, 0.08f);
    if (!logoAnimations.write(root, "LogoAnimation.plist"))
        failures.push_back("LogoAnimation.plist");
    writeDocument(root, "QUV_UI_SplashLoadingView", splash(), failures);
    writeLayout(root, "QUV_Menu_Start", startMenu(), failures);
    for (const StartingHero& hero : kStartingHeroes)
        for (bool selected : {false, true})
            writeLayout(root, std::string("QUV_Node_ChooseHero_") + hero.stem + (selected ? "_Selected" : "_Unselected"),
                        heroChoiceNode(hero.stem, selected), failures);
    writeLayout(root, "QUV_UI_InputDeviceNameView", inputDeviceName(), failures);
    writeLayout(root, "QUV_UIControl_SNSLogin", snsLogin(), failures);
    writeLayout(root, "QUV_Menu_Main", homeMenu(), failures);
    writeLayout(root, "QUV_UIControl_SystemMenu", systemMenu(), failures);
    writeLayout(root, "QUV_UIControl_PlayerInfo", playerInfo(), failures);
    writeLayout(root, "QUV_UIControl_MainMenu", mainPanel(), failures);
    writeLayout(root, "QUV_UIControl_Settings", settings(), failures);

    writeLayout(root, "QUV_GameScene", battleScene(), failures);
    writeLayout(root, "QUV_UIControl_BattleGuide_SlideRight",
                battleGuide("BattleGuideSlideRightControl", "向右滑动，队伍就转向右方前进", 0, false), failures);
    writeLayout(root, "QUV_UIControl_BattleGuide_SlideUp",
                battleGuide("BattleGuideSlideUpControl", "向上滑动，队伍就转向上方前进", -90, false), failures);
    writeLayout(root, "QUV_UIControl_BattleGuide_EatXiangbing",
                battleGuide("BattleGuideEatXiangbingControl", "走过倒下的敌兵，就能把他收入队伍。点一下继续", 0, true),
                failures);
    writeLayout(root, "QUV_UIControl_BattleGuide_Collide",
                battleGuide("BattleGuideCollideControl", "别让队伍撞上墙或自己的队尾。点一下继续", 0, true), failures);
    writeLayout(root, "QUV_UIControl_BattleGuide_EatItem",
                battleGuide("BattleGuideEatItemControl", "走过地上的物品就能拾取它们。点一下继续", 0, true), failures);
    writeLayout(root, "QUV_Menu_Loading", loadingView(), failures);
    writeCampaignLayouts(root, failures);
}

std::vector<sampleart::Picture> roadScreenPictures() { return screenPictures(); }

std::vector<sampleart::Picture> battleScenePictures() { return battlePictures(); }

std::vector<std::string> buttonFaceLayouts()
{
    std::vector<std::string> names;
    for (const Face& face : faces())
        names.push_back(std::string(face.layout) + ".ccbi");
    return names;
}

} // namespace samplelayouts
