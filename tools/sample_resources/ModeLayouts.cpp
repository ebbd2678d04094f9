/*
 * Paints the game modes' pictures into a sheet and writes the modes' screens and battle panels as
 * layouts. Each screen is an lw::Node tree built by chaining with() and withChild() over local
 * helpers that place sprites, labels and menu items and bind them to the document root.
 * writeModeLayouts paints the sheet first, then writes every layout under CCBFiles/, adding each
 * failed path to failures and carrying on. The battle panels' pictures are kept apart from the
 * modes sheet and handed out through battlePanelPictures. ladderPanel, invasionPanel and huntPanel
 * give a scene nodes that embed those panels by file.
 */
#include "ModeLayouts.h"

#include <functional>

#include "Painters.h"
#include "SpriteSheet.h"

namespace modelayouts {

namespace {

namespace lw = layoutwriter;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

// Layouts name frames through this plist. writeModeLayouts writes pictures() under the same base
// name and reports this name if that fails.
const char* const kSheet = "QUV_Texture_UI_Modes.plist";
// The battle scene's panels, in a battle atlas: loaded for the battle, released after it.
const char* const kBattleSheet = "QUV_Texture_Skill.plist";
const char* const kFont = "WenQuanYi Zen Hei";

// The entries of the hub, each in a colour of its own.
const Colour kLadder = Colour::rgb(0xb8322a);
const Colour kInvasion = Colour::rgb(0x3f8f3a);
const Colour kHunt = Colour::rgb(0x2f62b0);

using sampleart::Picture;

std::vector<Picture> pictures()
{
    // Frame names paired with painters: nothing is drawn until writeModeLayouts calls each
    // paint().
    return {
        {"QUV_UI_Modes_Panel.png", [] { return sampleart::panel(580, 720); }},
        {"QUV_UI_Modes_Background.png", [] {
             // A full 640 × 960 screen, drawn at (320, 480) by the full-screen result pages so its
             // centre meets theirs.
             Image image(640, 960);
             image.verticalGradient(0, 0, 640, 960, Colour::rgb(0x26324a), Colour::rgb(0x4a3424));
             return image;
         }},
        {"QUV_UI_Modes_Frame.png", [] { return sampleart::panel(520, 560); }},
        {"QUV_UI_Modes_Ladder.png", [] { return sampleart::button("过关斩将", 400, 120, sampleart::ButtonLook::Normal, kLadder); }},
        {"QUV_UI_Modes_Invasion.png", [] { return sampleart::button("南蛮入侵", 400, 120, sampleart::ButtonLook::Normal, kInvasion); }},
        {"QUV_UI_Modes_Hunt.png", [] { return sampleart::button("许田打围", 400, 120, sampleart::ButtonLook::Normal, kHunt); }},
        {"QUV_UI_Modes_TitleInvasion.png", [] { return sampleart::plate("南蛮入侵", 300, 70, kInvasion.shade(-0.2f), 34); }},
        {"QUV_UI_Modes_TitleHunt.png", [] { return sampleart::plate("许田打围", 300, 70, kHunt.shade(-0.2f), 34); }},
        {"QUV_UI_Modes_TitleLadder.png", [] { return sampleart::plate("过关斩将", 300, 70, kLadder.shade(-0.2f), 34); }},
        {"QUV_UI_Modes_TitleRank.png", [] { return sampleart::plate("排行榜", 300, 70, palette::kTrim.shade(-0.3f), 34); }},
        {"QUV_UI_Modes_Pass.png", [] { return sampleart::plate("过关", 200, 64, palette::kHeal.shade(-0.3f), 32); }},
        {"QUV_UI_Modes_Fail.png", [] { return sampleart::plate("失败", 200, 64, palette::kEnemy.shade(-0.2f), 32); }},
        {"QUV_UI_Modes_Slot.png", [] { return sampleart::plate("?", 96, 120, palette::kPanelLight, 40); }},
        {"QUV_UI_Modes_Copper.png", [] { return sampleart::roundIcon("铜", palette::kTrim.shade(-0.2f), 48); }},
        {"QUV_UI_Modes_Ingot.png", [] { return sampleart::roundIcon("元", palette::kGold, 48); }},
        {"QUV_UI_Modes_Order.png", [] { return sampleart::roundIcon("令", palette::kEnemy, 48); }},
        {"QUV_UI_Modes_Treasure.png", [] { return sampleart::roundIcon("宝", palette::kGold, 56); }},
        {"QUV_UI_Modes_Attack.png", [] { return sampleart::roundIcon("攻", palette::kEnemy, 32); }},
        {"QUV_UI_Modes_Defence.png", [] { return sampleart::roundIcon("防", palette::kHero, 32); }},
        {"QUV_UI_Modes_Back.png", [] { return sampleart::roundIcon("返", palette::kPanelLight, 56); }},
        {"QUV_UI_Modes_Close.png", [] { return sampleart::roundIcon("×", palette::kEnemy, 56); }},
        {"QUV_UI_Modes_Confirm.png", [] { return sampleart::button("确定", 160, 64, sampleart::ButtonLook::Normal); }},
        {"QUV_UI_Modes_Start.png", [] { return sampleart::button("开始", 160, 64, sampleart::ButtonLook::Normal); }},
        {"QUV_UI_Modes_Rank.png", [] { return sampleart::button("排行", 160, 64, sampleart::ButtonLook::Normal, palette::kTrim); }},
        {"QUV_UI_Modes_Row.png", [] { return sampleart::plate("", 570, 114, palette::kPanel.shade(0.1f)); }},
        {"QUV_UI_Modes_Avatar.png", [] { return sampleart::plate("", 80, 108, palette::kPanel); }},
        {"QUV_UI_Modes_TitleBar.png", [] {
             // A light mark at its left end, clear of its words, so that a mirrored bar is
             // told apart.
             Image image = sampleart::plate("", 560, 60, palette::kPanel);
             // The same colour at both ends gives a flat 60 × 44 bar at (8, 8).
             image.verticalGradient(8, 8, 60, 44, palette::kTrim, palette::kTrim);
             return image;
         }},
    };
}

// Class name and position only; binding is added separately by bound.
lw::Node placed(const char* className, float x, float y) { return lw::Node(className).with(lw::position("position", x, y)); }

lw::Node sized(lw::Node node, float width, float height)
{
    node.with(lw::size("contentSize", width, height));
    return node;
}

// A sprite of the modes sheet, picked by frame name.
lw::Node own(const char* frame, float x, float y)
{
    return placed("CCSprite", x, y).with(lw::spriteFrame("displayFrame", kSheet, frame));
}

// The battle panels' strip.
constexpr float kHudPlateWidth = 530;

// The battle panels' pictures.
std::vector<Picture> panelPictures()
{
    // The hunt's three quarry icons, health, and copies of the attack, defence and treasure icons,
    // all 32 pixels, so the battle sheet holds its own.
    return {
        {"QUV_UI_Modes_Health.png", [] { return sampleart::roundIcon("血", palette::kHeal, 32); }},
        {"QUV_UI_Modes_Deer.png", [] { return sampleart::roundIcon("鹿", palette::kGrass, 32); }},
        {"QUV_UI_Modes_Tiger.png", [] { return sampleart::roundIcon("虎", palette::kButton, 32); }},
        {"QUV_UI_Modes_Dragon.png", [] { return sampleart::roundIcon("龙", palette::kHero, 32); }},
        {"QUV_UI_Modes_HudPlate.png", [] { return sampleart::plate("", int(kHudPlateWidth), 36, palette::kPanelLight.withAlpha(200)); }},
        {"QUV_UI_Modes_HudAttack.png", [] { return sampleart::roundIcon("攻", palette::kEnemy, 32); }},
        {"QUV_UI_Modes_HudDefence.png", [] { return sampleart::roundIcon("防", palette::kHero, 32); }},
        {"QUV_UI_Modes_HudTreasure.png", [] { return sampleart::roundIcon("宝", palette::kGold, 32); }},
    };
}

lw::Node panelPicture(const char* frame, float x, float y)
{
    // A sprite of the battle sheet, picked by frame name.
    return placed("CCSprite", x, y).with(lw::spriteFrame("displayFrame", kBattleSheet, frame));
}

lw::Node bound(lw::Node node, const char* member)
{
    // Binds unconditionally, so callers pass a real member name; label and item test for null
    // before calling it.
    node.member(lw::kDocumentRoot, member);
    return node;
}

// A label of the set's font, bound when a member is named; `initial` shows until filled.
lw::Node label(const char* member, float x, float y, float fontSize, const char* initial = "",
               Colour colour = palette::kText)
{
    lw::Node node = placed("CCLabelTTF", x, y)
                        .with(lw::fontTTF("fontName", kFont))
                        .with(lw::floatScale("fontSize", fontSize))
                        .with(lw::text("string", initial))
                        .with(lw::color3("color", colour.r, colour.g, colour.b));
    // Unnamed labels, used for fixed captions, stay unbound.
    return member ? bound(node, member) : node;
}

lw::Node item(const char* member, const char* selector, const char* sheet, const char* frame, float x, float y)
{
    // The block is always set with the selector on the document root, so a selector must be given;
    // the member may be null.
    lw::Node node = placed("CCMenuItemImage", x, y)
                        .with(lw::spriteFrame("normalSpriteFrame", sheet, frame))
                        .with(lw::block("block", selector, lw::kDocumentRoot));
    return member ? bound(node, member) : node;
}

// At (250, 320), 40 in from the right and top edges of the 580 × 720 panel drawn around the
// origin.
lw::Node backItem(float x, float y) { return item(nullptr, "onReturn:", kSheet, "QUV_UI_Modes_Back.png", x, y); }

// Placed at the origin, so its items keep their positions in the parent's coordinates.
lw::Node menu() { return placed("CCMenu", 0, 0); }

// A caption and its value on one line of a panel.
lw::Node captioned(lw::Node panel, const char* caption, const char* member, float y)
{
    // The gold caption sits at x −90 and the value label bound to member at +90, both on line y;
    // the panel is returned with both appended.
    panel.withChild(label(nullptr, -90, y, 24, caption, palette::kGold)).withChild(label(member, 90, y, 26));
    return panel;
}

// A home-menu panel around its origin: the panel with its title picture, the return item.
lw::Node homePanel(const char* className, const char* title)
{
    // The panel is centred at the origin and the title at y 300, 60 short of its edge at 360. The
    // return item is added by the callers that want it, through backItem.
    return lw::Node(className)
        .withChild(own("QUV_UI_Modes_Panel.png", 0, 0))
        .withChild(own(title, 0, 300));
}

lw::Node dailyTask()
{
    // Three hub buttons 150 apart at y 110, −40 and −190, each bound and calling its own selector,
    // with no return item.
    return homePanel("DailyTaskControl", "QUV_UI_Modes_TitleLadder.png")
        .withChild(label(nullptr, 0, 230, 28, "日常玩法", palette::kGold))
        .withChild(menu()
                       .withChild(item("m_GGZJMenuItem", "onGGZJ:", kSheet, "QUV_UI_Modes_Ladder.png", 0, 110))
                       .withChild(item("m_NMRQMenuItem", "onNMRQ:", kSheet, "QUV_UI_Modes_Invasion.png", 0, -40))
                       .withChild(item("m_XTDWMenuItem", "onXTDW:", kSheet, "QUV_UI_Modes_Hunt.png", 0, -190)));
}

// The invasion's and the hunt's start pages share their shape.
lw::Node startPage(const char* className, const char* title, const char* text)
{
    // A text line at 200, the count and cost rows at 80 and 20, the start item at −200 and the
    // return item in the corner.
    lw::Node page = homePanel(className, title).withChild(label(nullptr, 0, 200, 22, text));
    page = captioned(page, "今日次数", "m_CountLabel", 80);
    page = captioned(page, "消耗体力", "m_TiliLabel", 20);
    return page.withChild(menu()
                              .withChild(item("m_StartMenuItem", "onStart:", kSheet, "QUV_UI_Modes_Start.png", 0, -200))
                              .withChild(backItem(250, 320)));
}

lw::Node invasionComplete()
{
    // A full-screen 640 × 960 page, with positions in screen units around the centre (320, 480).
    return sized(lw::Node("NMRQCompleteMenu"), 640, 960)
        .withChild(own("QUV_UI_Modes_Background.png", 320, 480))
        .withChild(own("QUV_UI_Modes_TitleInvasion.png", 320, 800))
        .withChild(own("QUV_UI_Modes_Treasure.png", 320, 600))
        .withChild(label(nullptr, 320, 520, 26, "获得宝物"))
        .withChild(label("m_TreasureCountLabel", 320, 460, 40, "", palette::kGold))
        .withChild(menu().withChild(item("m_CollectMenuItem", "onCollect:", kSheet, "QUV_UI_Modes_Start.png", 320, 260)));
}

lw::Node invasionCopper()
{
    // A black layer at opacity 150 of 255 covers the whole screen. The 520 × 560 frame centred at
    // (320, 480) spans x 60 to 580 and y 200 to 760, so the close item at (540, 720) sits 40 in
    // from its right and top edges.
    return sized(lw::Node("NMRQMoneyRewardControl"), 640, 960)
        .withChild(sized(placed("CCLayerColor", 0, 0), 640, 960)
                       .with(lw::color3("color", 0, 0, 0))
                       .with(lw::byteValue("opacity", 150)))
        .withChild(bound(own("QUV_UI_Modes_Frame.png", 320, 480), "m_Body"))
        .withChild(own("QUV_UI_Modes_Copper.png", 320, 560))
        .withChild(label(nullptr, 320, 480, 26, "获得铜钱"))
        .withChild(label("m_CopperLabel", 320, 420, 40, "", palette::kGold))
        .withChild(menu().withChild(item("m_CloseButtonMenuItem", "onClose:", kSheet, "QUV_UI_Modes_Close.png", 540, 720)));
}

lw::Node huntComplete()
{
    // Four slots tagged 0 to 3 at x 140, 260, 380 and 500, 120 apart, inside a menu bound as
    // m_ItemMenu; the slots carry a tag but no block or member.
    lw::Node slots = bound(menu(), "m_ItemMenu");
    for (int tag = 0; tag < 4; ++tag)
        slots.withChild(placed("CCMenuItemImage", 140.0f + 120 * tag, 520)
                            .with(lw::spriteFrame("normalSpriteFrame", kSheet, "QUV_UI_Modes_Slot.png"))
                            .with(lw::integer("tag", tag)));
    return sized(lw::Node("XTDWCompleteMenu"), 640, 960)
        .withChild(own("QUV_UI_Modes_Background.png", 320, 480))
        .withChild(own("QUV_UI_Modes_TitleHunt.png", 320, 800))
        .withChild(label(nullptr, 320, 680, 26, "狩猎所得"))
        .withChild(slots)
        .withChild(menu().withChild(item("m_ConfirmMenuItem", "onConfirm:", kSheet, "QUV_UI_Modes_Confirm.png", 320, 260)));
}

// The small card, from its own layout.
lw::Node card(const char* member, float x, float y)
{
    // Embeds the small card layout by file name; writeModeLayouts does not write that file.
    return bound(placed("CCBFile", x, y).with(lw::ccbFile("ccbFile", "QUV_UIControl_CardSmall.ccbi")), member);
}

lw::Node ladderStart()
{
    // The title bar goes in before the level title label at the same point (0, 240), so the label
    // follows it among the children. The buff placeholders, 200 × 16 at x 40, sit on the same
    // lines as their icons at x −230.
    lw::Node page = homePanel("GGZJStartControl", "QUV_UI_Modes_TitleLadder.png")
                        .withChild(bound(own("QUV_UI_Modes_TitleBar.png", 0, 240), "m_MissionChapter"))
                        .withChild(label("m_LevelTitleLabel", 0, 240, 30))
                        .withChild(card("m_Avatar", -250, 90));
    // Three caption rows 40 apart, from 170 down to 90.
    page = captioned(page, "积分", "m_ScoreLabel", 170);
    page = captioned(page, "已过关数", "m_PassedLevelCountLabel", 130);
    page = captioned(page, "剩余次数", "m_RemainTokenCountLabel", 90);
    // Each bonus slider is made about its placeholder's origin, its thumb reaching out of
    // its bar at the ends: the icon stands clear to its left.
    return page.withChild(own("QUV_UI_Modes_Attack.png", -230, 20))
        .withChild(bound(sized(placed("CCNode", 40, 20), 200, 16), "m_AttackBuffPlaceholder"))
        .withChild(own("QUV_UI_Modes_Defence.png", -230, -50))
        .withChild(bound(sized(placed("CCNode", 40, -50), 200, 16), "m_DefenceBuffPlaceholder"))
        .withChild(label("m_BuffCostHintLabel", 0, -120, 18).with(lw::size("dimensions", 520, 0)))
        .withChild(menu()
                       .withChild(item("m_StartMenuItem", "onStart:", kSheet, "QUV_UI_Modes_Start.png", -110, -240))
                       .withChild(item("m_RankMenuItem", "onRank:", kSheet, "QUV_UI_Modes_Rank.png", 110, -240))
                       .withChild(backItem(250, 320)));
}

lw::Node ladderSummary()
{
    // Three caption rows 60 apart from 120 down to 0, and a rank item in place of a start item.
    lw::Node page = homePanel("GGZJSummaryControl", "QUV_UI_Modes_TitleLadder.png")
                        .withChild(label(nullptr, 0, 220, 24, "今日挑战次数已用完"));
    page = captioned(page, "已过关数", "m_LevelCountLabel", 120);
    page = captioned(page, "积分", "m_JifenLabel", 60);
    page = captioned(page, "排名", "m_RankLabel", 0);
    return page.withChild(menu()
                              .withChild(item("m_RankMenuItem", "onRank:", kSheet, "QUV_UI_Modes_Rank.png", 0, -200))
                              .withChild(backItem(250, 320)));
}

// A reward of a passed level: its icon and amount, placed by the menu along the pass node.
lw::Node reward(const char* member, const char* icon, const char* iconMember, const char* amount, float x)
{
    // Three bindings per reward: the node as member, its icon as iconMember and the amount label
    // under the name passed as amount. The icon sits 20 above and the amount 30 below the node's
    // point.
    return bound(placed("CCNode", x, 120), member)
        .withChild(bound(own(icon, 0, 20), iconMember))
        .withChild(label(amount, 0, -30, 24));
}

lw::Node ladderComplete()
{
    // The pass and fail nodes share one 480 × 400 rectangle at (80, 300), as the pass and fail
    // sprites share (320, 800). All four are written, and which one shows is left to the screen's
    // members.
    lw::Node pass = bound(sized(placed("CCNode", 80, 300), 480, 400), "m_PassNode")
                        .withChild(label("m_TitleLabel", 240, 360, 34, "", palette::kGold))
                        .withChild(label(nullptr, 150, 300, 22, "用时"))
                        .withChild(label("m_DurationLabel", 330, 300, 24))
                        .withChild(label(nullptr, 150, 250, 22, "积分"))
                        .withChild(label("m_PointRewardLabel", 330, 250, 24))
                        .withChild(reward("m_TongqianItem", "QUV_UI_Modes_Copper.png", "m_TongqianIcon", "m_TongqianRewardLabel", 80))
                        .withChild(reward("m_YuanbaoItem", "QUV_UI_Modes_Ingot.png", "m_YuanbaoIcon", "m_YuanbaoRewardLabel", 240))
                        .withChild(reward("m_TalvekmilingItem", "QUV_UI_Modes_Order.png", "m_TalvekMilingIcon",
                                          "m_TalvekMilingRewardLabel", 400));
    lw::Node fail = bound(sized(placed("CCNode", 80, 300), 480, 400), "m_FailNode")
                        .withChild(label(nullptr, 240, 300, 26, "今日已无挑战次数"))
                        .withChild(label(nullptr, 180, 230, 24, "共过关"))
                        .withChild(label("m_PassLevelLabel", 300, 230, 30, "", palette::kGold));
    // The close item reuses the confirm picture and calls onSelectClose:.
    return sized(lw::Node("GGZJCompleteMenu"), 640, 960)
        .withChild(bound(own("QUV_UI_Modes_Background.png", 320, 480), "m_FrameBackground"))
        .withChild(bound(own("QUV_UI_Modes_Pass.png", 320, 800), "m_PassSprite"))
        .withChild(bound(own("QUV_UI_Modes_Fail.png", 320, 800), "m_FailSprite"))
        .withChild(pass)
        .withChild(fail)
        .withChild(menu().withChild(item("m_CloseMenuItem", "onSelectClose:", kSheet, "QUV_UI_Modes_Confirm.png", 320, 200)));
}

// The list holds rows of 291 x 61 points (582 x 122 pixels at the set's scale).
lw::Node ladderRanking()
{
    // The table holder, named as the screen spells the member, is 582 wide at x −291, so it is
    // centred on the panel. It runs from y −330 to 170, short of the title bar at 230, where the
    // two tab items sit at ±120 on the same rank picture.
    return homePanel("GGZJRankTableControl", "QUV_UI_Modes_TitleRank.png")
        .withChild(bound(own("QUV_UI_Modes_TitleBar.png", 0, 230), "m_TitleBackground"))
        .withChild(bound(sized(placed("CCNode", -291, -330), 582, 500), "m_TableHodler"))
        .withChild(menu()
                       .withChild(item("m_TodayMenuItem", "onTodayTab:", kSheet, "QUV_UI_Modes_Rank.png", -120, 230))
                       .withChild(item("m_YesterdayMenuItem", "onYesterdayTab:", kSheet, "QUV_UI_Modes_Rank.png", 120, 230))
                       .withChild(bound(backItem(250, 320), "m_ReturnMenuItem")));
}

lw::Node ladderRankRow()
{
    // The 570 × 114 row picture centred at (291, 61) leaves 6 at each side and 4 above and below
    // within the 582 × 122 cell. The rank icon and its container share (45, 61), and the text runs
    // on two lines at y 85 and 40.
    return sized(lw::Node("GGZJRankCell"), 582, 122)
        .withChild(own("QUV_UI_Modes_Row.png", 291, 61))
        .withChild(bound(own("QUV_UI_Modes_Treasure.png", 45, 61), "m_RankIcon"))
        .withChild(bound(placed("CCNode", 45, 61), "m_RankIconContainer"))
        .withChild(menu().withChild(item("m_AvatarMenuItem", "onAvatar:", kSheet, "QUV_UI_Modes_Avatar.png", 130, 61)))
        .withChild(label("m_NameLabel", 270, 85, 24))
        .withChild(label("m_LevelLabel", 270, 40, 20))
        .withChild(label(nullptr, 380, 85, 18, "过关", palette::kGold))
        .withChild(label("m_FinishedCountLabel", 440, 85, 20))
        .withChild(label(nullptr, 380, 40, 18, "积分", palette::kGold))
        .withChild(label("m_PointCountLabel", 440, 40, 20))
        .withChild(label(nullptr, 520, 85, 18, "战力", palette::kGold))
        .withChild(label("m_ZhandouliLabel", 520, 40, 20));
}

// A failure records the path relative to root, and writing goes on with the next layout.
void writeLayout(const std::string& root, const std::string& name, const lw::Node& node,
                 std::vector<std::string>& failures)
{
    lw::Document document;
    document.root = node;
    const std::string path = "CCBFiles/" + name + ".ccbi";
    if (!lw::writeFile(document, root + "/" + path))
        failures.push_back(path);
}

// The panels live in layouts of their own, so that their labels bind to the panel: the
// scene's layout holds each by file, under the scene's member. Each is a strip along the
// lower line of the battle's bar, in place of the stage's progress, clear of the pause.
lw::Node panelFile(const char* file, const char* member)
{
    // Centred at (290, 886); with the 530-wide plate, the strip spans x 25 to 555.
    return bound(placed("CCBFile", 290, 886).with(lw::ccbFile("ccbFile", file)), member);
}

lw::Node ladderPanelLayout()
{
    // The root has no size: every child sits on line y 0 around the origin, and each icon has its
    // value label 44 to its right.
    return lw::Node("GGZJBuffPanelControl")
        .withChild(panelPicture("QUV_UI_Modes_HudPlate.png", 0, 0))
        .withChild(label("m_MissionTitleLabel", -212, 0, 18))
        .withChild(label("m_TaskInfoLabel", -150, 0, 18))
        .withChild(bound(panelPicture("QUV_UI_Modes_Health.png", -106, 0), "m_HealthIcon"))
        .withChild(label("m_HealthLabel", -62, 0, 18))
        .withChild(bound(panelPicture("QUV_UI_Modes_HudAttack.png", -14, 0), "m_AttackIcon"))
        .withChild(label("m_AttackLabel", 30, 0, 18))
        .withChild(bound(panelPicture("QUV_UI_Modes_HudDefence.png", 78, 0), "m_DefenceIcon"))
        .withChild(label("m_DefenceLabel", 122, 0, 18))
        .withChild(label("m_TimeLabel", 208, 0, 18));
}

lw::Node invasionPanelLayout()
{
    // The camp caption and its health on the left, the treasure icon and its count at 40 and 90.
    return lw::Node("NMRQSceneTitlePanelControl")
        .withChild(panelPicture("QUV_UI_Modes_HudPlate.png", 0, 0))
        .withChild(label(nullptr, -200, 0, 18, "营地"))
        .withChild(label("m_HomeHealthLabel", -130, 0, 18))
        .withChild(panelPicture("QUV_UI_Modes_HudTreasure.png", 40, 0))
        .withChild(label("m_TreasureCountLabel", 90, 0, 18));
}

lw::Node huntPanelLayout()
{
    // Time on the left, then three icon and count pairs, 40 apart within a pair and 120 between
    // pairs.
    return lw::Node("XTDWSceneTitlePanelControl")
        .withChild(panelPicture("QUV_UI_Modes_HudPlate.png", 0, 0))
        .withChild(label("m_TimeLabel", -210, 0, 18))
        .withChild(panelPicture("QUV_UI_Modes_Deer.png", -110, 0))
        .withChild(label("m_ItemLabelDeer", -70, 0, 18))
        .withChild(panelPicture("QUV_UI_Modes_Tiger.png", 10, 0))
        .withChild(label("m_ItemLabelTiger", 50, 0, 18))
        .withChild(panelPicture("QUV_UI_Modes_Dragon.png", 130, 0))
        .withChild(label("m_ItemLabelDragon", 170, 0, 18));
}

} // namespace

// The only way panelPictures leaves this file; writeModeLayouts does not paint them.
std::vector<sampleart::Picture> battlePanelPictures() { return panelPictures(); }

// Each battle panel is a node holding its layout by file at the strip's place, bound to the scene
// member named here.
lw::Node ladderPanel() { return panelFile("QUV_UIControl_GGZJBuffPanel.ccbi", "m_GGZJBuffPanel"); }

lw::Node invasionPanel() { return panelFile("QUV_UIControl_NMRQTitlePanel.ccbi", "m_NMRQTitlePanel"); }

lw::Node huntPanel() { return panelFile("QUV_UIControl_XTDWTitlePanel.ccbi", "m_XTDWTitlePanel"); }

void writeModeLayouts(const std::string& root, std::vector<std::string>& failures)
{
    // The sheet is painted before any layout is written. A failed sheet is reported under kSheet,
    // and the layouts are still written, each failure added in turn.
    sampleart::SpriteSheet sheet;
    for (const Picture& each : pictures())
        sheet.add(each.frame, each.paint());
    if (!sheet.write(root, "QUV_Texture_UI_Modes"))
        failures.push_back(kSheet);
    writeLayout(root, "QUV_UIControl_DailyTask", dailyTask(), failures);
    writeLayout(root, "QUV_UIControl_NMRQStart",
                startPage("NMRQStartControl", "QUV_UI_Modes_TitleInvasion.png", "南蛮来袭，守住营地，夺回宝物"), failures);
    writeLayout(root, "QUV_UIControl_XTDWStart",
                startPage("XTDWStartControl", "QUV_UI_Modes_TitleHunt.png", "限时围猎，鹿、虎、龙各有所得"), failures);
    writeLayout(root, "QUV_Menu_NMRQComplete", invasionComplete(), failures);
    writeLayout(root, "QUV_UIControl_NMRQMoneyRewardControl", invasionCopper(), failures);
    writeLayout(root, "QUV_Menu_XTDWComplete", huntComplete(), failures);
    writeLayout(root, "QUV_UIControl_GGZJStart", ladderStart(), failures);
    writeLayout(root, "QUV_UIControl_GGZJSummary", ladderSummary(), failures);
    writeLayout(root, "QUV_Menu_GGZJComplete", ladderComplete(), failures);
    writeLayout(root, "QUV_UIControl_GGZJRankTable", ladderRanking(), failures);
    writeLayout(root, "QUV_UIControl_GGZJRankCell", ladderRankRow(), failures);
    writeLayout(root, "QUV_UIControl_GGZJBuffPanel", ladderPanelLayout(), failures);
    writeLayout(root, "QUV_UIControl_NMRQTitlePanel", invasionPanelLayout(), failures);
    writeLayout(root, "QUV_UIControl_XTDWTitlePanel", huntPanelLayout(), failures);
}

} // namespace modelayouts
