#include "LabelTestSupport.h"

#include <cmath>

#include "LogCapture.h"
#include "label_nodes/CCLabelTTF.h"

using cc::CCLabelTTF;
using cc::CCPoint;
using cc::CCRefPtr;
using cc::CCSize;
using cc::CCTexture2D;
using namespace labeltest;

namespace {

class LabelTTFTest : public LabelTest {
protected:
    // Draws the label with its lower-left corner at (x, y) and returns the ink found in
    // a margin of 20 pixels around its box.
    InkBox drawAt(CCLabelTTF* label, int x, int y)
    {
        label->setAnchorPoint(CCPoint(0, 0));
        label->setPosition(CCPoint(float(x), float(y)));
        drawAlone(label);
        const CCSize size = label->getContentSize();
        return inkBox(x - 20, y - 20, int(size.width) + 40, int(size.height) + 40);
    }

    static bool inside(const InkBox& ink, int x, int y, const CCSize& box)
    {
        return ink.x >= x && ink.y >= y && ink.right() <= x + int(box.width) && ink.top() <= y + int(box.height);
    }
};

// An empty label renders nothing and keeps the sprite's stand-in texture; settings
// changed meanwhile are used by the first text, and an empty text clears it again.
TEST_F(LabelTTFTest, EmptyTextRendersNothingUntilATextIsSet)
{
    CCLabelTTF* label = CCLabelTTF::create("", "Helvetica", 12);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(0, 0)));
    CCTexture2D* standIn = label->getTexture();
    EXPECT_FLOAT_EQ(standIn->getContentSizeInPixels().width, 2);

    label->setFontSize(30);
    EXPECT_FLOAT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getTexture(), standIn);

    label->setString("Hg");
    EXPECT_STREQ(label->getString(), "Hg");
    EXPECT_NE(label->getTexture(), standIn);
    EXPECT_TRUE(label->getContentSize().equals(CCLabelTTF::create("Hg", "Helvetica", 30)->getContentSize()));
    EXPECT_GT(label->getContentSize().height, CCLabelTTF::create("Hg", "Helvetica", 12)->getContentSize().height * 2);
    EXPECT_FALSE(drawAt(label, 100, 100).empty());

    label->setString("");
    EXPECT_TRUE(label->getContentSize().equals(CCSize(0, 0)));
    EXPECT_TRUE(drawAt(label, 100, 100).empty());

    // A null text is the empty text.
    label->setString("Hg");
    label->setString(nullptr);
    EXPECT_STREQ(label->getString(), "");
    EXPECT_TRUE(drawAt(label, 100, 100).empty());
}

// Only a changed text or setting renders a new texture.
TEST_F(LabelTTFTest, UnchangedValuesDoNotRenderAgain)
{
    CCLabelTTF* label = CCLabelTTF::create("Score", "Helvetica", 20, CCSize(100, 40), cc::kCCTextAlignmentLeft);
    ASSERT_NE(label, nullptr);
    CCRefPtr<CCTexture2D> first(label->getTexture());
    label->setString("Score");
    label->setFontName("Helvetica");
    label->setFontSize(20);
    label->setDimensions(CCSize(100, 40));
    label->setHorizontalAlignment(cc::kCCTextAlignmentLeft);
    label->setVerticalAlignment(cc::kCCVerticalTextAlignmentTop);
    EXPECT_EQ(label->getTexture(), first.get());

    label->setDimensions(CCSize(100, 41));
    CCRefPtr<CCTexture2D> second(label->getTexture());
    EXPECT_NE(second.get(), first.get());
    label->setVerticalAlignment(cc::kCCVerticalTextAlignmentBottom);
    EXPECT_NE(label->getTexture(), second.get());
}

// Text is rendered at device pixels: at scale 2 a 12-point font renders 24-pixel glyphs,
// and the label measures half its image in points.
TEST_F(LabelTTFTest, ContentScaleFactorRendersAtDevicePixels)
{
    const CCSize pixels24 = CCLabelTTF::create("Gold 42", "Helvetica", 24)->getTexture()->getContentSizeInPixels();
    director->setContentScaleFactorForTesting(2.0f);
    CCLabelTTF* label = CCLabelTTF::create("Gold 42", "Helvetica", 12);
    EXPECT_EQ(label->_prepareTextDefinition(true).m_fontSize, 24);
    EXPECT_EQ(label->_prepareTextDefinition(false).m_fontSize, 12);
    EXPECT_TRUE(label->getTexture()->getContentSizeInPixels().equals(pixels24));
    EXPECT_TRUE(label->getContentSize().equals(CCSize(pixels24.width / 2, pixels24.height / 2)));
}

