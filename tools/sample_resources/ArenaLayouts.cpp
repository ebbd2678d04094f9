/*
 * Draws the arena and collection book pictures into one sprite sheet and builds seven layout trees
 * from the shared layout pieces. writeArenaLayouts paints every picture, writes the sheet under
 * kSheetStem, then writes each layout, adding a name to failures for anything that fails to write
 * without stopping the rest. The layouts refer to pictures by frame name, so each frame used with
 * kSheet must appear in pictures(). The frames on the other sheets are only named here, not drawn.
 * Coordinates are in design points of a 640 by 960 screen, and home panels are drawn around their
 * own origin.
 */
#include "ArenaLayouts.h"

#include <functional>

#include "LayoutPieces.h"
#include "Painters.h"
#include "SpriteSheet.h"

namespace arenalayouts {

namespace {

using namespace layoutpieces;
using sampleart::ButtonLook;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

// The stem is what the sheet is written under, while kSheet is the plist name the layouts cite and
// the name reported on failure, so the two must name the same sheet.
const char* const kSheetStem = "QUV_Texture_UI_Arena";
const char* const kSheet = "QUV_Texture_UI_Arena.plist";
// These four sheets are drawn elsewhere; every frame name taken from them here has to exist on
// that sheet.
const char* const kListSheet = "QUV_Texture_UI_2.plist";
const char* const kCardsSheet = "QUV_Texture_Cards_1.plist";
const char* const kRankSheet = "QUV_Texture_UI_GGZJ.plist";
const char* const kArenaTitleSheet = "QUV_Texture_UI_JWC.plist";
const char* const kBookSheet = "QUV_Texture_UI_JXL.plist";
// The lists' rows in design points: 295 x 74 (the arena) and 295 x 94 (the book) points of
// a 320-point screen, times the phone's resolution scale of 2.
constexpr float kRowWidth = 590, kArenaRowHeight = 148, kBookRowHeight = 188;
// Starting at kListBottom, the list's top sits at 260, just below the figures line at 290.
constexpr float kListHeight = 620;
// The panels' title along their top, a line of figures under it, the list below.
constexpr float kTitleY = 336, kFiguresY = 290, kListBottom = -360;

// The won plate darkens this gold by 30 percent, while the lost plate uses its red as it is.
const Colour kWon = palette::kGold;
const Colour kLost = Colour::rgb(0x8a3a3a);

// A frame name paired with its painter; painting waits until writeArenaLayouts calls it.
struct Picture {
    std::string frame;
    std::function<Image()> paint;
};

// A stamp: a ring with its word, tilted by nothing but its look.
Image stamp(const std::string& word, int size, Colour colour)
{
    // The ring is centred with a radius 4 short of half the size and a width of 4: a 120 stamp has
    // a radius of 56 around (60, 60). The word fills the square at 0.3 of the size, 36 points for
    // 120.
    Image image(size, size);
    image.ring(size / 2.0f, size / 2.0f, size / 2.0f - 4, 4, colour);
    image.text(word, 0, 0, float(size), float(size), size * 0.3f, colour);
    return image;
}

std::vector<Picture> pictures()
{
    const Colour red = Colour::rgb(0xc8413a);
    // The back button's painter captures red by value because it runs after this function returns,
    // when the local is gone; the other painters capture nothing.
    return {
        {"QUV_UI_Arena_Panel.png", [] { return sampleart::panel(620, int(2 * kPanelReach)); }},
        {"QUV_UI_Arena_Popup.png", [] { return sampleart::panel(480, 560); }},
        {"QUV_UI_Arena_Won.png", [] { return sampleart::plate("胜利", 360, 120, kWon.shade(-0.3f), 64); }},
        {"QUV_UI_Arena_Lost.png", [] { return sampleart::plate("失败", 360, 120, kLost, 64); }},
        {"QUV_UI_Arena_ExchangeTitle.png", [] { return sampleart::plate("积分兑换", 240, 56, palette::kTrim.shade(-0.35f)); }},
        {"QUV_UI_Arena_Close.png", [] { return sampleart::roundIcon("X", palette::kStone, 56); }},
        {"QUV_UI_Arena_Back.png", [=] { return sampleart::button("返回校场", 200, 64, ButtonLook::Normal, red); }},
        {"QUV_UI_Arena_Hero.png", [] { return sampleart::button("武将", 160, 64, ButtonLook::Normal, palette::kHero); }},
        {"QUV_UI_Arena_Equip.png", [] { return sampleart::button("装备", 160, 64, ButtonLook::Normal, palette::kHero); }},
        {"QUV_UI_Arena_Return.png", [] { return sampleart::button("返回", 110, 48, ButtonLook::Normal, palette::kStone); }},
        {"QUV_UI_Arena_Pill.png", [] { return sampleart::roundIcon("丹", Colour::rgb(0xd05a9a), 64); }},
        {"QUV_UI_Arena_Slot.png", [] { return sampleart::plate("", 120, 64, palette::kPanel.shade(-0.2f)); }},
        {"QUV_UI_JXL_Activated.png", [] { return stamp("已激活", 120, Colour::rgb(0xd04a4a)); }},
    };
}

// Every picture this helper places comes from this file's own sheet, so its frame has to be listed
// in pictures().
lw::Node own(const char* frame, float x, float y, const char* member = nullptr)
{
    return sprite(kSheet, frame, x, y, member);
}

// A list row's frame, stretched over the row.
lw::Node rowFrame(float height, const char* member = nullptr)
{
    // Placed at the row's centre and scaled so the frame stops 2 points short of each edge; for
    // the arena row that is (590 - 4) over the list frame's width.
    return sprite(kListSheet, "QUV_UI_List_ContentFrame.png", kRowWidth / 2, height / 2, member)
        .with(lw::scaleLock("scale", (kRowWidth - 4) / sampleart::kListFrameWidth, (height - 4) / sampleart::kListFrameHeight));
}

// An item the screen dresses with its own face; the slot only places it.
lw::Node dressedItem(const char* member, const char* selector, float x, float y)
{
    // The slot picture gives the item its size and place on this sheet.
    return item(member, selector, kSheet, "QUV_UI_Arena_Slot.png", x, y);
}

// ---- The arena ----

// Home panels are placed at the middle of the screen, so drawn around their origin.
lw::Node contestStart()
{
    // The labels sit at ±x of the centre. The body container's lower left is at (-295, -360), and
    // its 590 by 620 table placeholder fills it.
    return lw::Node("ContestStartControl")
        .withChild(own("QUV_UI_Arena_Panel.png", 0, 0))
        .withChild(sprite(kArenaTitleSheet, "QUV_UI_JWC_Title.png", 0, kTitleY))
        .withChild(label(nullptr, -190, kFiguresY, 22, "我的排名"))
        .withChild(label("m_RankLabel", -90, kFiguresY, 24))
        .withChild(label(nullptr, 130, kFiguresY, 22, "今日挑战"))
        .withChild(label("m_ChallengeCountLabel", 230, kFiguresY, 24))
        .withChild(holder("CCNode", "m_BodyContainer", -kRowWidth / 2, kListBottom, kRowWidth, kListHeight)
                       .withChild(holder("CCNode", "m_TablePlaceholder", 0, 0, kRowWidth, kListHeight)));
}

// An arena row 590 x 148 from its lower left corner.
lw::Node contestCell()
{
    // Row children are centred vertically at 74, half the 148-point row.
    const float mid = kArenaRowHeight / 2;
    // The battle-power group and m_ScoreLabel share the point (230, 36), and the challenge and
    // exchange items share (500, 70). The avatar item uses a card back at 0.6 scale over the
    // character node.
    return lw::Node("ContestTableCell")
        .withChild(rowFrame(kArenaRowHeight, "m_CellBackground"))
        .withChild(sprite(kRankSheet, "QUV_UI_GGZJ_Rank_First.png", 50, mid, "m_RankIcon"))
        .withChild(holder("CCNode", "m_RankContainer", 50, mid, 0, 0))
        .withChild(holder("CCNode", "m_CharacterNode", 150, mid, 0, 0))
        .withChild(label("m_NameLabel", 230, 112, 24, "", true))
        .withChild(label("m_LevelLabel", 230, 74, 20, "", true))
        .withChild(holder("CCNode", "m_ZhandouliNode", 230, 36, 0, 0)
                       .withChild(label(nullptr, 0, 0, 20, "战斗力", true))
                       .withChild(label("m_ZhandouliLabel", 76, 0, 20, "", true)))
        .withChild(label("m_ScoreLabel", 230, 36, 20, "", true))
        .withChild(label("m_ScoreHintLabel", 560, 16, 14).with(lw::point("anchorPoint", 1, 0.5f)))
        // The salary over the challenge or exchange button, the hint under it.
        .withChild(label("m_JifenSalaryLabel", 500, 122, 20))
        .withChild(menu()
                       .withChild(item("m_AvatarMenuItem", "onAvatar:", kCardsSheet, "QUV_Card_Back.png", 150, mid)
                                      .with(lw::scaleLock("scale", 0.6f, 0.6f)))
                       .withChild(dressedItem("m_ChallengeMenuItem", "onChallenge:", 500, 70))
                       .withChild(dressedItem("m_ExchangeMenuItem", "onExchange:", 500, 70)));
}

// An offer: the pill, its amount (tag 1) and its price line (tag 2).
lw::Node offer(const char* member, float y)
{
    // The offer is centred at x 220 with its pill 80 to the left; its two labels carry no member,
    // so tags 1 and 2 are how they are found.
    return bound(at(lw::Node("CCNode"), 220, y), member)
        .withChild(own("QUV_UI_Arena_Pill.png", -80, 0))
        .withChild(label(nullptr, -10, 16, 28).with(lw::integer("tag", 1)))
        .withChild(label(nullptr, 20, -24, 20).with(lw::integer("tag", 2)));
}

// The popup over the whole screen: a blank menu under the panel takes the other taps.
lw::Node jjdExchange()
{
    // The 640 by 960 black layer at opacity 150 dims the screen. The blank menu, sized the same,
    // sits above it and under the popup, taking the other taps. The two exchange buttons at y 500
    // and 350 line up with their offers.
    return lw::Node("JJDExchangeControl")
        .withChild(sized(at(lw::Node("CCLayerColor"), 0, 0), 640, 960)
                       .with(lw::color3("color", 0, 0, 0))
                       .with(lw::byteValue("opacity", 150)))
        .withChild(holder("CCMenu", "m_BlankMenu", 0, 0, 640, 960))
        .withChild(own("QUV_UI_Arena_Popup.png", 320, 480))
        .withChild(own("QUV_UI_Arena_ExchangeTitle.png", 320, 720))
        .withChild(label("m_JifenCountLabel", 320, 650, 24))
        .withChild(label("m_JJDCountLabel", 320, 606, 24))
        .withChild(offer("m_ExchangeNodeA", 500))
        .withChild(offer("m_ExchangeNodeB", 350))
        .withChild(menu()
                       .withChild(dressedItem("m_DuihuanMenuItemA", "onMenuItem:", 450, 500))
                       .withChild(dressedItem("m_DuihuanMenuItemB", "onMenuItem:", 450, 350))
                       .withChild(item(nullptr, "onClose:", kSheet, "QUV_UI_Arena_Close.png", 528, 728)));
}

// The result menu over the whole screen; both outcomes' prestige lines start hidden.
lw::Node jwcComplete()
{
    // Sets visible to false on a node and returns it, for the four prestige lines.
    const auto hidden = [](lw::Node node) { return node.with(lw::check("visible", false)); };
    // Both outcome plates sit at (320, 760). m_SuccessNode is the won plate itself, whereas the
    // lost plate, the battle power and its label are all children of m_FailNode. The win and loss
    // prestige lines overlap at y 620.
    return sized(lw::Node("JWCCompleteMenu"), 640, 960)
        .withChild(sized(at(lw::Node("CCLayerColor"), 0, 0), 640, 960)
                       .with(lw::color3("color", 0, 0, 0))
                       .with(lw::byteValue("opacity", 160)))
        .withChild(own("QUV_UI_Arena_Popup.png", 320, 480))
        .withChild(own("QUV_UI_Arena_Won.png", 320, 760, "m_SuccessNode"))
        // The battle power is written after a loss only, so it shows with the defeat.
        .withChild(holder("CCNode", "m_FailNode", 0, 0, 0, 0)
                       .withChild(own("QUV_UI_Arena_Lost.png", 320, 760))
                       .withChild(label(nullptr, 250, 500, 24, "战斗力"))
                       .withChild(label("m_ZhandouliLabel", 400, 500, 24)))
        .withChild(hidden(label("m_WeiWangWinLabel", 250, 620, 24, "获得威望")))
        .withChild(hidden(label("m_WeiWangWinString", 400, 620, 24)))
        .withChild(hidden(label("m_WeiWangLoseLabel", 250, 620, 24, "获得威望")))
        .withChild(hidden(label("m_WeiWangLoseString", 400, 620, 24)))
        .withChild(label(nullptr, 250, 560, 24, "当前排名"))
        .withChild(label("m_RankLabel", 400, 560, 24))
        .withChild(menu()
                       .withChild(item("m_CloseMenuItem", "onSelectClose:", kSheet, "QUV_UI_Arena_Back.png", 320, 300))
                       .withChild(item(nullptr, "onWujiang:", kSheet, "QUV_UI_Arena_Hero.png", 200, 390))
                       .withChild(item(nullptr, "onZhuangbei:", kSheet, "QUV_UI_Arena_Equip.png", 440, 390)));
}

// ---- The collection book ----

lw::Node jxlEntrance()
{
    // The two volume scrolls sit 140 either side of the centre, and the return button sits on the
    // title line at the right.
    return lw::Node("JXLEntranceControl")
        .withChild(own("QUV_UI_Arena_Panel.png", 0, 0))
        .withChild(sprite(kBookSheet, "QUV_UI_JXL_Title.png", 0, kTitleY))
        .withChild(menu()
                       .withChild(item("m_HMZLMenuItem", "onHMZL:", kBookSheet, "QUV_UI_JXL_Scroll_Hmzl.png", -140, 20))
                       .withChild(item("m_QXGJMenuItem", "onQXGJ:", kBookSheet, "QUV_UI_JXL_Scroll_Qxgj.png", 140, 20))
                       .withChild(item(nullptr, "onReturn:", kSheet, "QUV_UI_Arena_Return.png", 230, kTitleY)));
}

lw::Node jxlMain()
{
    // The table container takes the same place and size as the arena's body container.
    return lw::Node("JXLMainControl")
        .withChild(own("QUV_UI_Arena_Panel.png", 0, 0))
        // The page shows its volume's scroll here, at half its size.
        .withChild(sprite(kBookSheet, "QUV_UI_JXL_Title.png", 0, 314, "m_TitleSprite").with(lw::scaleLock("scale", 0.5f, 0.5f)))
        .withChild(label(nullptr, -210, kFiguresY, 22, "已激活"))
        .withChild(label("m_ActivatedNumLabel", -120, kFiguresY, 24))
        .withChild(label("m_EffectValueLabel", 160, kFiguresY, 24))
        .withChild(holder("CCNode", "m_TableContainer", -kRowWidth / 2, kListBottom, kRowWidth, kListHeight))
        .withChild(menu().withChild(item("m_ReturnMenuItem", "onReturn:", kSheet, "QUV_UI_Arena_Return.png", 230, kTitleY)));
}

// A group row 590 x 188 from its lower left corner: up to four members' cards.
lw::Node jxlGroupCell()
{
    // The four card items are tagged 0 to 3 and placed at x 70, 170, 270 and 370, at 0.55 scale,
    // all calling onCard:, so the tag tells the cards apart.
    lw::Node cards = menu("m_CardMenu");
    for (int i = 0; i < 4; ++i)
        cards.withChild(item(nullptr, "onCard:", kCardsSheet, "QUV_Card_Back.png", 70 + 100 * i, 74)
                            .with(lw::scaleLock("scale", 0.55f, 0.55f))
                            .with(lw::integer("tag", i)));
    // The activate button and the activated stamp share (500, 74).
    return lw::Node("JXLGroupCell")
        .withChild(rowFrame(kBookRowHeight))
        .withChild(label("m_GroupTitleLabel", 20, 160, 24, "", true))
        .withChild(label("m_GroupMemberLabel", 140, 160, 18, "", true))
        .withChild(label("m_EffectLabel", 500, 160, 22))
        .withChild(cards)
        .withChild(menu().withChild(dressedItem("m_ActivateMenuItem", "onActivate:", 500, 74)))
        .withChild(own("QUV_UI_JXL_Activated.png", 500, 74, "m_ActivatedSprite"));
}

} // namespace

void writeArenaLayouts(const std::string& root, std::vector<std::string>& failures)
{
    // Each picture is painted once, in list order, and added under its frame name.
    sampleart::SpriteSheet sheet;
    for (const Picture& each : pictures())
        sheet.add(each.frame, each.paint());
    // A failed sheet is reported by its plist name, and the layouts are still written.
    if (!sheet.write(root, kSheetStem))
        failures.push_back(kSheet);
    // Every tree is built here, before any layout is written.
    const struct {
        const char* name;
        lw::Node node;
    } kLayouts[] = {
        {"QUV_UIControl_ContestStart", contestStart()}, {"QUV_UIControl_ContestTableCell", contestCell()},
        {"QUV_UIControl_JJDExchange", jjdExchange()},   {"QUV_Menu_JWCComplete", jwcComplete()},
        {"QUV_UIControl_JXLEntrance", jxlEntrance()},   {"QUV_UIControl_JXLMain", jxlMain()},
        {"QUV_UIControl_JXLGroupCell", jxlGroupCell()},
    };
    // writeLayout gets the same failures list, so one bad layout does not stop the others.
    for (const auto& layout : kLayouts)
        writeLayout(root, layout.name, layout.node, failures);
}

} // namespace arenalayouts
