/*
 * Paints the social and reward screens' pictures into one sprite sheet, writes it, then builds
 * fifteen layout trees and writes each as a .ccbi file. pictures() pairs each frame name with a
 * painter. writeSocialLayouts calls every painter once into a SpriteSheet, and the layouts'
 * sprites and menu items then name those frames inside kSheet. The builders below take an lw::Node
 * by value, add a property and return it, so each screen function nests and chains them into one
 * tree. A failed write is recorded in failures, and the other files are still written.
 */
#include "SocialLayouts.h"

#include <functional>

#include "LayoutPieces.h"
#include "LayoutWriter.h"
#include "Painters.h"
#include "SpriteSheet.h"

namespace sociallayouts {

namespace {

namespace lw = layoutwriter;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

// kSheet has to stay kSheetStem plus ".plist", the name SpriteSheet::write gives the plist it
// writes from that stem, since every sprite and menu item names its frame inside kSheet.
const char* const kSheetStem = "QUV_Texture_UI_Social";
const char* const kSheet = "QUV_Texture_UI_Social.plist";
// The font every label gets through label(), leftLabel included.
const char* const kFont = "WenQuanYi Zen Hei";
// A list row of the panels, and their list area. The screens ask rows of 74 points (75 for
// messages and rewards, 94 for achievements), at the set's scale of 2 pixels a point.
constexpr float kRowWidth = 560, kRowHeight = 148, kWideRowHeight = 150, kAchievementRowHeight = 188;
// kListHeight is used only by the search list, whose buttons sit 50 points above it; the home
// panels' lists span kListBottom to kListTop instead.
constexpr float kListWidth = 560, kListHeight = 460;
// The panels' header along their top, holding the tabs, a count and the return button;
// the list under it.
constexpr float kHeaderWidth = 560, kHeaderY = 316;
// Positions are from the panel's middle, where home panels have their origin: the tabs stand left
// of centre at -180 and 10, and the return button near the right edge at 228, all on the header's
// line kHeaderY.
constexpr float kTabLeftX = -180, kTabRightX = 10, kReturnX = 228;
// The reward centre's light under its open tab: drawn under the left tab, and mirrored about
// the middle of the two tabs when the right one opens.
constexpr float kTabsMidX = (kTabLeftX + kTabRightX) / 2;
// The size of one lit tab; the tab light image itself is wider than this, as tabLight works out.
constexpr int kTabLightWidth = 196, kTabLightHeight = 68;
// Each home panel's list placeholder spans from -350 up to 280, 630 points tall, just under the
// header at 316.
constexpr float kListTop = 280, kListBottom = -350;
// The gift-code box: room for the sample codes, typed in the dialog's bold 15 points (30
// pixels), and the caret after them.
constexpr float kCodeFieldWidth = 300;

// A frame of the sheet: its name as layouts refer to it, and the painter writeSocialLayouts calls
// once to draw it.
struct Picture {
    std::string frame;
    std::function<Image()> paint;
};

// A row's ground: a darker strip with a thin trim line at its foot.
Image rowGround(int width, int height)
{
    Image image(width, height);
    // The plate is inset 2 pixels on three sides and 6 at the foot, leaving room for the trim
    // below it. For the 560 x 148 row the plate covers x 2 to 558 and y 2 to 144, and the trim
    // runs x 10 to 550 at y 144 to 146, drawn at alpha 160.
    image.roundRect(2, 2, float(width - 4), float(height - 6), 8, palette::kPanelLight);
    image.rect(10, float(height - 4), float(width - 20), 2, palette::kTrim.withAlpha(160));
    return image;
}

// Bright where the left tab stands, clear elsewhere: the closed tab keeps its own grey ground.
Image tabLight()
{
    // The width is the plate's plus twice the left tab's distance from the tabs' middle, so that
    // with the image centred on kTabsMidX its left-end plate is centred on the left tab. kTabsMidX
    // is -85 and the width is 2 x 95 + 196 = 386, so the image spans -278 to 108 and the plate
    // -278 to -82, centred on -180. Mirrored about -85, the plate's centre lands on 10, the right
    // tab.
    Image image(int(2 * (kTabsMidX - kTabLeftX)) + kTabLightWidth, kTabLightHeight);
    // Only the left end is painted; the rest of the image stays clear.
    image.paste(sampleart::plate("", kTabLightWidth, kTabLightHeight, palette::kGold), 0, 0);
    return image;
}

// The sheet's frames in the order they are added. Layouts refer to them by these names, and the
// Award Level, Stage and Jwc title frames are painted although no layout here names them.
std::vector<Picture> pictures()
{
    using sampleart::ButtonLook;
    // Captured by value in the two lambdas that take [=], the More and Invite buttons; the other
    // painters capture nothing.
    const Colour green = palette::kHeal.shade(-0.3f);
    // The Panel's height is twice layoutpieces::kPanelReach, as home panels are drawn around their
    // origin. The Title is kHeaderWidth wide like the header, and the Row is kRowWidth x
    // kRowHeight and is stretched in taller cells. The CodeField is kCodeFieldWidth + 20 = 320
    // wide, 10 more on each side than the 300-wide edit box placed on it.
    return {
        {"QUV_UI_Social_Panel.png", [] { return sampleart::panel(600, int(2 * layoutpieces::kPanelReach)); }},
        {"QUV_UI_Social_Popup.png", [] { return sampleart::panel(480, 560); }},
        {"QUV_UI_Social_SmallPopup.png", [] { return sampleart::panel(500, 360); }},
        {"QUV_UI_Social_Row.png", [] { return rowGround(int(kRowWidth), int(kRowHeight)); }},
        {"QUV_UI_Social_Title.png", [] { return sampleart::plate("", kHeaderWidth, 64, palette::kTrim.shade(-0.35f)); }},
        {"QUV_UI_Award_TabLight.png", [] { return tabLight(); }},
        {"QUV_UI_Social_Field.png", [] { return sampleart::plate("", 230, 44, palette::kPanel.shade(-0.4f)); }},
        {"QUV_UI_Social_CodeField.png", [] { return sampleart::plate("", int(kCodeFieldWidth) + 20, 44, palette::kPanel.shade(-0.4f)); }},
        {"QUV_UI_Social_Slot.png", [] { return sampleart::plate("", 84, 84, palette::kPanel.shade(-0.2f)); }},
        {"QUV_UI_Social_Search.png", [] { return sampleart::button("搜索", 100, 48, ButtonLook::Normal); }},
        {"QUV_UI_Social_More.png", [=] { return sampleart::button("换一批", 110, 48, ButtonLook::Normal, green); }},
        {"QUV_UI_Social_Back.png", [] { return sampleart::button("返回", 90, 48, ButtonLook::Normal, palette::kStone); }},
        {"QUV_UI_Social_Invite.png", [=] { return sampleart::button("邀请", 110, 48, ButtonLook::Normal, green); }},
        {"QUV_UI_Social_SendPower.png", [] { return sampleart::button("赠送", 90, 44, ButtonLook::Normal, palette::kHero); }},
        {"QUV_UI_Social_GetPower.png", [] { return sampleart::button("领取", 90, 44, ButtonLook::Normal); }},
        {"QUV_UI_Social_Received.png", [] { return sampleart::plate("已领", 80, 40, palette::kStone); }},
        {"QUV_UI_Social_Avatar.png", [] { return sampleart::plate("", 64, 64, palette::kPanel); }},
        {"QUV_UI_Award_Kaifu.png", [] { return sampleart::plate("登录奖励", 240, 56, palette::kGold.shade(-0.35f)); }},
        {"QUV_UI_Award_Level.png", [] { return sampleart::plate("升级奖励", 240, 56, palette::kGold.shade(-0.35f)); }},
        {"QUV_UI_Award_Stage.png", [] { return sampleart::plate("通关奖励", 240, 56, palette::kGold.shade(-0.35f)); }},
        {"QUV_UI_Award_Jwc.png", [] { return sampleart::plate("校武奖励", 240, 56, palette::kGold.shade(-0.35f)); }},
        {"QUV_UI_Award_Get_Success.png", [] { return sampleart::plate("已领取", 100, 44, palette::kStone); }},
        {"QUV_UI_Award_Entry_Kaifu.png", [] { return sampleart::button("登录", 200, 80, ButtonLook::Normal); }},
        {"QUV_UI_Award_Entry_Level.png", [] { return sampleart::button("升级", 200, 80, ButtonLook::Normal); }},
        {"QUV_UI_Award_Entry_Stage.png", [] { return sampleart::button("通关", 200, 80, ButtonLook::Normal); }},
        {"QUV_UI_Award_Entry_Jwc.png", [] { return sampleart::button("校武场", 200, 80, ButtonLook::Normal); }},
        {"QUV_UI_Social_Gold.png", [] { return sampleart::roundIcon("元", palette::kGold, 40); }},
        {"QUV_UI_Social_CodeTitle.png", [] { return sampleart::plate("礼品兑换", 240, 56, palette::kTrim.shade(-0.35f)); }},
        {"QUV_UI_Social_GiftTitle.png", [] { return sampleart::plate("获得礼品", 240, 56, palette::kTrim.shade(-0.35f)); }},
        {"QUV_UI_Social_NoticeTitle.png", [] { return sampleart::plate("公告", 200, 56, palette::kTrim.shade(-0.35f)); }},
        {"QUV_UI_Social_NoticeRule.png", [] { return sampleart::plate("", 440, 6, palette::kTrim); }},
    };
}

// Adds the position property and returns the node, so builders nest as bound(sized(at(node, x, y),
// w, h), member).
lw::Node at(lw::Node node, float x, float y)
{
    node.with(lw::position("position", x, y));
    return node;
}

lw::Node sized(lw::Node node, float width, float height)
{
    // Sets contentSize; the full-screen popups and the dimmer use 640 x 960 for the whole screen.
    node.with(lw::size("contentSize", width, height));
    return node;
}

lw::Node bound(lw::Node node, const char* member)
{
    // With a null member the node stays unbound, which is how layouts add pieces no member refers
    // to, such as fixed titles and backgrounds.
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

lw::Node own(const char* frame, float x, float y, const char* member = nullptr)
{
    // A sprite showing frame from kSheet at x, y, bound to member when one is named.
    return bound(at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", kSheet, frame)), member);
}

// A label bound to `member` when one is named, showing `initial` until the screen fills it.
lw::Node label(const char* member, float x, float y, float fontSize, const char* initial = "", float width = 0,
               int alignment = 1)
{
    // Every label gets kFont, kText's colour and the fontSize through floatScale, and starts out
    // showing initial.
    lw::Node node = at(lw::Node("CCLabelTTF"), x, y)
                        .with(lw::fontTTF("fontName", kFont))
                        .with(lw::floatScale("fontSize", fontSize))
                        .with(lw::text("string", initial))
                        .with(lw::color3("color", palette::kText.r, palette::kText.g, palette::kText.b));
    // Only a positive width fixes the label's dimensions to width x 0 with the given alignment.
    // Every layout that gives a width here passes 0 as the alignment: the message, reward,
    // achievement and announcement text.
    if (width > 0)
        node.with(lw::size("dimensions", width, 0)).with(lw::integerLabeled("horizontalAlignment", alignment));
    return bound(node, member);
}

// A left-aligned label hanging from its left edge.
lw::Node leftLabel(const char* member, float x, float y, float fontSize)
{
    // Anchor (0, 0.5) makes x the label's left edge and y its middle, so text grows rightwards
    // from x whatever its length.
    return label(member, x, y, fontSize).with(lw::point("anchorPoint", 0, 0.5f));
}

lw::Node item(const char* member, const char* selector, const char* frame, float x, float y)
{
    // A menu item showing frame. With a selector it gets a block calling that selector on the
    // document root; with null, as the achievement slots pass, it gets none.
    lw::Node node = at(lw::Node("CCMenuItemImage"), x, y).with(lw::spriteFrame("normalSpriteFrame", kSheet, frame));
    if (selector)
        node.with(lw::block("block", selector, lw::kDocumentRoot));
    return bound(node, member);
}

// A menu at the origin, so its items' positions are in its parent's coordinates.
lw::Node menu(const char* member = nullptr) { return bound(at(lw::Node("CCMenu"), 0, 0), member); }

lw::Node holder(const char* member, float x, float y, float width, float height)
{
    // An empty CCNode bound to member, whose position and size mark an area: the lists, the name
    // and code fields, and the gift and announcement containers.
    return bound(sized(at(lw::Node("CCNode"), x, y), width, height), member);
}

lw::Node dimmer()
{
    // Black at opacity 150 out of 255 over the full 640 x 960. It is the first child of each
    // full-screen popup, so everything added after it draws on top.
    return sized(at(lw::Node("CCLayerColor"), 0, 0), 640, 960)
        .with(lw::color3("color", 0, 0, 0))
        .with(lw::byteValue("opacity", 150));
}

// ---- Friends ----

// Home panels are placed at the middle of the screen, so drawn around their origin.
lw::Node friendTable()
{
    // Unlike item(), the two tabs are built with a block but no frame. The friend list sits inside
    // m_FriendNode, while m_SearchNode is an empty node at the list's bottom-left corner, (-280,
    // -350), the origin searchFriend is laid out from.
    return lw::Node("FriendTableControl")
        .withChild(own("QUV_UI_Social_Panel.png", 0, 0))
        .withChild(own("QUV_UI_Social_Title.png", 0, kHeaderY, "m_TitleBackground"))
        .withChild(label("m_FriendCountLabel", 200, kHeaderY, 22))
        .withChild(bound(at(lw::Node("CCNode"), 0, 0), "m_FriendNode")
                       .withChild(holder("m_TablePlaceholder", -kListWidth / 2, kListBottom, kListWidth, kListTop - kListBottom)))
        .withChild(bound(at(lw::Node("CCNode"), -kListWidth / 2, kListBottom), "m_SearchNode"))
        .withChild(menu()
                       .withChild(bound(at(lw::Node("CCMenuItemImage"), kTabLeftX, kHeaderY), "m_FriendMenuItem")
                                      .with(lw::block("block", "onMenuItem:", lw::kDocumentRoot)))
                       .withChild(bound(at(lw::Node("CCMenuItemImage"), kTabRightX, kHeaderY), "m_AddMenuItem")
                                      .with(lw::block("block", "onMenuItem:", lw::kDocumentRoot))));
}

// A player row 560 x 148 from its lower left corner.
lw::Node friendInfoCell()
{
    const float mid = kRowHeight / 2;
    // With mid at 74, the name sits at 102 and the level at 46. The Received sprite shares the
    // GetPower item's spot at x 506, and the Invite sprite shares the invite item's at 480, each
    // bound separately.
    return lw::Node("FriendInfoCell")
        .withChild(own("QUV_UI_Social_Row.png", kRowWidth / 2, mid))
        .withChild(menu().withChild(
            item("m_AvatarMenuItem", "onAvatar:", "QUV_UI_Social_Avatar.png", 66, mid).with(lw::scaleLock("scale", 1.7f, 1.7f))))
        .withChild(leftLabel("m_NameLabel", 124, mid + 28, 24))
        .withChild(leftLabel("m_LevelLabel", 124, mid - 28, 22))
        .withChild(label(nullptr, 325, mid + 28, 22, "战斗力"))
        .withChild(label("m_ZhandouliLabel", 325, mid - 28, 24))
        .withChild(menu("m_TiliMenu")
                       .withChild(item("m_SendPowerMenuItem", "onSendPower:", "QUV_UI_Social_SendPower.png", 414, mid))
                       .withChild(item("m_GetPowerMenuItem", "onGetPower:", "QUV_UI_Social_GetPower.png", 506, mid)))
        .withChild(own("QUV_UI_Social_Received.png", 506, mid, "m_SpriteForReceivedIcon"))
        .withChild(own("QUV_UI_Social_Invite.png", 480, mid, "m_InviteButton"))
        .withChild(menu("m_InviteMenu")
                       .withChild(item("m_InviteMenuItem", "onInvite:", "QUV_UI_Social_Invite.png", 480, mid)));
}

// Inside the friends panel's search node, from its bottom left corner: the name's field and
// the search, more and return buttons along the top, the list under them.
lw::Node searchFriend()
{
    // The button row's middle is 460 + 50 = 510, above the 460-tall list. The 230-wide field
    // centred at 115 spans 0 to 230, and the name placeholder inside it spans x 12 to 218 and y
    // 488 to 532, the field's own 44 points.
    const float row = kListHeight + 50;
    return lw::Node("SearchFriendControl")
        .withChild(own("QUV_UI_Social_Field.png", 115, row))
        .withChild(holder("m_NamePlaceholder", 12, row - 22, 206, 44))
        .withChild(holder("m_TablePlaceholder", 0, 0, kListWidth, kListHeight))
        .withChild(menu()
                       .withChild(item(nullptr, "onSearchMenuItem:", "QUV_UI_Social_Search.png", 290, row))
                       .withChild(item(nullptr, "onMoreMenuItem:", "QUV_UI_Social_More.png", 402, row))
                       .withChild(item(nullptr, "onReturn:", "QUV_UI_Social_Back.png", 510, row)));
}

// The popup over the whole screen: its panel is the main body.
lw::Node friendDetail()
{
    // Five slots tagged 0 to 4 at x 144, 232, 320, 408 and 496, centred on 320 with 4 points
    // between the 84-wide slots; all share onNPCItem: and differ only in tag and position.
    lw::Node heroes = menu("m_NPCReadyMenu");
    for (int tag = 0; tag < 5; ++tag)
        heroes.withChild(item(nullptr, "onNPCItem:", "QUV_UI_Social_Slot.png", 144 + 88 * tag, 520)
                             .with(lw::integer("tag", tag)));
    // The labels are children of the popup sprite, so their positions are in its own 480 x 560
    // frame, where 240 is its middle; the slot and control menus are children of the root and use
    // screen positions.
    return sized(lw::Node("FriendDetailInfoControl"), 640, 960)
        .withChild(dimmer())
        .withChild(own("QUV_UI_Social_Popup.png", 320, 500, "m_MainBody")
                       .withChild(label("m_PlayerNameLabel", 240, 500, 30))
                       .withChild(label(nullptr, 240, 420, 20, "出战武将"))
                       .withChild(label(nullptr, 130, 250, 22, "普通"))
                       .withChild(label("m_NormalStageLabel", 300, 250, 22))
                       .withChild(label(nullptr, 130, 200, 22, "精英"))
                       .withChild(label("m_HardStageLabel", 300, 200, 22)))
        .withChild(heroes)
        .withChild(menu("m_ControlMenu")
                       .withChild(item("m_DeleteFriendMenuItem", "onDeleteFriendItem:", "QUV_UI_Social_Back.png", 320,
                                       300)));
}

// ---- Messages ----

lw::Node messageTable()
{
    // The same panel, title and list as the friends panel, with a fixed title label in place of
    // the tabs and the return button at kReturnX.
    return lw::Node("MessageTableControl")
        .withChild(own("QUV_UI_Social_Panel.png", 0, 0))
        .withChild(own("QUV_UI_Social_Title.png", 0, kHeaderY))
        .withChild(label(nullptr, 0, kHeaderY, 28, "消息"))
        .withChild(holder("m_TablePlaceholder", -kListWidth / 2, kListBottom, kListWidth, kListTop - kListBottom))
        .withChild(menu().withChild(item(nullptr, "onReturnMenuItem:", "QUV_UI_Social_Back.png", kReturnX, kHeaderY)));
}

// A message row 560 x 150 from its lower left corner.
lw::Node messageCell()
{
    // mid is 75, and the 148-tall row picture is scaled vertically only, by 150 / 148 (about
    // 1.014), to fill the row.
    const float mid = kWideRowHeight / 2;
    // The friend and JWC nodes both sit at the cell's origin and overlap. Accept and decline at x
    // 500 lie 36 above and below the middle, and the confirm item is scaled to 0.6, 54 x about 26.
    return lw::Node("MessageCell")
        .withChild(own("QUV_UI_Social_Row.png", kRowWidth / 2, mid).with(lw::scaleLock("scale", 1, kWideRowHeight / kRowHeight)))
        .withChild(at(lw::Node("CCNode"), 0, 0)
                       .member(lw::kDocumentRoot, "m_FriendMessageNode")
                       .withChild(at(lw::Node("CCBFile"), 14, 12)
                                      .with(lw::ccbFile("ccbFile", "QUV_UIControl_CardSmall.ccbi"))
                                      .with(lw::scaleLock("scale", 1.05f, 1.05f))
                                      .member(lw::kDocumentRoot, "m_FriendAvatar"))
                       // The message follows the name (the cell puts it after the name's end),
                       // between the name's line and the level's.
                       .withChild(leftLabel("m_FriendNameLabel", 118, mid + 34, 20))
                       .withChild(leftLabel("m_FriendLevelLabel", 118, mid - 34, 18))
                       .withChild(leftLabel("m_FriendMessageLabel", 200, mid, 16)))
        .withChild(at(lw::Node("CCNode"), 0, 0)
                       .member(lw::kDocumentRoot, "m_JWCMessageNode")
                       .withChild(label("m_JWCMessageLabel", 205, mid, 20, "", 370, 0)))
        // Accept over refuse at the row's end; a notice's confirm alone there.
        .withChild(menu()
                       .withChild(item("m_AcceptMenuItem", "onAccept:", "QUV_UI_Social_Invite.png", 500, mid + 36))
                       .withChild(item("m_DeclineMenuItem", "onDecline:", "QUV_UI_Social_Back.png", 500, mid - 36))
                       .withChild(item("m_ConfirmMenuItem", "onConfirm:", "QUV_UI_Social_GetPower.png", 500, mid)
                                      .with(lw::scaleLock("scale", 0.6f, 0.6f))));
}

// ---- Rewards ----

lw::Node rewardTable()
{
    // The four entry buttons go into one menu inside m_ChengJiuNode, in a 2 x 2 grid at x -120 and
    // 120 and y 120 and -40, each with its own selector.
    lw::Node entries = menu();
    const struct {
        const char* member;
        const char* selector;
        const char* frame;
        float x, y;
    } kEntries[] = {{"m_KaiFuMenuItem", "onKaiFu:", "QUV_UI_Award_Entry_Kaifu.png", -120, 120},
                    {"m_ShengJiMenuItem", "onShengJi:", "QUV_UI_Award_Entry_Level.png", 120, 120},
                    {"m_TongGuanMenuItem", "onTongGuan:", "QUV_UI_Award_Entry_Stage.png", -120, -40},
                    {"m_JiaoWuMenuItem", "onJiaoWu:", "QUV_UI_Award_Entry_Jwc.png", 120, -40}};
    for (const auto& entry : kEntries)
        entries.withChild(item(entry.member, entry.selector, entry.frame, entry.x, entry.y));
    // The tab light is centred on kTabsMidX and bound as m_TitleBackground; tabLight sizes it so
    // its lit end falls on the left tab. As in friendTable, the tabs carry a block but no frame.
    return lw::Node("RewardTableControl")
        .withChild(own("QUV_UI_Social_Panel.png", 0, 0))
        .withChild(own("QUV_UI_Social_Title.png", 0, kHeaderY))
        .withChild(own("QUV_UI_Award_TabLight.png", kTabsMidX, kHeaderY, "m_TitleBackground"))
        .withChild(holder("m_TablePlaceholder", -kListWidth / 2, kListBottom, kListWidth, kListTop - kListBottom))
        .withChild(bound(at(lw::Node("CCNode"), 0, 0), "m_ChengJiuNode").withChild(entries))
        .withChild(menu()
                       .withChild(bound(at(lw::Node("CCMenuItemImage"), kTabLeftX, kHeaderY), "m_TabDaily")
                                      .with(lw::block("block", "onTabDaily:", lw::kDocumentRoot)))
                       .withChild(bound(at(lw::Node("CCMenuItemImage"), kTabRightX, kHeaderY), "m_TabAchievement")
                                      .with(lw::block("block", "onTabAchievement:", lw::kDocumentRoot)))
                       .withChild(item(nullptr, "onReturn:", "QUV_UI_Social_Back.png", kReturnX, kHeaderY)));
}

// An award row 560 x 150 from its lower left corner: the text over the amount.
lw::Node rewardCell()
{
    // With mid at 75, the description wraps in 380 points centred at 205. The coin, drawn 40
    // across and scaled to 0.75, is 30 wide, so centred at 210 it ends at 225, and the amount
    // starts at 236.
    const float mid = kWideRowHeight / 2;
    return lw::Node("RewardCell")
        .withChild(own("QUV_UI_Social_Row.png", kRowWidth / 2, mid).with(lw::scaleLock("scale", 1, kWideRowHeight / kRowHeight)))
        .withChild(label("m_DescriptionLabel", 205, mid + 28, 19, "", 380, 0))
        .withChild(leftLabel("m_GetLabel", 24, mid - 38, 20))
        .withChild(own("QUV_UI_Social_Gold.png", 210, mid - 38, "m_Icon").with(lw::scaleLock("scale", 0.75f, 0.75f)))
        .withChild(leftLabel("m_NumberLabel", 236, mid - 38, 20))
        .withChild(menu().withChild(item("m_AcceptMenuItem", "onAccept:", "QUV_UI_Social_GetPower.png", 496, mid)));
}

// Starts with the Kaifu title frame in m_TitleSprite, left of centre at -60 on the header, over
// the same panel and list as the other home panels.
lw::Node achievementTable()
{
    return lw::Node("AchievementTableControl")
        .withChild(own("QUV_UI_Social_Panel.png", 0, 0))
        .withChild(own("QUV_UI_Social_Title.png", 0, kHeaderY))
        .withChild(own("QUV_UI_Award_Kaifu.png", -60, kHeaderY, "m_TitleSprite"))
        .withChild(holder("m_TablePlaceholder", -kListWidth / 2, kListBottom, kListWidth, kListTop - kListBottom))
        .withChild(menu().withChild(item(nullptr, "onReturn:", "QUV_UI_Social_Back.png", kReturnX, kHeaderY)));
}

// An achievement row 560 x 188 from its lower left corner.
lw::Node achievementCell()
{
    // mid is 94, and the row picture is scaled vertically by 188 / 148, about 1.27. At 0.8 the
    // slots are 84 x 0.8 = 67.2 wide, so the first ends at 244 + 33.6 = 277.6 and its amount
    // starts at 282. Names sit 46 under the middle, at 48, and the status sprite and the accept
    // item share x 496.
    const float mid = kAchievementRowHeight / 2;
    return lw::Node("AchievementCell")
        .withChild(own("QUV_UI_Social_Row.png", kRowWidth / 2, mid)
                       .with(lw::scaleLock("scale", 1, kAchievementRowHeight / kRowHeight)))
        .withChild(label("m_DescriptionLabel", 108, mid, 19, "", 190, 0))
        // Each reward's picture with its amount after it and its name under it.
        .withChild(menu()
                       .withChild(item("m_AvatarMenuItem1", nullptr, "QUV_UI_Social_Slot.png", 244, mid + 22).with(lw::scaleLock("scale", 0.8f, 0.8f)))
                       .withChild(item("m_AvatarMenuItem2", nullptr, "QUV_UI_Social_Slot.png", 350, mid + 22).with(lw::scaleLock("scale", 0.8f, 0.8f))))
        .withChild(label("m_AvatarName1", 244, mid - 46, 17))
        .withChild(label("m_AvatarName2", 350, mid - 46, 17))
        .withChild(leftLabel("m_AvatarNum1", 282, mid + 22, 18))
        .withChild(leftLabel("m_AvatarNum2", 388, mid + 22, 18))
        .withChild(own("QUV_UI_Award_Get_Success.png", 496, mid, "m_StatusSprite"))
        .withChild(menu().withChild(item("m_AcceptMenuItem", "onAccept:", "QUV_UI_Social_GetPower.png", 496, mid)));
}

// ---- Gift codes ----

lw::Node lipinDuihuan()
{
    // Between the dimmer and the dialog sits m_BlankMenu, an itemless menu sized to the whole
    // screen. The field picture centred at (320, 540) spans 160 to 480 across and 518 to 562 up.
    // The edit box placeholder starts at (170, 518), 300 x 44, so it sits on the field's lower
    // edge, 10 in from each side.
    return sized(lw::Node("LipinDuihuanControl"), 640, 960)
        .withChild(dimmer())
        .withChild(sized(menu("m_BlankMenu"), 640, 960))
        .withChild(own("QUV_UI_Social_SmallPopup.png", 320, 520))
        .withChild(own("QUV_UI_Social_CodeTitle.png", 320, 660))
        .withChild(own("QUV_UI_Social_CodeField.png", 320, 540))
        .withChild(holder("m_EditBoxPlaceholder", 320 - kCodeFieldWidth / 2, 518, kCodeFieldWidth, 44))
        .withChild(menu()
                       .withChild(item("m_DuihuanMenuItem", "onDuihuan:", "QUV_UI_Social_Search.png", 320, 420))
                       .withChild(item("m_CloseMenuItem", "onClose:", "QUV_UI_Social_Back.png", 520, 660)));
}

lw::Node lipinJiangli()
{
    // The same dimmer, blank menu and small popup as the code dialog. m_JiangliContainer spans x
    // 80 to 560 and y 420 to 620; its 480 x 200 equals four of jiangliSmallCard's 120 x 200 cells
    // side by side.
    return sized(lw::Node("LipinJiangliControl"), 640, 960)
        .withChild(dimmer())
        .withChild(sized(menu("m_BlankMenu"), 640, 960))
        .withChild(own("QUV_UI_Social_SmallPopup.png", 320, 520))
        .withChild(own("QUV_UI_Social_GiftTitle.png", 320, 660))
        .withChild(holder("m_JiangliContainer", 80, 420, 480, 200))
        .withChild(menu().withChild(item("m_ConfirmMenuItem", "onConfirm:", "QUV_UI_Social_GetPower.png", 320, 380)));
}

// A gift's cell 120 x 200: the picture holder (tag 1), the name (tag 2), the amount (tag 3).
lw::Node jiangliSmallCard()
{
    // The picture holder spans x 10 to 110 and y 60 to 180. The name at 42 and the amount at 16
    // sit under it, centred at 60, the cell's middle.
    return sized(lw::Node("CCNode"), 120, 200)
        .withChild(sized(at(lw::Node("CCNode"), 10, 60), 100, 120).with(lw::integer("tag", 1)))
        .withChild(label(nullptr, 60, 42, 16).with(lw::integer("tag", 2)))
        .withChild(label(nullptr, 60, 16, 18).with(lw::integer("tag", 3)));
}

// ---- Announcements ----

lw::Node gonggao()
{
    // The popup centred at (320, 480) covers y 200 to 760 for its 560 height. The title sits near
    // its top at 740, the body holder spans x 100 to 540 and y 300 to 700, and confirm sits below
    // the holder at 250.
    return sized(lw::Node("GonggaoControl"), 640, 960)
        .withChild(dimmer())
        .withChild(sized(menu("m_BlankMenu"), 640, 960))
        .withChild(own("QUV_UI_Social_Popup.png", 320, 480))
        .withChild(own("QUV_UI_Social_NoticeTitle.png", 320, 740))
        .withChild(holder("m_GonggaoBody", 100, 300, 440, 400))
        .withChild(menu().withChild(item("m_ConfirmMenuItem", "onConfirm:", "QUV_UI_Social_GetPower.png", 320, 250)));
}

// One announcement 440 wide: the title above, the text hanging below it.
lw::Node gonggaoBody()
{
    // Anchored at (0.5, 1), the body's position is its top middle. The title container at (220,
    // 100) is that top middle in the body's own 440 x 100 frame, with the title 18 below it and
    // the rule 40 below. The content hangs from (220, 56), anchored by its top and wrapped to 440.
    return sized(lw::Node("GonggaoBodyControl"), 440, 100)
        .with(lw::point("anchorPoint", 0.5f, 1))
        .withChild(at(lw::Node("CCNode"), 220, 100)
                       .member(lw::kDocumentRoot, "m_TitleContainer")
                       .withChild(own("QUV_UI_Social_NoticeRule.png", 0, -40))
                       .withChild(label("m_TitleLabel", 0, -18, 22)))
        .withChild(label("m_ContentLabel", 220, 56, 18, "", 440, 0).with(lw::point("anchorPoint", 0.5f, 1)));
}

// Writes one layout with node as its document's root.
void writeLayout(const std::string& root, const std::string& folder, const std::string& name, const lw::Node& node,
                 std::vector<std::string>& failures)
{
    lw::Document document;
    document.root = node;
    // For root "out", folder "CCBFiles/" and name "QUV_UIControl_Gonggao", the file goes to
    // out/CCBFiles/QUV_UIControl_Gonggao.ccbi, and a failure is recorded as the root-relative
    // CCBFiles/QUV_UIControl_Gonggao.ccbi.
    const std::string path = folder + name + ".ccbi";
    if (!lw::writeFile(document, root + "/" + path))
        failures.push_back(path);
}

} // namespace

void writeSocialLayouts(const std::string& root, std::vector<std::string>& failures, const std::string& folder)
{
    // The sheet is written straight under root from the painted frames; a failed write records
    // kSheet, and the layouts are written anyway.
    sampleart::SpriteSheet sheet;
    // Each painter runs once here, in pictures()' order, which is also the order frames are added
    // to the sheet.
    for (const Picture& each : pictures())
        sheet.add(each.frame, each.paint());
    if (!sheet.write(root, kSheetStem))
        failures.push_back(kSheet);
    // All fifteen trees are built before any is written, then written one by one; a layout that
    // fails is recorded and the next one is still tried.
    const struct {
        const char* name;
        lw::Node node;
    } kLayouts[] = {
        {"QUV_UIControl_FriendTable", friendTable()},
        {"QUV_UIControl_FriendInfoCell", friendInfoCell()},
        {"QUV_UIControl_SearchFriend", searchFriend()},
        {"QUV_UIControl_FriendDetailInfo", friendDetail()},
        {"QUV_UIControl_MessageTable", messageTable()},
        {"QUV_UIControl_MessageCell", messageCell()},
        {"QUV_UIControl_RewardTable", rewardTable()},
        {"QUV_UIControl_RewardCell", rewardCell()},
        {"QUV_UIControl_AchievementTable", achievementTable()},
        {"QUV_UIControl_AchievementCell", achievementCell()},
        {"QUV_UIControl_LipinDuihuan", lipinDuihuan()},
        {"QUV_UIControl_LipinJiangli", lipinJiangli()},
        {"QUV_UIControl_JiangliSmallCard", jiangliSmallCard()},
        {"QUV_UIControl_Gonggao", gonggao()},
        {"QUV_UIControl_GonggaoBody", gonggaoBody()},
    };
    for (const auto& layout : kLayouts)
        writeLayout(root, folder, layout.name, layout.node, failures);
}

} // namespace sociallayouts