// A box wider than the text: the box sets the width, long text wraps inside it, and the
// alignment places the ink.
TEST_F(LabelTTFTest, DimensionsWrapAndAlignTheText)
{
    const float oneLine = CCLabelTTF::create("Attack", "Helvetica", 16)->getContentSize().height;
    CCLabelTTF* wrapped = CCLabelTTF::create("Attack the gate before the enemy heroes arrive at dawn", "Helvetica", 16,
                                             CCSize(200, 0), cc::kCCTextAlignmentLeft);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().width, 200);
    EXPECT_GT(wrapped->getContentSize().height, oneLine * 1.5f);
    InkBox ink = drawAt(wrapped, 100, 100);
    EXPECT_TRUE(inside(ink, 100, 100, wrapped->getContentSize()));

    const CCSize box(300, 40);
    CCLabelTTF* right = CCLabelTTF::create("Hi", "Helvetica", 16, box, cc::kCCTextAlignmentRight);
    EXPECT_TRUE(right->getContentSize().equals(box));
    ink = drawAt(right, 100, 300);
    ASSERT_FALSE(ink.empty());
    EXPECT_TRUE(inside(ink, 100, 300, box));
    EXPECT_GT(ink.x, 100 + 250);
    EXPECT_GT(ink.y, 300 + 10);  // top-aligned in a 40-point box

    right->setHorizontalAlignment(cc::kCCTextAlignmentLeft);
    right->setVerticalAlignment(cc::kCCVerticalTextAlignmentBottom);
    ink = drawAt(right, 100, 300);
    EXPECT_LT(ink.right(), 100 + 50);
    EXPECT_LT(ink.y, 300 + 10);
}

// Simplified Chinese comes from a fallback font and stays inside the label's box.
TEST_F(LabelTTFTest, ChineseTextRendersInsideItsBox)
{
    const CCSize box(220, 60);
    CCLabelTTF* label = CCLabelTTF::create("\xE5\xBC\x80\xE5\xA7\x8B\xE6\x88\x98\xE6\x96\x97", "Helvetica", 28, box,
                                           cc::kCCTextAlignmentCenter, cc::kCCVerticalTextAlignmentCenter);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getContentSize().equals(box));
    const InkBox ink = drawAt(label, 50, 400);
    ASSERT_FALSE(ink.empty());
    EXPECT_TRUE(inside(ink, 50, 400, box));
    EXPECT_GT(ink.width, 4 * 20);  // four glyphs of a 28-point font
    EXPECT_NEAR(ink.x + ink.width / 2.0, 50 + 110, 8);
    EXPECT_NEAR(ink.y + ink.height / 2.0, 400 + 30, 8);
}

// The text is white: the sprite's colour is what the player sees.
TEST_F(LabelTTFTest, SpriteColourTintsTheText)
{
    CCLabelTTF* label = CCLabelTTF::create("MMM", "Helvetica", 40);
    label->setColor(cc::ccColor3B{255, 0, 0});
    const InkBox ink = drawAt(label, 100, 100);
    ASSERT_FALSE(ink.empty());
    bool sawRed = false;
    for (int y = ink.y; y < ink.top(); ++y)
        for (int x = ink.x; x < ink.right(); ++x) {
            const Pixel p = readPixel(x, y);
            ASSERT_EQ(p.g, 0);
            ASSERT_EQ(p.b, 0);
            sawRed = sawRed || p.r > 200;
        }
    EXPECT_TRUE(sawRed);
}

// A box no texture can hold: the label reports it, shows nothing and stays usable.
TEST_F(LabelTTFTest, TextThatCannotBeRenderedIsReported)
{
    CCLabelTTF* label = CCLabelTTF::create("Hi", "Helvetica", 16);
    label->setDimensions(CCSize(100000, 20));
    EXPECT_FALSE(label->updateTexture());
    EXPECT_TRUE(label->getContentSize().equals(CCSize(0, 0)));
    EXPECT_TRUE(drawAt(label, 100, 100).empty());
    label->setDimensions(CCSize(0, 0));
    EXPECT_TRUE(label->updateTexture());
    EXPECT_FALSE(drawAt(label, 100, 100).empty());
}

// Boxes and sizes past what an int holds (a layout file may give any float) are taken as
// the nearest int, never converted out of range; the label stays usable.
TEST_F(LabelTTFTest, BoxesAndSizesPastAnIntAreHeldAtItsEnds)
{
    CCLabelTTF* label = CCLabelTTF::create("Hi", "Helvetica", 16);
    for (const CCSize& box : {CCSize(1e30f, 20), CCSize(20, -1e30f), CCSize(std::nanf(""), 20)}) {
        label->setDimensions(box);
        label->updateTexture();
    }
    label->setDimensions(CCSize(0, 0));
    label->setFontSize(1e30f);
    label->updateTexture();
    label->setFontSize(16);
    EXPECT_TRUE(label->updateTexture());
    EXPECT_FALSE(drawAt(label, 100, 100).empty());
}

// A box a layout gives that the GL could hold but text never needs (16,000 square) is
// refused with a line before any pixels are made; the label keeps working.
TEST_F(LabelTTFTest, HugeBoxIsRefusedBeforeItsPixelsAreMade)
{
    CCLabelTTF* label = CCLabelTTF::create("Hi", "Helvetica", 16);
    testsupport::LogCapture log;
    label->setDimensions(CCSize(16000, 16000));
    EXPECT_FALSE(label->updateTexture());
    EXPECT_NE(log.text.find("larger than text is drawn in"), std::string::npos) << log.text;
    label->setDimensions(CCSize(0, 0));
    EXPECT_TRUE(label->updateTexture());
    EXPECT_FALSE(drawAt(label, 100, 100).empty());
}

} // namespace
