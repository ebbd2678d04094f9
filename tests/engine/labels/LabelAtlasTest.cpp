#include "LabelTestSupport.h"

#include "label_nodes/CCLabelAtlas.h"
#include "textures/CCTextureAtlas.h"

using cc::CCLabelAtlas;
using cc::CCRefPtr;
using namespace labeltest;

namespace {

// The digits atlas: 16 cells of 12 x 32 per row, two rows; cell k a solid colour of its own.
const unsigned kCellW = 12, kCellH = 32, kPerRow = 16;

Pixel cellColour(unsigned k) { return Pixel{uint8_t(10 + k * 7), uint8_t(250 - k * 5), uint8_t(k % 2 ? 200 : 40), 255}; }

class LabelAtlasTest : public LabelTest {
protected:
    void SetUp() override
    {
        LabelTest::SetUp();
        atlasTexture = makeTexture(kCellW * kPerRow, kCellH * 2, [](unsigned x, unsigned y) {
            return cellColour(y / kCellH * kPerRow + x / kCellW);
        });
        ASSERT_TRUE(atlasTexture);
    }

    CCRefPtr<CCLabelAtlas> makeLabel(const char* text, bool ignoreScale = false)
    {
        CCRefPtr<CCLabelAtlas> label = CCRefPtr<CCLabelAtlas>::adopt(new CCLabelAtlas());
        label->setIgnoreContentScaleFactor(ignoreScale);
        if (!label->initWithString(text, atlasTexture.get(), kCellW, kCellH, '.'))
            return nullptr;
        return label;
    }

    const cc::ccV3F_C4B_T2F_Quad& quad(CCLabelAtlas* label, unsigned i) { return label->getTextureAtlas()->quads()[i]; }

    CCRefPtr<cc::CCTexture2D> atlasTexture;
};

// "0" is two cells after "."; each character is one 12 x 32 quad sampling its cell.
TEST_F(LabelAtlasTest, DrawsEachCharacterFromItsCell)
{
    CCRefPtr<CCLabelAtlas> label = makeLabel("0.5");
    ASSERT_TRUE(label);
    EXPECT_STREQ(label->getString(), "0.5");
    EXPECT_TRUE(label->getContentSize().equals(cc::CCSize(36, 32)));
    EXPECT_EQ(label->getQuadsToDraw(), 3u);

    const unsigned codes[] = {2, 0, 7};
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const cc::ccV3F_C4B_T2F_Quad& q = quad(label.get(), i);
        EXPECT_FLOAT_EQ(q.bl.vertices.x, 12.0f * i);
        EXPECT_FLOAT_EQ(q.tr.vertices.x, 12.0f * (i + 1));
        EXPECT_FLOAT_EQ(q.tr.vertices.y, 32);
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, (2.0f * codes[i] * 12 + 1) / (2 * 192));
        EXPECT_FLOAT_EQ(q.tr.texCoords.u, q.tl.texCoords.u + 22.0f / 384);
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, 1.0f / 128);
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, 1.0f / 128 + 62.0f / 128);
    }

    label->setPosition(cc::CCPoint(100, 200));
    drawAlone(label.get());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(readPixel(100 + 12 * int(i) + 6, 216), cellColour(codes[i])) << i;
    EXPECT_EQ(readPixel(100 + 36 + 2, 216), kNone);
    EXPECT_EQ(readPixel(106, 200 + 34), kNone);
}

// A second row, and a character below the first code wrapping round to cell 242.
TEST_F(LabelAtlasTest, CodesWrapModulo256IntoRowsOfCells)
{
    CCRefPtr<CCLabelAtlas> label = makeLabel("?- ");
    ASSERT_TRUE(label);
    // '?' is cell 17: column 1 of row 1. '-' is one below '.': cell 255. ' ' is cell 242.
    EXPECT_FLOAT_EQ(quad(label.get(), 0).tl.texCoords.u, 25.0f / 384);
    EXPECT_FLOAT_EQ(quad(label.get(), 0).tl.texCoords.v, 65.0f / 128);
    EXPECT_FLOAT_EQ(quad(label.get(), 1).tl.texCoords.v, (2.0f * 15 * 32 + 1) / 128);
    EXPECT_FLOAT_EQ(quad(label.get(), 2).tl.texCoords.u, (2.0f * 2 * 12 + 1) / 384);
    drawAlone(label.get());
    EXPECT_EQ(readPixel(6, 16), cellColour(17));
}

// The atlas only grows: a shorter text afterwards draws fewer quads from the same storage.
TEST_F(LabelAtlasTest, LongerTextGrowsTheAtlasAndShorterDrawsFewerQuads)
{
    CCRefPtr<CCLabelAtlas> label = makeLabel("00");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 2u);
    label->setString("012345");
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 6u);
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 6u);
    label->setString("9");
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 6u);
    EXPECT_EQ(label->getQuadsToDraw(), 1u);
    EXPECT_TRUE(label->getContentSize().equals(cc::CCSize(12, 32)));
    drawAlone(label.get());
    EXPECT_EQ(readPixel(6, 16), cellColour(11));
    EXPECT_EQ(readPixel(18, 16), kNone);

    label->setString("");
    EXPECT_TRUE(label->getContentSize().equals(cc::CCSize(0, 32)));
    drawAlone(label.get());
    EXPECT_EQ(readPixel(6, 16), kNone);
}

// A null text, given at the start or later, is the empty text.
TEST_F(LabelAtlasTest, EmptyLabelDrawsNothing)
{
    for (const char* text : {"", static_cast<const char*>(nullptr)}) {
        CCRefPtr<CCLabelAtlas> label = makeLabel(text);
        ASSERT_TRUE(label);
        EXPECT_TRUE(label->getContentSize().equals(cc::CCSize(0, 32)));
        drawAlone(label.get());
        EXPECT_EQ(readPixel(6, 16), kNone);
        label->setString("1");
        label->setString(nullptr);
        EXPECT_TRUE(label->getContentSize().equals(cc::CCSize(0, 32)));
        drawAlone(label.get());
        EXPECT_EQ(readPixel(6, 16), kNone);
    }
}

// Cells are measured in pixels: twice the points at scale 2, unless told to ignore it.
TEST_F(LabelAtlasTest, ContentScaleFactorSizesTheCellsInTheTexture)
{
    director->setContentScaleFactorForTesting(2.0f);
    atlasTexture = makeTexture(384, 128, [](unsigned, unsigned) { return Pixel{1, 2, 3, 255}; });
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        CCRefPtr<CCLabelAtlas> label = makeLabel("0/", ignore);
        ASSERT_TRUE(label);
        const float cell = ignore ? 12 : 24;
        EXPECT_FLOAT_EQ(quad(label.get(), 1).tl.texCoords.u, (2.0f * 1 * cell + 1) / (2 * 384));
        EXPECT_FLOAT_EQ(quad(label.get(), 1).tr.texCoords.u - quad(label.get(), 1).tl.texCoords.u, (2 * cell - 2) / (2 * 384));
        EXPECT_FLOAT_EQ(quad(label.get(), 1).tr.vertices.x, 24);
        EXPECT_FLOAT_EQ(quad(label.get(), 1).tr.vertices.y, 32);
    }
}

// Cell numbers are taken modulo the cells per row; a texture narrower than a cell has none.
TEST_F(LabelAtlasTest, TextureNarrowerThanACellIsRefused)
{
    atlasTexture = makeTexture(8, 32, [](unsigned, unsigned) { return Pixel{1, 2, 3, 255}; });
    EXPECT_FALSE(makeLabel("0"));
}

} // namespace
