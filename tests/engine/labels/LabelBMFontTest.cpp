#include "LabelTestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "FontFixtures.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelBMFont.h"
#include "sprite_nodes/CCSprite.h"
#include "textures/CCTextureAtlas.h"

namespace cc {
class CCLabelBMFontTestPeer {
public:
    // The laid-out text, line feeds from line breaking included, as ASCII.
    static std::string displayed(const CCLabelBMFont* label)
    {
        return std::string(label->m_sString.begin(), label->m_sString.end());
    }
};
} // namespace cc

using cc::CCLabelBMFont;
using cc::CCLabelBMFontTestPeer;
using cc::CCPoint;
using cc::CCSize;
using cc::CCSprite;
using fixtures::FontGlyph;
using namespace labeltest;

namespace {

const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// The font of the layout examples: line height 32; A, B and V of different widths,
// advances and colours; V followed by A kerned by -2.
const std::vector<FontGlyph> kLetters = {
    {'A', 0, 0, 18, 24, 0, 2, 20, {255, 0, 0, 255}},
    {'B', 20, 0, 25, 24, 0, 2, 22, {0, 255, 0, 255}},
    {'V', 50, 0, 16, 24, 0, 2, 18, {0, 0, 255, 255}},
};

// A fixed-width font for line breaking: a to d 10 wide with advance 10, a space of
// advance 10 and no width.
std::vector<FontGlyph> monoGlyphs()
{
    std::vector<FontGlyph> glyphs = {{' ', 0, 30, 0, 0, 0, 0, 10, {0, 0, 0, 0}}};
    for (unsigned c = 'a'; c <= 'd'; ++c)
        glyphs.push_back({c, int(c - 'a') * 12, 0, 10, 20, 0, 6, 10, {255, 255, 255, 255}});
    return glyphs;
}

class LabelBMFontTest : public LabelTest {
protected:
    void SetUp() override
    {
        LabelTest::SetUp();
        folders.writeResource("fonts/letters.fnt", fixtures::fntDescription("letters.png", 32, kLetters, {{'V', 'A', -2}}, 128, 32));
        folders.writeResource("fonts/letters.png", fixtures::fontPagePng(128, 32, kLetters));
        const std::vector<FontGlyph> mono = monoGlyphs();
        folders.writeResource("fonts/mono.fnt", fixtures::fntDescription("mono.png", 32, mono, {}, 64, 32));
        folders.writeResource("fonts/mono.png", fixtures::fontPagePng(64, 32, mono));
    }

    CCSprite* glyph(CCLabelBMFont* label, int index) { return static_cast<CCSprite*>(label->getChildByTag(index)); }

    static std::string displayed(CCLabelBMFont* label) { return CCLabelBMFontTestPeer::displayed(label); }

    // Draws the label with its lower-left corner at (x, y).
    void drawAt(CCLabelBMFont* label, float x, float y)
    {
        label->setAnchorPoint(CCPoint(0, 0));
        label->setPosition(CCPoint(x, y));
        drawAlone(label);
    }
};

// Advances, offsets and the wider last glyph make the size; glyphs are centred on
// their rectangles and drawn from the page.
TEST_F(LabelBMFontTest, LaysOutGlyphsWithAdvancesOffsetsAndKerning)
{
    CCLabelBMFont* label = CCLabelBMFont::create("AB", "fonts/letters.fnt");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(45, 32)));
    EXPECT_TRUE(glyph(label, 0)->getPosition().equals(CCPoint(9, 18)));
    EXPECT_TRUE(glyph(label, 1)->getPosition().equals(CCPoint(32.5f, 18)));
    EXPECT_EQ(label->getChildrenCount(), 2u);

    drawAt(label, 100, 100);
    EXPECT_EQ(readPixel(109, 118), kRed);
    EXPECT_EQ(readPixel(119, 118), kNone);  // between A's 18 pixels and B's pen at 20
    EXPECT_EQ(readPixel(132, 118), kGreen);
    EXPECT_EQ(readPixel(109, 104), kNone);  // below A: its y offset leaves 6 rows free
    EXPECT_EQ(readPixel(109, 129), kRed);
    EXPECT_EQ(readPixel(109, 131), kNone);

    // V then A: A comes two pixels closer and the pen advances two less.
    label->setString("VA");
    EXPECT_EQ(label->kerningAmountForFirst('V', 'A'), -2);
    EXPECT_EQ(label->kerningAmountForFirst('A', 'V'), 0);
    EXPECT_FLOAT_EQ(glyph(label, 1)->getPositionX(), 18 - 2 + 9);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 36);
    drawAt(label, 100, 100);
    EXPECT_EQ(readPixel(115, 118), kBlue);
    EXPECT_EQ(readPixel(117, 118), kRed);  // A starts at 16, over V's last column
}

