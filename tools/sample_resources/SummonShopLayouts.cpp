/*
 * Draws the summoning and shop art, packs it into one sheet plus two coin sheets, and lists the
 * three summoning effect animations and the coin animation. It also writes twelve layouts that
 * place that art by frame name. Each picture pairs a frame name with a painter lambda, so nothing
 * is drawn until writeSummonShopLayouts calls paint while filling the sheet. Layout nodes name
 * frames of kSheet through own and item, so any frame a layout uses must also be listed in
 * sheetPictures. Effect frame names come from frameOf in both the pictures and the animations,
 * which keeps the two in step.
 */
#include "SummonShopLayouts.h"

#include <cmath>

#include "LayoutPieces.h"
#include "Painters.h"

namespace summonshoplayouts {

namespace {

namespace lw = layoutwriter;
using layoutpieces::at;
using layoutpieces::bound;
using layoutpieces::menu;
using layoutpieces::sized;
using layoutpieces::subFile;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

// Every layout node here names this plist for its frames. It must equal the stem handed to
// sheet.write in writeSummonShopLayouts plus ".plist", or the layouts name a sheet that was never
// written.
const char* const kSheet = "QUV_Texture_UI_Summon.plist";
const Colour kPurple = Colour::rgb(0x8a4fd0);
const Colour kFriend = Colour::rgb(0x5ec4a0);
const Colour kCopper = Colour::rgb(0xc8843a);
// Frames per effect. The painters get it as their frame count and the animations list the same
// number of names, so one change here moves both together.
constexpr int kEffectFrames = 6;

// Frame numbers start at 1: index 0 of "QUV_Effect_Zhaomu_Juqi" gives
// "QUV_Effect_Zhaomu_Juqi_1.png", and index 5 gives "QUV_Effect_Zhaomu_Juqi_6.png".
std::string frameOf(const char* stem, int index) { return std::string(stem) + "_" + std::to_string(index + 1) + ".png"; }

// A bag tied at its neck, in the colour of its kind.
Image bag(Colour colour, const std::string& word)
{
    // The shadow sits under the bag's foot. The body is drawn twice, first a darker shade a few
    // pixels larger and then the colour itself inside it, so the shade shows as an outline. The
    // triangle peaking at (75, 30) is the neck, and the trim band at y 52 ties it.
    Image image(150, 170);
    image.ellipse(75, 162, 60, 8, Colour::rgb(0x000000, 70));
    image.roundRect(20, 60, 110, 100, 40, colour.shade(-0.35f));
    image.roundRect(24, 62, 102, 94, 38, colour);
    image.polygon({45, 62, 75, 30, 105, 62}, colour.shade(0.1f));
    image.rect(50, 52, 50, 10, palette::kTrim);
    image.text(word, 20, 80, 110, 60, 34, palette::kText);
    return image;
}

// A falling coin, turning: its width shrinks and grows over the frames.
Image coin(int frame, int frames)
{
    // Five coins stand in columns at x 20, 50, 80, 110 and 140.
    Image image(160, 160);
    for (int i = 0; i < 5; ++i) {
        // Each coin falls 140 over the whole run of frames, offset 35 per coin, and fmod wraps it
        // back to the top. With 8 frames, coin 0 sits at y 30 on frame 0 and 100 on frame 4. On
        // frame 7 its 142.5 wraps to 2.5, giving 12.5. The +10 keeps every y within 10 to 150 of
        // the 160-high image.
        const float x = 20.0f + 30 * i, y = std::fmod(20.0f + 35 * i + frame * 140.0f / frames, 140.0f) + 10;
        // turn is 1 when frame + i is a multiple of frames and 0 halfway between. With 8 frames,
        // coin 0 has outer half-width 14 on frame 0 and 4 (edge-on) on frame 4. Adding i turns the
        // coins out of step with each other.
        const float turn = std::fabs(std::cos((frame + i) * 3.14159265f / frames));
        image.ellipse(x, y, 4 + 10 * turn, 14, palette::kGold.shade(-0.3f));
        image.ellipse(x, y, 2 + 8 * turn, 11, palette::kGold);
    }
    return image;
}

std::vector<Picture> sheetPictures()
{
    // These names are the ones the layouts below pass to own and item.
    std::vector<Picture> pictures = {
        {"QUV_UI_Summon_Panel.png", [] { return sampleart::panel(600, 640); }},
        {"QUV_UI_Summon_Popup.png", [] { return sampleart::panel(560, 380); }},
        {"QUV_UI_Summon_Title.png", [] { return sampleart::plate("点 将", 280, 64, palette::kPanelLight, 32); }},
        {"QUV_UI_Summon_Yong.png", [] { return sampleart::plate("勇将", 170, 220, palette::kHero, 40); }},
        {"QUV_UI_Summon_Hu.png", [] { return sampleart::plate("虎将", 170, 220, palette::kButton, 40); }},
        {"QUV_UI_Summon_Shen.png", [] { return sampleart::plate("神将", 170, 220, kPurple, 40); }},
        {"QUV_UI_Summon_One.png", [] { return sampleart::button("点一次", 170, 70, sampleart::ButtonLook::Normal, kPurple); }},
        {"QUV_UI_Summon_Ten.png", [] { return sampleart::button("点十次", 170, 70, sampleart::ButtonLook::Normal, kPurple); }},
        {"QUV_UI_Summon_Return.png", [] { return sampleart::roundIcon("返", palette::kEnemy, 56); }},
        {"QUV_UI_Summon_Friend.png", [] { return sampleart::roundIcon("友", kFriend, 32); }},
        {"QUV_UI_Summon_Remain.png", [] { return sampleart::plate("次后必得", 150, 40, palette::kPanel, 22); }},
        {"QUV_UI_Summon_Notice.png", [] { return sampleart::plate("紫将", 120, 44, kPurple, 26); }},
        {"QUV_UI_Summon_Slot.png", [] {
             Image slot = sampleart::cardFrame(1, 66, 90);
             slot.fade(0.4f);
             return slot;
         }},
        {"QUV_UI_Summon_Area.png", [] { return sampleart::panel(600, 520); }},
        {"QUV_UI_Summon_Dim.png", [] { return Image(16, 16, Colour{0, 0, 0, 170}); }},
        {"QUV_UI_Shop_Panel.png", [] { return sampleart::panel(560, 700); }},
        {"QUV_UI_Shop_Activity.png", [] { return sampleart::plate("活 动", 420, 96, palette::kHeal.shade(-0.3f), 36); }},
        {"QUV_UI_Shop_Dianjiang.png", [] { return sampleart::plate("点 将", 420, 96, kPurple, 36); }},
        {"QUV_UI_Shop_Jinnang.png", [] { return sampleart::plate("锦 囊", 420, 96, palette::kEnemy, 36); }},
        {"QUV_UI_Shop_Zhaocai.png", [] { return sampleart::plate("招 财", 420, 96, palette::kGold.shade(-0.3f), 36); }},
        {"QUV_UI_Shop_Recharge.png", [] { return sampleart::plate("充 值", 420, 96, palette::kHero, 36); }},
        {"QUV_UI_Zhaocai_Tree.png", [] {
             // Seven gold dots lie over the canopy, at x 50 to 170 in steps of 20, with y cycling
             // 70, 95, 120 through i % 3.
             Image image(220, 220);
             image.rect(100, 120, 20, 100, Colour::rgb(0x6a4a2a));
             image.ellipse(110, 90, 90, 80, palette::kGrass);
             for (int i = 0; i < 7; ++i)
                 image.ellipse(50.0f + 20 * i, 70.0f + 25 * (i % 3), 10, 10, palette::kGold);
             return image;
         }},
        {"QUV_UI_Jinnang_Normal.png", [] { return bag(palette::kHero, "锦囊"); }},
        {"QUV_UI_Jinnang_Advanced.png", [] { return bag(kPurple, "锦囊"); }},
        {"QUV_UI_Jinnang_Body.png", [] { return sampleart::panel(400, 360); }},
        {"QUV_UI_Jinnang_Copper.png", [] { return sampleart::roundIcon("铜", kCopper, 96); }},
        {"QUV_UI_Jinnang_Pill.png", [] { return sampleart::roundIcon("丹", Colour::rgb(0xd05a9a), 96); }},
    };
    // The summoning effects: gathering, appearing and the cards opening.
    for (int i = 0; i < kEffectFrames; ++i) {
        // [=] copies i into each lambda. The loop variable no longer exists when paint runs, so
        // capturing it by reference would read a dead variable.
        pictures.push_back({frameOf("QUV_Effect_Zhaomu_Juqi", i), [=] {
                                return sampleart::effectFrame(sampleart::EffectStyle::Glow, kPurple, 200, i, kEffectFrames);
                            }});
        pictures.push_back({frameOf("QUV_Effect_Zhaomu_Appear", i), [=] {
                                return sampleart::effectFrame(sampleart::EffectStyle::Burst, palette::kGold, 220, i, kEffectFrames);
                            }});
        pictures.push_back({frameOf("QUV_Effect_Zhaomu_Open", i), [=] {
                                return sampleart::effectFrame(sampleart::EffectStyle::Ring, palette::kGold, 120, i, kEffectFrames);
                            }});
    }
    return pictures;
}

// ---- Layouts ----

lw::Node placed(const char* className, float x, float y) { return at(lw::Node(className), x, y); }

// Every sheet sprite placed through own comes from kSheet. Frames of the other sheet, such as the
// gold icons, are set through lw::spriteFrame instead.
lw::Node own(const char* frame, float x, float y) { return layoutpieces::sprite(kSheet, frame, x, y); }

// Prices hang from their left edge, so each reads on from its icon.
lw::Node text(const char* member, float x, float y, float fontSize, const char* initial = "", bool left = false)
{
    return layoutpieces::label(member, x, y, fontSize, initial, left);
}

lw::Node item(const char* member, const char* selector, const char* frame, float x, float y)
{
    return layoutpieces::item(member, selector, kSheet, frame, x, y);
}

// Darkens the home menu under a popup or an effect over the whole screen.
lw::Node dimmer()
{
    // Scaled 40 by 60, the 16 x 16 dim frame covers 640 x 960, the size the full-screen layouts
    // are given. Its place, (320, 480), is that screen's middle.
    return own("QUV_UI_Summon_Dim.png", 320, 480).with(lw::scaleLock("scale", 40, 60));
}

// The entrance around its place on the home menu: three draws with their prices and
// countdowns, the friendship points above them. Prices and buttons share the panel's
// space, so "免费" can be centred on its button.
lw::Node entrance()
{
    // Each price label starts 24 right of its icon (-220 to -196, -30 to -6, 160 to 184) and is
    // left-aligned, so longer numbers grow away from the icon. The first draw's item and the
    // return item have only selectors, no members. The two cost-type icons are gold sprites from
    // QUV_Texture_UI.plist, held by members.
    return lw::Node("DianjiangEntranceControl")
        .withChild(own("QUV_UI_Summon_Panel.png", 0, 0))
        .withChild(own("QUV_UI_Summon_Title.png", 0, 290))
        .withChild(own("QUV_UI_Summon_Friend.png", -60, 220))
        .withChild(text("m_YouqingdianOwnedLabel", -36, 220, 24, "", true))
        .withChild(menu()
                       .withChild(item(nullptr, "onYongjiang:", "QUV_UI_Summon_Yong.png", -190, 60))
                       .withChild(item("m_HujiangMenuItem", "onHujiang:", "QUV_UI_Summon_Hu.png", 0, 60))
                       .withChild(item("m_ShenjiangMenuItem", "onShenjiang:", "QUV_UI_Summon_Shen.png", 190, 60))
                       .withChild(item(nullptr, "onReturn:", "QUV_UI_Summon_Return.png", 260, 290)))
        .withChild(own("QUV_UI_Summon_Friend.png", -220, -80))
        .withChild(text("m_YongjiangCostLabel", -196, -80, 24, "", true))
        .withChild(placed("CCSprite", -30, -80)
                       .with(lw::spriteFrame("displayFrame", "QUV_Texture_UI.plist", "QUV_UI_Gold.png"))
                       .member(lw::kDocumentRoot, "m_HujiangCostTypeIcon"))
        .withChild(text("m_HujiangCostLabel", -6, -80, 24, "", true))
        .withChild(text("m_HujiangFreeTimeLabel", 0, -120, 20))
        .withChild(placed("CCSprite", 160, -80)
                       .with(lw::spriteFrame("displayFrame", "QUV_Texture_UI.plist", "QUV_UI_Gold.png"))
                       .member(lw::kDocumentRoot, "m_ShenjiangCostTypeIcon"))
        .withChild(text("m_ShenjiangCostLabel", 184, -80, 24, "", true))
        .withChild(text("m_ShenjiangFreeTimeLabel", 190, -120, 20))
        .withChild(text(nullptr, 0, -220, 20, "虎将与神将每隔一段时间可免费点将一次"));
}

// The top-tier popup over the screen: the panel node (from (40, 290)) holds the menu and
// the prices in one space; the purple notice stands in the popup's own. The panel covers
// the entrance's prices and countdowns whole, so none shows half beside it.
lw::Node shenjiang()
{
    // The panel node is 560 x 380, the popup art's size, and the art sits at (280, 190), its
    // middle, so the panel's children are placed in the art's own space. The buttons stand at x
    // 170 and 390 on y 150. Their prices sit 60 lower, each icon 22 left of its label.
    lw::Node panel = sized(placed("CCNode", 40, 290), 560, 380)
                         .withChild(own("QUV_UI_Summon_Popup.png", 280, 190))
                         .withChild(sized(menu("m_Menu"), 560, 380)
                                        .withChild(item("m_DianjiangOneMenuItem", "onDianjiangOne:", "QUV_UI_Summon_One.png", 170, 150))
                                        .withChild(item(nullptr, "onDianjiangTen:", "QUV_UI_Summon_Ten.png", 390, 150)))
                         .withChild(placed("CCSprite", 150, 90)
                                        .with(lw::spriteFrame("displayFrame", "QUV_Texture_UI.plist", "QUV_UI_Gold.png"))
                                        .member(lw::kDocumentRoot, "m_DianjiangOneCostSprite"))
                         .withChild(text("m_DianjiangOneCostLabel", 172, 90, 24, "", true))
                         .withChild(placed("CCSprite", 370, 90)
                                        .with(lw::spriteFrame("displayFrame", "QUV_Texture_UI.plist", "QUV_UI_Gold.png")))
                         .withChild(text("m_DianjiangTenCostLabel", 392, 90, 24, "", true));
    // The remain label and the remain and notice sprites are children of the screen node rather
    // than of panel, so their places are in the 640 x 960 screen's space.
    return sized(lw::Node("DianjiangShenjiangControl"), 640, 960)
        .withChild(dimmer())
        .withChild(sized(menu("m_BlankMenu"), 640, 960))
        .withChild(panel)
        .withChild(text("m_RemainTimesLabel", 200, 600, 28))
        .withChild(own("QUV_UI_Summon_Remain.png", 300, 600).member(lw::kDocumentRoot, "m_PurpleRemainSprite"))
        .withChild(own("QUV_UI_Summon_Notice.png", 440, 600).member(lw::kDocumentRoot, "m_PurpleNoticeSprite"));
}

lw::Node zhaomuEffect()
{
    // Both effect sprites start on their effect's first frame, the "_1.png" names. frameOf returns
    // a temporary string, and its c_str stays valid until the end of the whole return statement.
    return sized(lw::Node("ZhaomuEffectControl"), 640, 960)
        .withChild(dimmer().member(lw::kDocumentRoot, "m_Background"))
        .withChild(sized(menu("m_BlankMenu"), 640, 960))
        .withChild(own(frameOf("QUV_Effect_Zhaomu_Juqi", 0).c_str(), 320, 560).member(lw::kDocumentRoot, "m_JuqiSprite"))
        .withChild(placed("CCNode", 0, 0).member(lw::kDocumentRoot, "m_Container"))
        .withChild(subFile("QUV_UIControl_CardLarge.ccbi", "m_AvatarCard", 80, 120, 0.3f))
        .withChild(own(frameOf("QUV_Effect_Zhaomu_Appear", 0).c_str(), 320, 560).member(lw::kDocumentRoot, "m_LightSprite"));
}

// Ten places in two rows of five, tagged 0 to 9, in a card area of 600 x 520.
lw::Node dianjiangEffect()
{
    // The slots are children of the area, so their places are in its 600 x 520 space. Column tag %
    // 5 gives x 60, 180, 300, 420 or 540. Row tag / 5 gives y 370 for tags 0 to 4 and 150 for tags
    // 5 to 9. Tag 7, for example, sits at (300, 150).
    lw::Node area = own("QUV_UI_Summon_Area.png", 320, 480).member(lw::kDocumentRoot, "m_EffectContainer");
    for (int tag = 0; tag < 10; ++tag)
        area.withChild(own("QUV_UI_Summon_Slot.png", 60.0f + 120 * (tag % 5), 370.0f - 220 * (tag / 5)).with(lw::integer("tag", tag)));
    return sized(lw::Node("DianjiangEffectControl"), 640, 960)
        .withChild(dimmer())
        .withChild(sized(menu("m_BlankMenu"), 640, 960))
        .withChild(area);
}

lw::Node shop()
{
    // Member names and frames of the five shop entries, in order from top to bottom.
    const struct {
        const char* member;
        const char* frame;
    } entries[] = {{"m_ActivityMenuItem", "QUV_UI_Shop_Activity.png"},
                   {"m_DianjiangMenuItem", "QUV_UI_Shop_Dianjiang.png"},
                   {"m_TalvekMenuItem", "QUV_UI_Shop_Jinnang.png"},
                   {"m_ZhaocaiMenuItem", "QUV_UI_Shop_Zhaocai.png"},
                   {"m_RechargeMenuItem", "QUV_UI_Shop_Recharge.png"}};
    lw::Node buttons = menu();
    // All five items share the selector onMenuItem:, so only their members tell them apart. They
    // stack 120 apart from y 240 down to -240, with index 2 at y 0.
    for (int i = 0; i < 5; ++i)
        buttons.withChild(item(entries[i].member, "onMenuItem:", entries[i].frame, 0, 240.0f - 120 * i));
    return lw::Node("ShopControl").withChild(own("QUV_UI_Shop_Panel.png", 0, 0)).withChild(buttons);
}

lw::Node zhaocai()
{
    // Captions at x -200 and value labels at x -60 are all left-aligned, in three rows 40 apart
    // from y -30. m_EffectSprite has no frame set here and shares the tree's place at (0, 130).
    return lw::Node("ZhaocaiControl")
        .withChild(own("QUV_UI_Summon_Panel.png", 0, 0))
        .withChild(own("QUV_UI_Zhaocai_Tree.png", 0, 130))
        .withChild(text(nullptr, -200, -30, 22, "可得铜钱", true))
        .withChild(text("m_TongqianLabel", -60, -30, 24, "", true))
        .withChild(text(nullptr, -200, -70, 22, "花费元宝", true))
        .withChild(text("m_YuanbaoLabel", -60, -70, 24, "", true))
        .withChild(text(nullptr, -200, -110, 22, "今日剩余", true))
        .withChild(text("m_ZhaocaiCountLabel", -60, -110, 24, "", true))
        .withChild(menu()
                       .withChild(item("m_ZhaocaiMenuItem", "onZhaocai:", "QUV_UI_Shop_Zhaocai.png", 0, -200))
                       .withChild(item(nullptr, "onReturn:", "QUV_UI_Summon_Return.png", 260, 290)))
        .withChild(placed("CCSprite", 0, 130).member(lw::kDocumentRoot, "m_EffectSprite"));
}

lw::Node jinnang()
{
    // The two bags share the selector onMenuItem:, so their members tell them apart. Each price
    // icon stands 24 left of its label, as on the entrance.
    return lw::Node("JinnangControl")
        .withChild(own("QUV_UI_Summon_Panel.png", 0, 0))
        .withChild(menu()
                       .withChild(item("m_OpenNormalMenuItem", "onMenuItem:", "QUV_UI_Jinnang_Normal.png", -140, 60))
                       .withChild(item("m_OpenSeniorMenuItem", "onMenuItem:", "QUV_UI_Jinnang_Advanced.png", 140, 60))
                       .withChild(item(nullptr, "onReturn:", "QUV_UI_Summon_Return.png", 260, 290)))
        .withChild(text(nullptr, -140, 170, 24, "普通锦囊"))
        .withChild(text(nullptr, 140, 170, 24, "高级锦囊"))
        .withChild(own("QUV_UI_Summon_Friend.png", -170, -70).member(lw::kDocumentRoot, "m_NormalJinangCostIcon"))
        .withChild(text("m_NormalPriceLabel", -146, -70, 24, "", true))
        .withChild(own("QUV_UI_Summon_Friend.png", 110, -70).member(lw::kDocumentRoot, "m_SeniorJinnangCostIcon"))
        .withChild(text("m_SeniorPriceLabel", 134, -70, 24, "", true))
        .withChild(text(nullptr, 0, -200, 20, "打开锦囊可获得铜钱、进阶丹、装备或碎片"));
}

lw::Node jinnangReward()
{
    // The body is centred on the screen's middle like the dimmer. The close item at (488, 628) is
    // 168 right of and 148 above that centre, inside the 400 x 360 body's top right corner.
    return sized(lw::Node("JinnangRewardControl"), 640, 960)
        .withChild(dimmer())
        .withChild(own("QUV_UI_Jinnang_Body.png", 320, 480).member(lw::kDocumentRoot, "m_Body"))
        .withChild(menu().withChild(item("m_CloseButtonMenuItem", "onClose:", "QUV_UI_Summon_Return.png", 488, 628)));
}

// The reward nodes, drawn around their origin on the popup's panel. The screen fills only an
// amount's number: what it counts is named here, where an item's name stands.
lw::Node amountReward(const char* picture, const char* name)
{
    // Only the bottom label carries tag 1, and it starts empty. The name line and the picture are
    // fixed for each kind of amount.
    return placed("CCNode", 0, 0)
        .withChild(text(nullptr, 0, 120, 28, name))
        .withChild(own(picture, 0, 40))
        .withChild(text(nullptr, 0, -50, 30).with(lw::integer("tag", 1)));
}

lw::Node equipReward()
{
    // Tag 1 marks the empty top line where the item's name stands. Tag 2 marks the text 130 below
    // the origin, given dimensions 340 by 0 and horizontalAlignment 1.
    return placed("CCNode", 0, 0)
        .withChild(text(nullptr, 0, 120, 28).with(lw::integer("tag", 1)))
        .withChild(text(nullptr, 0, -130, 20)
                       .with(lw::size("dimensions", 340, 0))
                       .with(lw::integerLabeled("horizontalAlignment", 1))
                       .with(lw::integer("tag", 2)))
        // The picture: a card from the holder's corner, a piece's picture about it.
        .withChild(sized(placed("CCNode", -40, -40), 80, 100).with(lw::integer("tag", 3)));
}

} // namespace

// Frames "QUV_Effect_Dianjiang_Update_1.png" to "_6.png". addSummonShopAnimations builds the same
// names with frameOf over kEffectFrames, so its animation finds each of them.
std::vector<Picture> preloadedPictures()
{
    std::vector<Picture> pictures;
    for (int i = 0; i < kEffectFrames; ++i)
        pictures.push_back({frameOf("QUV_Effect_Dianjiang_Update", i), [=] {
                                return sampleart::effectFrame(sampleart::EffectStyle::Sparkle, palette::kGold, 160, i, kEffectFrames);
                            }});
    return pictures;
}

void addSummonShopAnimations(sampleart::AnimationList& animations)
{
    std::vector<std::string> frames;
    for (int i = 0; i < kEffectFrames; ++i)
        frames.push_back(frameOf("QUV_Effect_Dianjiang_Update", i));
    // Six frames at 0.08 s each play for 0.48 s, once with the default loop count.
    animations.add("QUV_Effect_Dianjiang_Update", frames, 0.08f);
}

void writeSummonShopLayouts(const std::string& root, std::vector<std::string>& failures)
{
    sampleart::SpriteSheet sheet;
    // All pictures are painted here, in the order sheetPictures lists them. If the sheet does not
    // fit or cannot be written, its plist name is reported, and the animations and layouts are
    // still written.
    for (const Picture& each : sheetPictures())
        sheet.add(each.frame, each.paint());
    if (!sheet.write(root, "QUV_Texture_UI_Summon"))
        failures.push_back(kSheet);

    // The summoning effects' animations, over the summoning sheet the effects' layouts load.
    sampleart::AnimationList summon;
    const std::pair<const char*, const char*> effects[] = {{"QUV_Zhaomu_Juqi", "QUV_Effect_Zhaomu_Juqi"},
                                                           {"QUV_Zhaomu_Appear", "QUV_Effect_Zhaomu_Appear"},
                                                           {"QUV_Zhaomu_Dianjiang_Open", "QUV_Effect_Zhaomu_Open"}};
    for (const auto& effect : effects) {
        std::vector<std::string> frames;
        for (int i = 0; i < kEffectFrames; ++i)
            frames.push_back(frameOf(effect.second, i));
        // Each summoning effect gets six frames at 0.1 s, so 0.6 s per play.
        summon.add(effect.first, frames, 0.1f);
    }
    if (!summon.write(root, "ZhaomuAnimation.plist"))
        failures.push_back("ZhaomuAnimation.plist");

    // The copper draw's coins over its two sheets, which the animation loads on first use.
    sampleart::SpriteSheet coins[2];
    std::vector<std::string> coinFrames;
    // i / 4 sends frames 0 to 3 (names _1 to _4) to the first sheet and frames 4 to 7 to the
    // second. coinFrames keeps all eight in order, so one animation runs across both sheets.
    for (int i = 0; i < 8; ++i) {
        coinFrames.push_back(frameOf("QUV_Effect_Zhaocai", i));
        coins[i / 4].add(coinFrames.back(), coin(i, 8));
    }
    for (int i = 0; i < 2; ++i)
        if (!coins[i].write(root, "QUV_Texture_Effect_Zhaocai_" + std::to_string(i + 1)))
            failures.push_back("QUV_Texture_Effect_Zhaocai_" + std::to_string(i + 1) + ".plist");
    sampleart::AnimationList fortune;
    // Eight frames at 0.06 s each play for 0.48 s.
    fortune.add("QUV_Effect_Zhaocai", coinFrames, 0.06f);
    if (!fortune.write(root, "ZhaocaiAnimation.plist"))
        failures.push_back("ZhaocaiAnimation.plist");

    // The two equipment reward names get identical nodes from equipReward.
    const std::pair<const char*, lw::Node> layouts[] = {
        {"QUV_UIControl_DianjiangEntrance", entrance()},
        {"QUV_UIControl_DianjiangShenjiang", shenjiang()},
        {"QUV_UIControl_ZhaomuEffect", zhaomuEffect()},
        {"QUV_UIControl_DianjiangEffect", dianjiangEffect()},
        {"QUV_UIControl_Shop", shop()},
        {"QUV_UIControl_Zhaocai", zhaocai()},
        {"QUV_UIControl_Jinnang", jinnang()},
        {"QUV_UIControl_JinnangReward", jinnangReward()},
        {"QUV_Node_JinnangReward_Tongqian", amountReward("QUV_UI_Jinnang_Copper.png", "铜钱")},
        {"QUV_Node_JinnangReward_JJD", amountReward("QUV_UI_Jinnang_Pill.png", "进阶丹")},
        {"QUV_Node_JinnangReward_Equip", equipReward()},
        {"QUV_Node_JinnangReward_EquipPiece", equipReward()},
    };
    // Each layout goes to writeLayout with the same failures list.
    for (const auto& layout : layouts)
        layoutpieces::writeLayout(root, layout.first, layout.second, failures);
}

} // namespace summonshoplayouts
