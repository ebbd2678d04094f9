/*
 * Tests parsing of BMFont text descriptions into CCBMFontConfiguration. FNTConfigLoadFile reads a
 * resource file and caches the result under the name it was given. createWithString parses text
 * directly, using the given file name to resolve page paths and in log messages. The fixture
 * collects log lines into a vector so tests can count them. Teardown removes the configuration
 * cache before popping the autorelease pool, so no configuration made in a test outlives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Log.h"
#include "TempFolders.h"
#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "platform/CCFileUtils.h"

using cc::CCBMFontConfiguration;
using cc::FNTConfigLoadFile;

namespace {

// One page, two glyphs (the second with a fractional x) and one kerning pair; the blank line must
// not stop parsing before the kerning lines.
const char* const kFont =
    "info face=\"Sample\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=1,2,3,4 spacing=1,1\n"
    "common lineHeight=37 base=29 scaleW=256 scaleH=256 pages=1 packed=0\n"
    "page id=0 file=\"font.png\"\n"
    "chars count=2\n"
    "char id=65 x=10 y=20 width=15 height=18 xoffset=-1 yoffset=4 xadvance=14 page=0 chnl=0\n"
    "char id=66 x=30.5 y=20 width=12 height=18 xoffset=0 yoffset=4 xadvance=13 page=0 chnl=0\n"
    "\n"
    "kernings count=1\n"
    "kerning first=86 second=65 amount=-2\n";

// Turns each line feed into carriage return plus line feed, so "a\nb" becomes "a\r\nb".
std::string withCarriageReturns(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

class BMFontConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts each test from fresh file utilities, so no lookup cached by an earlier test is
        // reused.
        cc::CCFileUtils::purgeFileUtils();
        // Refusal tests expect exactly one captured line, naming the refused file.
        host::Log::setSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it is cleared before the fixture goes away.
        host::Log::setSink(nullptr);
        cc::FNTConfigRemoveCache();
        // Popping the pool releases the configurations that tests autoreleased.
        cc::CCPoolManager::sharedPoolManager()->pop();
        cc::CCFileUtils::purgeFileUtils();
    }

    testsupport::TempFolders folders;
    std::vector<std::string> logged;
};

// Every kind of line, with line feeds and with carriage return + line feed.
TEST_F(BMFontConfigurationTest, ReadsEveryKindOfLine)
{
    // The same assertions run on both line-ending styles of one text.
    for (const std::string& text : {std::string(kFont), withCarriageReturns(kFont)}) {
        SCOPED_TRACE(text.find('\r') == std::string::npos ? "LF" : "CRLF");
        // Both caches are emptied on each pass because both passes write the same name; otherwise
        // the second load would return the first pass's configuration.
        cc::FNTConfigRemoveCache();
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        folders.writeResource("fonts/big.fnt", text);
        CCBMFontConfiguration* font = FNTConfigLoadFile("fonts/big.fnt");
        ASSERT_NE(font, nullptr);

        // padding=1,2,3,4 is read as top, right, bottom, left.
        EXPECT_EQ(font->getPadding().top, 1);
        EXPECT_EQ(font->getPadding().right, 2);
        EXPECT_EQ(font->getPadding().bottom, 3);
        EXPECT_EQ(font->getPadding().left, 4);
        EXPECT_EQ(font->getCommonHeight(), 37);
        // The page file is resolved against the description's folder, "fonts/".
        EXPECT_EQ(font->getAtlasName(), "fonts/font.png");

        const cc::ccBMFontDef* a = font->fontDefForCharacter(65);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->charID, 65u);
        EXPECT_TRUE(a->rect.equals(cc::CCRect(10, 20, 15, 18)));
        EXPECT_EQ(a->xOffset, -1);
        EXPECT_EQ(a->yOffset, 4);
        EXPECT_EQ(a->xAdvance, 14);
        EXPECT_FLOAT_EQ(font->fontDefForCharacter(66)->rect.origin.x, 30.5f);
        EXPECT_EQ(font->fontDefForCharacter(67), nullptr);
        EXPECT_EQ(*font->getCharacterSet(), (std::set<unsigned int>{65, 66}));

        int amount = 0;
        // The key puts first in the high 16 bits: 86 * 65536 + 65 = 5636161. The reversed pair
        // (65, 86) is looked up below and not found, so pairs are ordered.
        ASSERT_TRUE(font->kerningAmountForKey(86 * 65536 + 65, &amount));
        EXPECT_EQ(amount, -2);
        EXPECT_EQ(font->kerningCount(), 1u);
        EXPECT_FALSE(font->kerningAmountForKey(CCBMFontConfiguration::kerningKey(65, 86), &amount));
    }
    // Neither pass may log.
    EXPECT_TRUE(logged.empty());
}

TEST_F(BMFontConfigurationTest, LinesWithMissingKeysAndRepeatedGlyphs)
{
    // The name "sub/x.fnt" puts page files under "sub/".
    const CCBMFontConfiguration* font = CCBMFontConfiguration::createWithString(
        "common lineHeight=20\n"
        "char x=1 y=1 width=1 height=1\n"                       // no id: ignored
        "char id=70 x=1 y=2 width=3 height=4\n"                 // no offsets or advance: 0
        "char id=71 x=0 y=0 width=1 height=1 xadvance=5\n"
        "char id=71 x=0 y=0 width=2 height=2 xadvance=9\n"      // replaces the first
        "kerning first=1 second=2\n"                            // no amount: ignored
        "kerning first=-1 second=-2 amount=3\n"
        "page id=0 file=\"a.png\"\n"
        "page id=1 file=\"b.png\"\n",                          // the last page counts
        "sub/x.fnt");
    ASSERT_NE(font, nullptr);
    // Two glyphs: the char line without an id is dropped, and id 71 counts once.
    EXPECT_EQ(font->glyphCount(), 2u);
    EXPECT_EQ(font->fontDefForCharacter(70)->xAdvance, 0);
    EXPECT_EQ(font->fontDefForCharacter(71)->xAdvance, 9);
    EXPECT_FLOAT_EQ(font->fontDefForCharacter(71)->rect.size.width, 2);
    EXPECT_EQ(font->kerningCount(), 1u);
    int amount = 0;
    // first=-1 and second=-2 keep their low 16 bits, 0xFFFF and 0xFFFE, giving the key 0xFFFF *
    // 65536 + 0xFFFE = 0xFFFFFFFE.
    EXPECT_TRUE(font->kerningAmountForKey(0xFFFFFFFEu, &amount));
    EXPECT_EQ(amount, 3);
    EXPECT_EQ(font->getAtlasName(), "sub/b.png");
}

TEST_F(BMFontConfigurationTest, CacheKeepsOneConfigurationPerNameUntilRemoved)
{
    // A failed load caches nothing, so the same name can load once the file exists.
    EXPECT_EQ(FNTConfigLoadFile("later.fnt"), nullptr);  // unreadable: nothing cached

    folders.writeResource("later.fnt", "common lineHeight=10\npage id=0 file=\"p.png\"\n");
    // Makes the file utilities look the name up again now that the file has been written.
    cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    CCBMFontConfiguration* first = FNTConfigLoadFile("later.fnt");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FNTConfigLoadFile("later.fnt"), first);
    EXPECT_EQ(first->retainCount(), 2u);  // the cache and the pool

    // The name is the key as given: another spelling of the same file parses again.
    const std::string full = cc::CCFileUtils::sharedFileUtils()->fullPathForFilename("later.fnt");
    // The full path is a different cache key, so it yields a new configuration.
    EXPECT_NE(FNTConfigLoadFile(full.c_str()), first);

    // After the cache is emptied the file is read again.
    folders.writeResource("later.fnt", "common lineHeight=11\npage id=0 file=\"p.png\"\n");
    // The extra retain keeps the first configuration alive after the cache lets go of it; the
    // release at the end balances it.
    first->retain();
    cc::FNTConfigRemoveCache();
    EXPECT_EQ(first->retainCount(), 2u);  // ours and the pool's
    // The emptied cache forces a fresh parse of the rewritten file.
    EXPECT_EQ(FNTConfigLoadFile("later.fnt")->getCommonHeight(), 11);
    EXPECT_EQ(first->getCommonHeight(), 10);
    first->release();
}

// Descriptions that could escape the resource folders, or carry numbers that no page
// can hold, are refused whole, each with one log line naming the file.
TEST_F(BMFontConfigurationTest, RefusesHostileDescriptions)
{
    // Numeric cases put a valid page line first, so only the glyph, line-height or kerning value
    // can be at fault.
    const std::string page = "page id=0 file=\"p.png\"\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"above the root", "page id=0 file=\"../../secret.png\"\n"},
        {"nested parent", "page id=0 file=\"a/../../../secret.png\"\n"},
        {"absolute", "page id=0 file=\"/etc/passwd\"\n"},
        {"unquoted", "page id=0 file=p.png\n"},
        {"empty name", "page id=0 file=\"\"\n"},
        {"negative x", page + "char id=65 x=-1 y=0 width=4 height=4\n"},
        {"negative width", page + "char id=65 x=0 y=0 width=-4 height=4\n"},
        {"infinite height", page + "char id=65 x=0 y=0 width=4 height=inf\n"},
        {"float overflow", page + "char id=65 x=0 y=0 width=1e40 height=4\n"},
        {"huge page", page + "char id=65 x=16380 y=0 width=8 height=4\n"},
        {"outside declared page", "common lineHeight=8 scaleW=64 scaleH=32\n" + page +
                                      "char id=65 x=60 y=0 width=8 height=4\n"},
        {"page declared after glyph", page + "char id=65 x=0 y=30 width=8 height=4\n" +
                                          "common lineHeight=8 scaleW=64 scaleH=32\n"},
        {"advance beyond 16 bits", page + "char id=65 x=0 y=0 width=4 height=4 xadvance=40000\n"},
        {"offset beyond 16 bits", page + "char id=65 x=0 y=0 width=4 height=4 yoffset=-40000\n"},
        {"id beyond 32 bits", page + "char id=4294967296 x=0 y=0 width=4 height=4\n"},
        {"negative line height", "common lineHeight=-5\n" + page},
        {"absurd line height", "common lineHeight=99999\n" + page},
        {"kerning overflow", page + "kerning first=1 second=2 amount=99999999999\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so the single-line check counts only this case's log.
        logged.clear();
        // A refused description yields null rather than a partial configuration.
        EXPECT_EQ(CCBMFontConfiguration::createWithString(c.text, "fonts/evil.fnt"), nullptr);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("fonts/evil.fnt"), std::string::npos) << logged[0];
    }
    // A page beside the font's folder stays inside the root.
    CCBMFontConfiguration* beside = CCBMFontConfiguration::createWithString("page id=0 file=\"../art/p.png\"\n", "fonts/ok.fnt");
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(beside->getAtlasName(), "art/p.png");
}

TEST_F(BMFontConfigurationTest, GlyphAndKerningCountsAreCapped)
{
    // Builds n glyphs with distinct ids 0 to n-1.
    auto glyphs = [](unsigned int n) {
        std::string text = "page id=0 file=\"p.png\"\n";
        for (unsigned int i = 0; i < n; ++i)
            text += "char id=" + std::to_string(i) + " x=0 y=0 width=1 height=1 xadvance=1\n";
        return text;
    };
    // Index i becomes first=i>>8 and second=i&0xFF, so every pair is distinct; for example, i=513
    // gives first 2, second 1.
    auto pairs = [](unsigned int n) {
        std::string text = "page id=0 file=\"p.png\"\n";
        for (unsigned int i = 0; i < n; ++i)
            text += "kerning first=" + std::to_string(i >> 8) + " second=" + std::to_string(i & 0xFF) + " amount=1\n";
        return text;
    };
    const unsigned int maxGlyphs = CCBMFontConfiguration::kMaxGlyphs;
    const unsigned int maxPairs = CCBMFontConfiguration::kMaxKerningPairs;
    const CCBMFontConfiguration* full = CCBMFontConfiguration::createWithString(glyphs(maxGlyphs), "many.fnt");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->glyphCount(), maxGlyphs);
    // One glyph past the cap refuses the whole description.
    EXPECT_EQ(CCBMFontConfiguration::createWithString(glyphs(maxGlyphs + 1), "many.fnt"), nullptr);
    ASSERT_NE(CCBMFontConfiguration::createWithString(pairs(maxPairs), "many.fnt"), nullptr);
    EXPECT_EQ(CCBMFontConfiguration::createWithString(pairs(maxPairs + 1), "many.fnt"), nullptr);
    // Only the two descriptions over a cap log; those exactly at the caps parse silently.
    EXPECT_EQ(logged.size(), 2u);
}

} // namespace