// The pen adds numbers from the file: the largest kerning and line height a description
// may hold, over one pair or many lines, still give plain arithmetic.
TEST_F(LabelBMFontTest, PenArithmeticHoldsAtTheLimitsOfTheDescription)
{
    folders.writeResource("fonts/wide.fnt", fixtures::fntDescription("letters.png", 32, kLetters, {{'A', 'B', 2147483647}}));
    CCLabelBMFont* kerned = CCLabelBMFont::create("AB", "fonts/wide.fnt");
    ASSERT_NE(kerned, nullptr);
    EXPECT_FLOAT_EQ(glyph(kerned, 1)->getPositionX(), 20 + 12.5f + 2147483647.0f);
    EXPECT_FLOAT_EQ(kerned->getContentSize().width, 20 + 22 + 2147483647.0f + 3);

    const int tallest = cc::CCBMFontConfiguration::kMaxLineHeight;
    folders.writeResource("fonts/tall.fnt", fixtures::fntDescription("letters.png", tallest, kLetters));
    CCLabelBMFont* tall = CCLabelBMFont::create("A", "fonts/tall.fnt");
    ASSERT_NE(tall, nullptr);
    const unsigned lines = 140000;
    tall->setString(("A" + std::string(lines - 1, '\n') + "A").c_str());
    EXPECT_FLOAT_EQ(tall->getContentSize().height, float(tallest) * lines);
    EXPECT_FLOAT_EQ(glyph(tall, lines)->getPositionY(), float(tallest - 2 - 12));
    EXPECT_FLOAT_EQ(glyph(tall, 0)->getPositionY(), float(tallest) * (lines - 1) + tallest - 2 - 12);
}

TEST_F(LabelBMFontTest, LinesAndCharactersTheFontLacks)
{
    CCLabelBMFont* label = CCLabelBMFont::create("A\nB", "fonts/letters.fnt");
    EXPECT_FLOAT_EQ(label->getContentSize().height, 64);
    EXPECT_TRUE(glyph(label, 0)->getPosition().equals(CCPoint(9, 50)));
    EXPECT_TRUE(glyph(label, 2)->getPosition().equals(CCPoint(12.5f, 18)));

    label->setString("A\n");  // a final line feed starts no line
    EXPECT_FLOAT_EQ(label->getContentSize().height, 32);

    // "?" takes no room and gets no glyph; B keeps its own index as tag.
    label->setString("A?B");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 45);
    EXPECT_EQ(glyph(label, 1), nullptr);
    EXPECT_TRUE(glyph(label, 2)->getPosition().equals(CCPoint(32.5f, 18)));
    EXPECT_EQ(std::string(label->getString()), "A?B");

    // More bytes than one atlas holds quads, nearly all of them lacking a glyph.
    const std::string longText = "A" + std::string(20000, '?') + "B";
    CCLabelBMFont* longLabel = CCLabelBMFont::create(longText.c_str(), "fonts/letters.fnt");
    ASSERT_NE(longLabel, nullptr);
    EXPECT_FLOAT_EQ(longLabel->getContentSize().width, 45);
    ASSERT_NE(glyph(longLabel, 20001), nullptr);
    EXPECT_TRUE(glyph(longLabel, 20001)->getPosition().equals(CCPoint(32.5f, 18)));
}

// Glyph sprites stay children for their index: a shorter text hides them, a longer one
// shows the same sprites again.
TEST_F(LabelBMFontTest, ShorterTextHidesSurplusGlyphsForReuse)
{
    CCLabelBMFont* label = CCLabelBMFont::create("ABAB", "fonts/letters.fnt");
    CCSprite* fourth = glyph(label, 3);
    ASSERT_NE(fourth, nullptr);
    label->setString("B");
    EXPECT_EQ(label->getChildrenCount(), 4u);
    EXPECT_TRUE(glyph(label, 0)->isVisible());
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(glyph(label, i)->isVisible()) << i;
    EXPECT_FLOAT_EQ(label->getContentSize().width, 25);
    drawAt(label, 100, 100);
    EXPECT_EQ(readPixel(112, 118), kGreen);
    EXPECT_EQ(readPixel(150, 118), kNone);

    label->setString("ABAB");
    EXPECT_EQ(label->getChildrenCount(), 4u);
    EXPECT_EQ(glyph(label, 3), fourth);
    EXPECT_TRUE(fourth->isVisible());
}

