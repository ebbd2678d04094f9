/*
 * Tests the SAX parser wrapper through a Recorder delegate that turns each start, end and text
 * callback into one line of text. A helper also checks that every callback receives the parser
 * itself as its context. The cases cover event order with attributes, comments, entities and
 * CDATA; buffers bounded by length alone; malformed input yielding no events at all; and files
 * found through the search paths.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TempFolders.h"
#include "platform/CCFileUtils.h"
#include "platform/CCSAXParser.h"

namespace {

// Records every event as one line of text.
class Recorder : public cc::CCSAXDelegator {
public:
    // Attributes come as a null-terminated array alternating names and values, flattened to "a 1 b
    // 2". The trailing " |" keeps an empty attribute list visible.
    void startElement(void* ctx, const char* name, const char** attributes) override
    {
        contexts.push_back(ctx);
        std::string line = std::string("start ") + name;
        for (const char** a = attributes; *a; ++a)
            line += std::string(" ") + *a;
        events.push_back(line + " |");
    }
    void endElement(void* ctx, const char* name) override
    {
        contexts.push_back(ctx);
        events.push_back(std::string("end ") + name);
    }
    // The text is not terminated, so only length bounds it.
    void textHandler(void* ctx, const char* text, int length) override
    {
        contexts.push_back(ctx);
        events.push_back("text " + std::string(text, length) + " (" + std::to_string(length) + ")");
    }

    std::vector<std::string> events;
    std::vector<void*> contexts;
};

using Events = std::vector<std::string>;

bool parse(const std::string& xml, Recorder& recorder)
{
    cc::CCSAXParser parser;
    EXPECT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&recorder);
    bool ok = parser.parse(xml.data(), static_cast<unsigned int>(xml.size()));
    for (void* ctx : recorder.contexts)
        EXPECT_EQ(ctx, &parser);
    return ok;
}

TEST(SAXParser, EventsInDocumentOrder)
{
    Recorder r;
    ASSERT_TRUE(parse("<?xml version=\"1.0\"?>\n"
                      "<map a=\"1\" b=\"2\"><!-- note --><layer/><data>x &amp; y</data><![CDATA[<raw>]]></map>",
                      r));
    // The comment yields no event, "&amp;" decodes so the text is 5 bytes long, CDATA arrives
    // unparsed as text, and the empty-element tag <layer/> gives both a start and an end.
    EXPECT_EQ(r.events, (Events{"start map a 1 b 2 |", "start layer |", "end layer", "start data |",
                                "text x & y (5)", "end data", "text <raw> (5)", "end map"}));
}

TEST(SAXParser, WhitespaceIsKeptAndBufferNeedsNoTerminator)
{
    Recorder r;
    std::string xml = "<a> x  y </a>trailing-garbage-not-passed";
    cc::CCSAXParser parser;
    parser.setDelegator(&r);
    // 13 is the length of "<a> x  y </a>", so parsing stops before the trailing garbage. The
    // surrounding spaces are kept, giving text 6 bytes long.
    ASSERT_TRUE(parser.parse(xml.data(), 13));
    EXPECT_EQ(r.events, (Events{"start a |", "text  x  y  (6)", "end a"}));
}

TEST(SAXParser, MalformedInputIsReportedAndDeliversNothing)
{
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<n>";
    for (int i = 0; i < 5000; ++i)
        deep += "</n>";
    const std::string cases[] = {
        "",
        "<a><b></a>",
        "<a>",
        "<a x=\"1\" x=\"2\"/>",
        "not xml",
        deep,  // nesting is bounded: refused rather than walked recursively
    };
    // Even "<a><b></a>", which opens two elements before failing, must yield no events, so events
    // reach the delegate only once the whole document is accepted.
    for (const std::string& xml : cases) {
        Recorder r;
        EXPECT_FALSE(parse(xml, r)) << xml.substr(0, 40);
        EXPECT_TRUE(r.events.empty()) << xml.substr(0, 40);
    }
    cc::CCSAXParser noDelegator;
    // Without a delegator, parse fails even on well-formed input.
    EXPECT_FALSE(noDelegator.parse("<a/>", 4));
}

TEST(SAXParser, ParsesFilesFoundThroughTheSearchPaths)
{
    testsupport::TempFolders temp;
    temp.writeResource("maps/level.tmx", "<map version=\"1.0\"/>");
    temp.writeResource("empty.tmx", "");
    // The "maps" search path lets the bare name "level.tmx" resolve into that subfolder.
    cc::CCFileUtils::sharedFileUtils()->setSearchPaths({"maps"});

    Recorder r;
    cc::CCSAXParser parser;
    parser.setDelegator(&r);
    EXPECT_TRUE(parser.parse("level.tmx"));
    EXPECT_EQ(r.events, (Events{"start map version 1.0 |", "end map"}));

    r.events.clear();
    EXPECT_FALSE(parser.parse("missing.tmx"));
    // An empty file fails like a missing one. The purge below stands in for a fixture TearDown,
    // which this plain TEST lacks.
    EXPECT_FALSE(parser.parse("empty.tmx"));
    EXPECT_TRUE(r.events.empty());
    cc::CCFileUtils::purgeFileUtils();
}

} // namespace
