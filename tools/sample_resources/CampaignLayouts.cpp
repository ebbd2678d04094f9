#include "CampaignLayouts.h"

#include "LayoutWriter.h"
#include "Painters.h"
#include "SampleCampaign.h"

namespace samplelayouts {

namespace {

namespace lw = layoutwriter;
using sampleart::Colour;
using sampleart::Image;
namespace palette = sampleart::palette;

// The chapter map, the stage list and the picker: a sheet the splash preloads and no
// battle releases, so the view after a battle has no large sheet to load again, and the
// fire's animation in the shared list keeps no released texture alive.
const char* const kCampaignSheet = "QUV_Texture_UI_5.plist";
const char* const kControlsSheet = "QUV_Texture_UI_Controls.plist";
const char* const kListSheet = "QUV_Texture_UI_2.plist";
const char* const kUiSheet = "QUV_Texture_UI.plist";
const char* const kChapterMapSheet = "QUV_Texture_Chaptermap_1.plist";
const char* const kFolder = "CCBFiles/";
const char* const kFont = "WenQuanYi Zen Hei";

// The map: a view of 580 x 560 points onto a background 1000 points wide, as tall as the
// view, so it scrolls sideways only; chapter 1 sits at three quarters of its height.
constexpr int kMapWidth = 1000, kMapHeight = 560;
constexpr float kViewWidth = 580, kViewHeight = 560;
// A list row, as tall as the list gives each: 74 points at the set's 2 pixels a point.
constexpr float kRowWidth = 560, kRowHeight = 148;
constexpr int kFireFrames = 4;

std::string fireFrame(int index) { return "QUV_Effect_City_Fire_" + std::to_string(index + 1) + ".png"; }

// ---- Pictures ----

// A walled town seen from the front: towers, a gate and a banner; grey and faded while
// locked. The picture's bottom is left clear for the city's name plate.
Image city(int number, bool open)
{
    Image image(96, 96 + kNamePlateFace);
    const Colour stone = open ? Colour::rgb(0xb89a6a) : Colour::rgb(0x7a7a7a);
    const Colour roof = open ? (number % 2 ? palette::kEnemy : palette::kHero) : Colour::rgb(0x5a5a5a);
    image.ellipse(48, 84, 44, 10, Colour::rgb(0x000000, 70));
    image.rect(12, 40, 72, 44, stone);
    for (float x : {8.0f, 68.0f}) {
        image.rect(x, 28, 20, 56, stone.shade(-0.15f));
        image.polygon({x - 3, 30, x + 10, 12, x + 23, 30}, roof);
    }
    image.polygon({30, 42, 48, 20, 66, 42}, roof.shade(0.1f));
    image.roundRect(38, 58, 20, 26, 9, Colour::rgb(0x3a2a1a));
    for (float x = 14; x < 82; x += 12)
        image.rect(x, 36, 7, 6, stone.shade(0.2f));
    if (open) {
        image.line(48, 20, 48, 4, 2, Colour::rgb(0x3a2a1a));
        image.polygon({48, 4, 64, 8, 48, 12}, palette::kGold);
    } else {
        image.roundRect(36, 50, 24, 20, 4, Colour::rgb(0x404040));
        image.ring(48, 48, 7, 3, Colour::rgb(0x404040));
        image.fade(0.8f);
    }
    return image;
}

// The chapter map: fields and marsh, hills, the road between the chapters' places, and
// the unknown lands to the east under cloud. Elite lands are scorched red.
Image mapBackground(bool elite)
{
    Image image(kMapWidth, kMapHeight);
    const Colour land = elite ? Colour::rgb(0x6a3a2e) : palette::kGrass;
    image.verticalGradient(0, 0, kMapWidth, kMapHeight, land.shade(0.15f), land.shade(-0.2f));
    const Colour water = elite ? Colour::rgb(0x4a2a3a) : Colour::rgb(0x3f6f8f);
    image.polygon({0, 400, 140, 380, 260, 430, 420, 400, 560, 460, 700, 430, 700, 470, 560, 500, 420, 440, 260, 470,
                   140, 420, 0, 440},
                  water);
    const Colour hill = land.shade(-0.35f);
    for (float x : {80.0f, 330.0f, 620.0f})
        image.polygon({x, 120, x + 70, 30, x + 140, 120}, hill);
    // The road through the chapters' places, y from the map's top.
    std::vector<std::pair<float, float>> places;
    for (const sample::Chapter& chapter : sample::campaign())
        places.push_back({chapter.mapX * 2.0f, chapter.mapY * 2.0f});
    for (size_t i = 1; i < places.size(); ++i)
        image.line(places[i - 1].first, places[i - 1].second, places[i].first, places[i].second, 8,
                   Colour::rgb(0xd8c08a, 200));
    // What lies beyond the last chapter is not known yet.
    for (float x = 640; x < kMapWidth; x += 90)
        image.ellipse(x, 280 + (int(x) % 180) - 90, 80, 60, Colour::rgb(0xe8ecf0, 170));
    return image;
}

// A banner that is not symmetric (its pennant on the left), so the mirrored title shows.
Image titleBanner()
{
    Image image(360, 64);
    image.roundRect(20, 6, 340, 52, 16, palette::kPanel);
    image.roundFrame(20, 6, 340, 52, 16, 3, palette::kTrim);
    image.polygon({0, 0, 40, 12, 40, 52, 0, 64, 12, 32}, palette::kEnemy);
    image.text("征 战", 20, 6, 340, 52, 30, palette::kGold);
    return image;
}

std::vector<CampaignPicture> campaignSheetPictures()
{
    return {
        {"QUV_UI_Campaign_Map_Normal.png", [] { return mapBackground(false); }},
        {"QUV_UI_Campaign_Map_Hard.png", [] { return mapBackground(true); }},
        {"QUV_UI_Campaign_Frame.png", [] { return sampleart::panel(620, 660); }},
        {"QUV_UI_Campaign_Title.png", [] { return titleBanner(); }},
        {"QUV_UI_Campaign_Panel.png", [] { return sampleart::panel(600, 680); }},
        {"QUV_UI_Campaign_Skip.png",
         [] { return sampleart::button("不要助战", 200, 60, sampleart::ButtonLook::Normal, Colour::rgb(0x6a7078)); }},
        {"QUV_UI_Campaign_Level.png", [] { return sampleart::roundIcon("", palette::kPanel, 30); }},
    };
}

// ---- Layouts ----

lw::Node placed(const char* className, float x, float y)
{
    return lw::Node(className).with(lw::position("position", x, y));
}

lw::Node sheetSprite(const char* sheet, const std::string& frame, float x, float y)
{
    return placed("CCSprite", x, y).with(lw::spriteFrame("displayFrame", sheet, frame));
}

// A label of the set's font; `text` is what it shows until the screen fills it.
lw::Node text(float x, float y, float fontSize, const char* text = "", Colour colour = palette::kText)
{
    return placed("CCLabelTTF", x, y)
        .with(lw::fontTTF("fontName", kFont))
        .with(lw::floatScale("fontSize", fontSize))
        .with(lw::text("string", text))
        .with(lw::color3("color", colour.r, colour.g, colour.b));
}

lw::Node button(const char* member, const char* selector, const char* sheet, const char* frame, float x, float y)
{
    return placed("CCMenuItemImage", x, y)
        .with(lw::spriteFrame("normalSpriteFrame", sheet, frame))
        .with(lw::block("block", selector, lw::kDocumentRoot))
        .member(lw::kDocumentRoot, member);
}

lw::Node holder(const char* member, float x, float y, float width, float height)
{
    return placed("CCNode", x, y).with(lw::size("contentSize", width, height)).member(lw::kDocumentRoot, member);
}

// A list row's frame, stretched over the row.
lw::Node rowFrame()
{
    return sheetSprite(kListSheet, "QUV_UI_List_ContentFrame.png", kRowWidth / 2, kRowHeight / 2)
        .with(lw::scaleLock("scale", (kRowWidth - 4) / sampleart::kListFrameWidth, (kRowHeight - 4) / sampleart::kListFrameHeight));
}

// The small card a row shows, at 1.2 of its size.
lw::Node rowCard()
{
    return placed("CCBFile", 14, 10)
        .with(lw::ccbFile("ccbFile", "QUV_UIControl_CardSmall.ccbi"))
        .with(lw::scaleLock("scale", 1.2f, 1.2f));
}

// The map panel around its place on the home menu: title and tabs above the framed map.
lw::Node chapterMap()
{
    return lw::Node("ChapterMapControl")
        .withChild(sheetSprite(kCampaignSheet, "QUV_UI_Campaign_Frame.png", 0, -40).member(lw::kDocumentRoot, "m_BackgroundFrame"))
        .withChild(sheetSprite(kCampaignSheet, "QUV_UI_Campaign_Title.png", 0, 332).member(lw::kDocumentRoot, "m_TitleBackground"))
        // The tabs inside the frame's top, between the title above it and the map.
        .withChild(placed("CCMenu", 0, 0)
                       .withChild(button("m_TabNormal", "onTabNormal:", kListSheet, "QUV_UI_Tab_Grey.png", -110, 254))
                       .withChild(button("m_TabHard", "onTabHard:", kListSheet, "QUV_UI_Tab_Grey.png", 110, 254)))
        .withChild(holder("m_MapContainer", -kViewWidth / 2, -352, kViewWidth, kViewHeight));
}

// A map background: the picture, and the chapter menu (tag 1) the map fills with cities.
lw::Node chapterBackground(const char* picture)
{
    return lw::Node("CCNode")
        .with(lw::size("contentSize", kMapWidth, kMapHeight))
        .withChild(sheetSprite(kCampaignSheet, picture, kMapWidth / 2.0f, kMapHeight / 2.0f))
        .withChild(placed("CCMenu", 0, 0).with(lw::integer("tag", 1)));
}

// The stage list around its place: the chapter's title and text over its rows.
lw::Node chapterInfo()
{
    return lw::Node("ChapterInfoControl")
        .withChild(sheetSprite(kCampaignSheet, "QUV_UI_Campaign_Panel.png", 0, -30))
        .withChild(sheetSprite(kListSheet, "QUV_UI_Button_Red.png", 0, 270)
                       .with(lw::scaleLock("scale", 2.2f, 1.1f))
                       .member(lw::kDocumentRoot, "m_TitleBackground"))
        .withChild(sheetSprite(kChapterMapSheet, "QUV_UI_Battle_Changan.png", 0, 270)
                       .with(lw::scaleLock("scale", 0.5f, 0.5f))
                       .member(lw::kDocumentRoot, "m_TitleSprite"))
        .withChild(text(0, 270, 28).member(lw::kDocumentRoot, "m_TitleLabel"))
        .withChild(text(0, 210, 20).with(lw::size("dimensions", 520, 0)).member(lw::kDocumentRoot, "m_DescriptionLabel"))
        .withChild(holder("m_LevelInfoNode", -kRowWidth / 2, -350, kRowWidth, kRowHeight * 3.5f))
        .withChild(placed("CCMenu", 0, 0)
                       .member(lw::kDocumentRoot, "m_Menu")
                       .withChild(button("m_ReturnMenuItem", "onReturn:", kControlsSheet, "QUV_UI_Face_Back.png", 236, 270)));
}

// A stage row: card, name and today's count, copper and the first drop, the stamp.
lw::Node levelInfo()
{
    // The row's own size: the tutorial's spotlight lets touches through only inside it.
    return lw::Node("LevelInfoControl")
        .with(lw::size("contentSize", kRowWidth, kRowHeight))
        .withChild(rowFrame().member(lw::kDocumentRoot, "m_Background"))
        .withChild(rowCard().member(lw::kDocumentRoot, "m_AvatarCard"))
        .withChild(text(190, 100, 28).member(lw::kDocumentRoot, "m_StageNameLabel"))
        .withChild(text(190, 44, 20).member(lw::kDocumentRoot, "m_StageChallengeTimesLabel"))
        .withChild(text(300, 100, 20, "铜钱", palette::kGold))
        .withChild(text(375, 100, 20).member(lw::kDocumentRoot, "m_CopperRewardLabel"))
        .withChild(text(300, 44, 20, "掉落", palette::kGold).member(lw::kDocumentRoot, "m_NPCRewardTitleLabel"))
        .withChild(text(385, 44, 20).member(lw::kDocumentRoot, "m_NPCRewardLabel"))
        .withChild(sheetSprite(kUiSheet, "QUV_UI_Pass.png", 490, 74)
                       .with(lw::scaleLock("scale", 0.8f, 0.8f))
                       .member(lw::kDocumentRoot, "m_PassResultSprite"));
}

// The picker around its place: its title, the players' rows, skip and return.
lw::Node friendHelpTable()
{
    return lw::Node("FriendHelpTableControl")
        .withChild(sheetSprite(kCampaignSheet, "QUV_UI_Campaign_Panel.png", 0, -30))
        .withChild(text(0, 270, 28, "选择助战武将", palette::kGold))
        .withChild(holder("m_TablePlaceholder", -kRowWidth / 2, -270, kRowWidth, kRowHeight * 3 + 60))
        .withChild(placed("CCMenu", 0, 0)
                       .withChild(button("m_SkipMenuItem", "onSkipMenuItem:", kCampaignSheet, "QUV_UI_Campaign_Skip.png", 0, -320))
                       .withChild(button("m_ReturnMenuItem", "onReturn:", kControlsSheet, "QUV_UI_Face_Back.png", 236, 270)));
}

// A player row: card and friend mark, name and level, the hero lent, the help button.
lw::Node friendHelpCell()
{
    return lw::Node("FriendHelpCell")
        .withChild(rowFrame())
        .withChild(rowCard().member(lw::kDocumentRoot, "m_AvatarCard"))
        .withChild(sheetSprite(kUiSheet, "QUV_UI_Friend_Hero.png", 104, 128).member(lw::kDocumentRoot, "m_FriendIcon"))
        .withChild(text(130, 100, 24).with(lw::point("anchorPoint", 0, 0.5f)).member(lw::kDocumentRoot, "m_NameLabel"))
        .withChild(text(130, 44, 20).with(lw::point("anchorPoint", 0, 0.5f)).member(lw::kDocumentRoot, "m_LevelLabel"))
        .withChild(text(310, 44, 18).member(lw::kDocumentRoot, "m_HelpHeroLabel"))
        .withChild(placed("CCMenu", 0, 0)
                       .withChild(button("m_HelpMenuItem", "onSelectHelp:", kControlsSheet, "QUV_UI_Face_Helper.png", 466, 74)));
}

// The small card: a quality frame of 80 x 108 points, the name along its top, the picture
// under it, the level badge in the strip below the picture, and the soul mark. Until a
// screen fills it the card shows nothing: no frame, no badge (a screen leaves a card it has
// nothing for as laid out).
lw::Node cardSmall()
{
    return lw::Node("CardSmallControl")
        .with(lw::size("contentSize", 80, 108))
        .withChild(placed("CCSprite", 40, 54).with(lw::scaleLock("scale", 0.6f, 0.6f)).member(lw::kDocumentRoot, "m_CardFrame"))
        .withChild(holder("m_AvatarPlaceholder", 8, 30, 64, 58))
        .withChild(sheetSprite(kCampaignSheet, "QUV_UI_Campaign_Level.png", 18, 15)
                       .with(lw::check("visible", false))
                       .member(lw::kDocumentRoot, "m_LevelSprite"))
        .withChild(text(18, 15, 16).member(lw::kDocumentRoot, "m_LevelLabel"))
        .withChild(text(40, 98, 15).member(lw::kDocumentRoot, "m_NameLabel"))
        .withChild(sheetSprite(kListSheet, "QUV_UI_Hero_Soul_White.png", 68, 94)
                       .with(lw::scaleLock("scale", 0.5f, 0.5f))
                       .member(lw::kDocumentRoot, "m_SoulSprite"));
}

void write(const std::string& root, const char* name, const lw::Node& node, std::vector<std::string>& failures)
{
    lw::Document document;
    document.root = node;
    const std::string path = std::string(kFolder) + name + ".ccbi";
    if (!lw::writeFile(document, root + "/" + path))
        failures.push_back(path);
}

} // namespace

std::vector<CampaignPicture> chapterMapPictures()
{
    std::vector<CampaignPicture> pictures = campaignSheetPictures();
    for (const sample::Chapter& chapter : sample::campaign()) {
        const int number = chapter.number;
        pictures.push_back({"QUV_UI_Chapter_Finished" + std::to_string(number) + ".png", [number] { return city(number, true); }});
        pictures.push_back(
            {"QUV_UI_Chapter_Unplayable" + std::to_string(number) + ".png", [number] { return city(number, false); }});
    }
    for (int i = 0; i < kFireFrames; ++i)
        pictures.push_back({fireFrame(i), [i] {
                                return sampleart::effectFrame(sampleart::EffectStyle::Flame, Colour::rgb(0xff7a1a), 56, i,
                                                              kFireFrames);
                            }});
    return pictures;
}

void addCampaignAnimations(sampleart::AnimationList& animations)
{
    std::vector<std::string> frames;
    for (int i = 0; i < kFireFrames; ++i)
        frames.push_back(fireFrame(i));
    animations.add("QUV_Effect_City_OnFire", frames, 0.12f);
}

void writeCampaignLayouts(const std::string& root, std::vector<std::string>& failures)
{
    write(root, "QUV_UIControl_ChapterMap", chapterMap(), failures);
    write(root, "QUV_UI_ChapterBackground_Normal", chapterBackground("QUV_UI_Campaign_Map_Normal.png"), failures);
    write(root, "QUV_UI_ChapterBackground_Hard", chapterBackground("QUV_UI_Campaign_Map_Hard.png"), failures);
    write(root, "QUV_UIControl_ChapterInfo", chapterInfo(), failures);
    write(root, "QUV_UIControl_LevelInfo", levelInfo(), failures);
    write(root, "QUV_UIControl_FriendHelpTable", friendHelpTable(), failures);
    write(root, "QUV_UIControl_FriendHelpCell", friendHelpCell(), failures);
    write(root, "QUV_UIControl_CardSmall", cardSmall(), failures);
}

} // namespace samplelayouts