// The label's colour and opacity reach the glyphs; a glyph's own colour combines with
// the label's displayed one, since the label reports its cascading as it is set.
TEST_F(LabelBMFontTest, ColourAndOpacityCascadeToTheGlyphs)
{
    CCLabelBMFont* label = CCLabelBMFont::create("AB", "fonts/letters.fnt");
    EXPECT_TRUE(label->isCascadeColorEnabled());
    EXPECT_TRUE(label->isCascadeOpacityEnabled());
    label->setColor(cc::ccColor3B{128, 255, 64});
    EXPECT_EQ(glyph(label, 1)->getDisplayedColor().r, 128);
    EXPECT_EQ(glyph(label, 1)->getDisplayedColor().b, 64);

    glyph(label, 0)->setCascadeColorEnabled(true);
    glyph(label, 0)->setColor(cc::ccColor3B{255, 255, 255});
    EXPECT_EQ(glyph(label, 0)->getDisplayedColor().r, 128);

    label->setOpacity(128);
    EXPECT_EQ(glyph(label, 0)->getDisplayedOpacity(), 128);
    drawAt(label, 100, 100);
    const Pixel a = readPixel(109, 118);
    EXPECT_NEAR(a.r, 64, 2);  // 255 x 128/255 x 128/255 over black
    EXPECT_EQ(a.g, 0);

    // A parent's displayed colour reaches the label only while the label cascades.
    cc::CCRefPtr<cc::CCNodeRGBA> parent = cc::CCRefPtr<cc::CCNodeRGBA>::adopt(new cc::CCNodeRGBA());
    parent->init();
    parent->setCascadeColorEnabled(true);
    parent->addChild(label);
    parent->setColor(cc::ccColor3B{0, 255, 255});
    EXPECT_EQ(label->getDisplayedColor().r, 0);
    label->setCascadeColorEnabled(false);
    EXPECT_FALSE(label->isCascadeColorEnabled());
    label->setColor(cc::ccColor3B{200, 200, 200});
    EXPECT_EQ(label->getDisplayedColor().r, 200);
    parent->removeAllChildren();
}

// Line breaking at a width: whole words move, or lines break before the glyph that
// crosses; explicit line feeds and characters the font lacks survive.
TEST_F(LabelBMFontTest, BreaksLinesAtTheWidth)
{
    struct Case {
        const char* text;
        float width;
        bool anywhere;
        const char* laidOut;
    } cases[] = {
        {"aa bb cc", 45, false, "aa\nbb\ncc"},
        {"aa  bbbb", 45, false, "aa\nbbbb"},
        {"abcd", 25, true, "ab\ncd"},
        {"ab cd", 35, true, "ab \ncd"},
        {"ab", 5, true, "a\nb"},  // a glyph wider than the width still takes its line
        {"aa\n\nbb", 100, false, "aa\n\nbb"},
        {"a?a a", 25, false, "a?a\na"},
        {"ab cd", 0, false, "ab cd"},  // 0 turns line breaking off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CCLabelBMFont* label = CCLabelBMFont::create(c.text, "fonts/mono.fnt", c.width);
        ASSERT_NE(label, nullptr);
        label->setLineBreakWithoutSpace(c.anywhere);
        EXPECT_EQ(displayed(label), c.laidOut);
        EXPECT_EQ(std::string(label->getString()), c.text);
    }

    // Hidden glyphs of a longer earlier text, one of them where a line feed now stands,
    // do not put the walk out of step.
    CCLabelBMFont* reused = CCLabelBMFont::create("aaaaaaaa", "fonts/mono.fnt", 45);
    reused->setString("aa\nbb cc");
    EXPECT_EQ(displayed(reused), "aa\nbb\ncc");
}

TEST_F(LabelBMFontTest, LineBreakingMeasuresWithTheHorizontalScale)
{
    CCLabelBMFont* label = CCLabelBMFont::create("ab cd", "fonts/mono.fnt", 60);
    EXPECT_EQ(displayed(label), "ab cd");
    label->setScaleX(2);
    EXPECT_EQ(displayed(label), "ab\ncd");
    label->setScale(1);
    EXPECT_EQ(displayed(label), "ab cd");

    // Drawn: the second line starts at the left edge, one line height down.
    label->setWidth(35);
    drawAt(label, 100, 100);
    EXPECT_EQ(readPixel(105, 100 + 32 + 10), kWhite);  // "a"
    EXPECT_EQ(readPixel(105, 100 + 10), kWhite);       // "c"
    EXPECT_EQ(readPixel(125, 100 + 10), kNone);
}

// Each line moves by half (centre) or all (right) of what it lacks of the label's width.
TEST_F(LabelBMFontTest, AlignsEachLine)
{
    CCLabelBMFont* label = CCLabelBMFont::create("aaaa\nbb", "fonts/mono.fnt", 0, cc::kCCTextAlignmentCenter);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 40);
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPositionX(), 5);
    EXPECT_FLOAT_EQ(glyph(label, 5)->getPositionX(), 5 + 10);
    EXPECT_FLOAT_EQ(glyph(label, 6)->getPositionX(), 15 + 10);

    label->setAlignment(cc::kCCTextAlignmentRight);
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPositionX(), 5);
    EXPECT_FLOAT_EQ(glyph(label, 5)->getPositionX(), 5 + 20);
    drawAt(label, 100, 100);
    EXPECT_EQ(readPixel(105, 110), kNone);
    EXPECT_EQ(readPixel(125, 110), kWhite);
    EXPECT_EQ(readPixel(135, 110), kWhite);

    label->setAlignment(cc::kCCTextAlignmentLeft);
    EXPECT_FLOAT_EQ(glyph(label, 5)->getPositionX(), 5);

    // Wrapped lines are aligned too.
    CCLabelBMFont* wrapped = CCLabelBMFont::create("aaa b", "fonts/mono.fnt", 35, cc::kCCTextAlignmentCenter);
    EXPECT_EQ(displayed(wrapped), "aaa\nb");
    EXPECT_FLOAT_EQ(glyph(wrapped, 4)->getPositionX(), 5 + 10);
}

// The layout reader's path: an empty label, then its font and text.
TEST_F(LabelBMFontTest, FontCanBeGivenAfterCreation)
{
    CCLabelBMFont* label = CCLabelBMFont::create();
    ASSERT_NE(label, nullptr);
    label->setString("ab");  // no font yet: nothing to lay out
    EXPECT_TRUE(label->getContentSize().equals(CCSize(0, 0)));
    EXPECT_EQ(label->getChildrenCount(), 0u);

    label->setFntFile("fonts/mono.fnt");
    EXPECT_STREQ(label->getFntFile(), "fonts/mono.fnt");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 20);

    // The same name, or one that cannot be loaded, changes nothing.
    glyph(label, 0)->setPosition(CCPoint(-50, 0));
    label->setFntFile("fonts/mono.fnt");
    label->setFntFile("fonts/missing.fnt");
    EXPECT_FLOAT_EQ(glyph(label, 0)->getPositionX(), -50);
    EXPECT_STREQ(label->getFntFile(), "fonts/mono.fnt");

    label->setFntFile("fonts/letters.fnt");
    label->setString("BA");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 42);
    drawAt(label, 100, 100);
    EXPECT_EQ(readPixel(112, 118), kGreen);
}

// A label made empty and given its font and text afterwards (a layout's order; its atlas
// and glyph lists are made only once the text is known, at its size) is the label made
// with them: the same glyphs in the same places, the same quads and the same pixels, for
// a text of many glyphs and one of several lines.
TEST_F(LabelBMFontTest, MadeEmptyThenGivenFontAndTextIsTheLabelMadeWithThem)
{
    auto quads = [](CCLabelBMFont* label) {
        cc::CCTextureAtlas* atlas = label->getTextureAtlas();
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(atlas->getQuads());
        return std::vector<unsigned char>(bytes, bytes + atlas->getTotalQuads() * sizeof(cc::ccV3F_C4B_T2F_Quad));
    };
    auto pixels = [this](CCLabelBMFont* label) {
        drawAt(label, 0, 0);
        std::vector<unsigned char> rgba(640 * 128 * 4);
        glReadPixels(0, 0, 640, 128, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    for (const char* text : {"AB", "VAVABBAVBAVABAVAVBBAVABAVBAB", "A\nBV\n\nV", ""}) {
        SCOPED_TRACE(text);
        CCLabelBMFont* made = CCLabelBMFont::create(text, "fonts/letters.fnt");
        CCLabelBMFont* empty = CCLabelBMFont::create();
        ASSERT_TRUE(made && empty);
        EXPECT_EQ(empty->getTextureAtlas()->getCapacity(), 0u);
        EXPECT_EQ(empty->getDescendants(), nullptr);
        empty->setFntFile("fonts/letters.fnt");
        empty->setString(text);
        const unsigned glyphs = unsigned(std::count_if(text, text + std::strlen(text), [](char c) { return c != '\n'; }));
        EXPECT_EQ(empty->getTextureAtlas()->getCapacity(), glyphs);
        EXPECT_EQ(empty->getTextureAtlas()->getTotalQuads(), glyphs);

        EXPECT_TRUE(empty->getContentSize().equals(made->getContentSize()));
        ASSERT_EQ(empty->getChildrenCount(), made->getChildrenCount());
        for (unsigned i = 0; i < made->getChildrenCount(); ++i) {
            CCSprite* a = static_cast<CCSprite*>(made->getChildren()->objectAtIndex(i));
            CCSprite* b = static_cast<CCSprite*>(empty->getChildren()->objectAtIndex(i));
            EXPECT_EQ(b->getTag(), a->getTag());
            EXPECT_TRUE(b->getPosition().equals(a->getPosition()));
            EXPECT_TRUE(b->getTextureRect().equals(a->getTextureRect()));
        }
        const std::vector<unsigned char> drawn = pixels(made);
        EXPECT_EQ(std::any_of(drawn.begin(), drawn.end(), [](unsigned char c) { return c != 0; }), *text != 0);
        EXPECT_TRUE(pixels(empty) == drawn);
        EXPECT_TRUE(quads(empty) == quads(made));
    }
}

// A label made empty holds no glyph lists until its text: sprites given to it directly,
// and a clearing or a draw before any text, find their way all the same.
TEST_F(LabelBMFontTest, LabelMadeEmptyTakesSpritesBeforeItsText)
{
    CCLabelBMFont* label = CCLabelBMFont::create();
    ASSERT_NE(label, nullptr);
    drawAt(label, 0, 0);
    label->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(label->getDescendants(), nullptr);

    label->setFntFile("fonts/letters.fnt");
    CCSprite* sprite = CCSprite::createWithTexture(label->getTexture());
    ASSERT_NE(sprite, nullptr);
    label->addChild(sprite, 0, 100);
    ASSERT_EQ(sprite->getParent(), label);
    ASSERT_NE(label->getDescendants(), nullptr);
    EXPECT_EQ(label->getDescendants()->count(), 1u);

    label->setString("BA");
    EXPECT_EQ(label->getChildrenCount(), 3u);
    EXPECT_EQ(label->getDescendants()->count(), 3u);
    drawAt(label, 100, 100);
    EXPECT_EQ(readPixel(112, 118), kGreen);
    label->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(label->getDescendants()->count(), 0u);
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 0u);
}

TEST_F(LabelBMFontTest, FontsThatCannotBeLoadedAreRefused)
{
    EXPECT_EQ(CCLabelBMFont::create("A", "fonts/none.fnt"), nullptr);
    folders.writeResource("fonts/nopage.fnt", fixtures::fntDescription("gone.png", 32, kLetters));
    logged.clear();
    EXPECT_EQ(CCLabelBMFont::create("A", "fonts/nopage.fnt"), nullptr);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("fonts/nopage.fnt"), std::string::npos);
}

TEST_F(LabelBMFontTest, AnchorAndContentScaleFactor)
{
    CCLabelBMFont* label = CCLabelBMFont::create("AB", "fonts/letters.fnt");
    EXPECT_TRUE(label->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_TRUE(label->getAnchorPointInPoints().equals(CCPoint(22.5f, 16)));

    // Glyph geometry is in pixels of the page: half as many points at scale 2.
    director->setContentScaleFactorForTesting(2.0f);
    CCLabelBMFont* retina = CCLabelBMFont::create("AB", "fonts/letters.fnt");
    EXPECT_TRUE(retina->getContentSize().equals(CCSize(22.5f, 16)));
    EXPECT_TRUE(glyph(retina, 0)->getPosition().equals(CCPoint(4.5f, 9)));
    EXPECT_TRUE(glyph(retina, 0)->getContentSize().equals(CCSize(9, 12)));
}

} // namespace
