// Damaged and hostile layouts: each gives no tree and one line saying why, never a crash
// or a tree half built.
#include "CcbTestSupport.h"
#include "WavFixtures.h"
#include "support/ccLog.h"

namespace ccbtest {
namespace {

using HostileTest = CcbTest;

// A layout that uses every record: sequences with both channels, animated properties of
// each kind of value, properties of many types, members, callbacks and children.
lw::Document richLayout()
{
    // "intro" (2 s) chains to "idle" through id 1 and carries callbacks for both targets and one
    // sound keyframe, so the sequence records use every channel.
    lw::Document doc;
    lw::Sequence intro;
    intro.duration = 2;
    intro.name = "intro";
    intro.chainedId = 1;
    intro.callbacks = {{0.5f, "onCue", lw::kDocumentRoot}, {1.25f, "onCue", lw::kOwner}};
    intro.sounds = {{1, "sfx/click.wav", 1, 0, 0.5f}};
    lw::Sequence idle;
    idle.duration = 0.5f;
    idle.name = "idle";
    idle.id = 1;
    doc.sequences = {intro, idle};
    doc.autoPlaySequenceId = 0;

    // The sprite is a document-root member. It animates each kind of value across both sequences,
    // including easings that take an extra parameter.
    lw::Node sprite = tagged("CCSprite", 2);
    sprite.member(lw::kDocumentRoot, "hero")
        .with(lw::position("position", 10, 20, 1))
        .with(lw::spriteFrame("displayFrame", "ui/sheet.plist", "red.png"))
        .with(lw::byteValue("opacity", 200))
        .with(lw::color3("color", 1, 2, 3))
        .with(lw::flip("flip", true, false))
        .animate(0, {"position", lw::kPosition, {lw::pairAt(0, 1, 2), lw::pairAt(1, 3, 4, lw::kElasticOut, 0.3f)}})
        .animate(0, {"opacity", lw::kByte, {lw::intAt(0, 10), lw::intAt(2, 250, lw::kBounceIn)}})
        .animate(0, {"color", lw::kColor3, {lw::colorAt(0, 1, 2, 3), lw::colorAt(1, 4, 5, 6, lw::kInstant)}})
        .animate(1, {"displayFrame", lw::kSpriteFrame,
                     {lw::frameAt(0, "ui/sheet.plist", "red.png"), lw::frameAt(0.5f, "ui/sheet.plist", "blue.png")}})
        .animate(1, {"visible", lw::kCheck, {lw::intAt(0, 1), lw::intAt(0.25f, 0)}})
        .animate(1, {"rotation", lw::kDegrees, {lw::floatAt(0, 350), lw::floatAt(0.5f, 10, lw::kEaseInOut, 2)}});
    // The menu item adds a block callback, and the gradient adds a point and a blend function, so
    // those property types appear in the file as well.
    doc.root = tagged("Probe", 1);
    doc.root.with(lw::size("contentSize", 100, 50, 1))
        .with(lw::scaleLock("scale", 1, 1, 1))
        .with(lw::floatValue("speed", 2.5f))
        .withExtra(lw::string("mood", "calm"))
        .withChild(sprite)
        .withChild(lw::Node("CCMenu").withChild(
            tagged("CCMenuItemImage", 3)
                .with(lw::block("block", "onTap", lw::kDocumentRoot))
                .with(lw::spriteFrame("normalSpriteFrame", "ui/sheet.plist", "green.png"))))
        .withChild(tagged("CCLayerGradient", 4)
                       .with(lw::color3("startColor", 9, 9, 9))
                       .with(lw::point("vector", 0, 1))
                       .with(lw::blendFunc("blendFunc", 1, 0x303)));
    return doc;
}

TEST_F(HostileTest, EveryTruncationFailsWithOneLineAndNoTree)
{
    writeSheet();
    // The sound file exists so the whole layout reads without any line. A missing sound would log
    // a line of its own and spoil the one-line count below.
    folders.writeResource("sfx/click.wav", fixtures::wavBytes(fixtures::WavHeader(), std::string(64, '\0')));
    const std::string file = lw::write(richLayout());
    ASSERT_NE(read(file), nullptr);
    ASSERT_TRUE(lines.empty()) << lines[0];

    // Every prefix, from zero bytes up to one byte short of the whole file, must fail with exactly
    // one line. rfind at position 0 checks that the line starts with the prefix.
    for (size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        lines.clear();
        EXPECT_EQ(read(file.substr(0, length)), nullptr);
        // Shorter than the magic (an empty file too) is refused like any damaged layout.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("Engine: layout data: ", 0), 0u) << lines[0];
    }
}

TEST_F(HostileTest, FlippedBitsNeverCrash)
{
    writeSheet();
    const std::string file = lw::write(richLayout());
    // Each byte is damaged four ways: its lowest bit, a middle bit, its highest bit, then all
    // eight. Any tree that still reads is staged and run for 0.4 s, so its timelines play over the
    // damaged values.
    for (size_t at = 0; at < file.size(); ++at) {
        for (unsigned char mask : {0x01, 0x10, 0x80, 0xFF}) {
            std::string damaged = file;
            damaged[at] = char(damaged[at] ^ mask);
            if (CCNode* root = read(damaged)) {
                stage(root);
                tick(0.4f);
                // Removing with cleanup stops the tree's actions and schedules before the next
                // read.
                root->removeFromParentAndCleanup(true);
            }
        }
        // Popping releases what this offset's reads autoreleased, so objects do not pile up across
        // the whole file.
        CCPoolManager::sharedPoolManager()->pop();
    }
}

// A plain root with the given child records appended by hand.
std::string withRawChild(const std::string& cacheExtra, const std::string& childRecord)
{
    // The cache holds "CCNode" and cacheExtra, so a child record can name string 1. The root's own
    // fields are fixed; only childRecord varies.
    lw::ByteWriter w;
    w.append("ibcc");
    w.putUnsigned(5);
    w.putBool(false);
    w.putUnsigned(2);
    w.putString("CCNode");
    w.putString(cacheExtra);
    w.putUnsigned(0);
    w.putSigned(-1);
    for (int i = 0; i < 5; ++i)
        w.putUnsigned(0);  // class 0, no member, nothing animated, no properties of either kind
    w.putUnsigned(1);      // one child
    // The child record goes in raw and may be empty, cut short or malformed.
    w.append(childRecord);
    return w.bytes();
}

TEST_F(HostileTest, DamagedRecordsFailWithTheirReason)
{
    // Each writer builds one broken child record. Fields follow handMade's node order: class,
    // member, animated count, the two property counts, then property type, name index and a zero
    // byte.
    lw::ByteWriter badIndex, wideInteger, badType, hugeCount, longString;
    badIndex.putUnsigned(7);  // class name: string 7 of 2
    wideInteger.append(std::string("\x00\x00\x00\x00\x02", 5));  // 33 zero bits before the one
    for (lw::ByteWriter* w : {&badType, &hugeCount}) {
        w->putUnsigned(0);
        w->putUnsigned(0);
        w->putUnsigned(0);
    }
    badType.putUnsigned(1);
    badType.putUnsigned(0);
    badType.putUnsigned(28);  // one past FloatXY
    badType.putUnsigned(1);
    badType.putByte(0);
    hugeCount.putUnsigned(0);
    hugeCount.putUnsigned(0);
    hugeCount.putUnsigned(1000000);  // children

    // With the cache strings "CCNode" and "x", byte 16 is the low byte of the two-byte length of
    // "x". 0x7F claims 127 bytes where only a few remain.
    std::string truncatedCache = withRawChild("x", "");
    truncatedCache[16] = char(0x7F);  // the second string's length

    // Tags 65 down to 1 wrap into a chain of 65 nested nodes, one level more than the 64 allowed.
    lw::Node deep = tagged("CCNode", 65);
    for (int depth = 64; depth > 0; --depth)
        deep = tagged("CCNode", depth).withChild(deep);

    const std::pair<std::string, std::string> cases[] = {
        {withRawChild("x", badIndex.bytes()), "string 7 is beyond the 2 strings of the cache"},
        {withRawChild("x", wideInteger.bytes()), "an Integer longer than 32 bits"},
        {withRawChild("rotation", badType.bytes()), "Unexpected property type: '28'!"},
        {withRawChild("x", hugeCount.bytes()), "a count of 1000000 exceeds the 0 bytes left"},
        {truncatedCache, "the file ends inside a string"},
        {lw::write(document(deep)), "nodes nest deeper than 64"},
        {lw::write(document(lw::Node("CCNode").withChild(lw::Node("CCMystery")))),
         "no corresponding node loader for CCMystery"},
        {lw::write(document(lw::Node("CCNode").withChild(lw::Node("CCMenuItem")))),
         "no corresponding node loader for CCMenuItem"},
        {lw::write(document(lw::Node("CCBFile").with(lw::ccbFile("ccbFile", "parts/x")))), "cannot be the root"},
        {lw::write(document(lw::Node("CCNode").withChild(lw::Node("CCBFile")))),
         "a CCBFile placeholder names no layout"},
    };
    // parts/x.ccbi exists so the placeholder root is refused for being the root, not for a missing
    // file.
    writeLayout("parts/x.ccbi", document(lw::Node("CCNode")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        lines.clear();
        // Each damaged input must yield no tree and exactly one line containing its reason.
        EXPECT_EQ(read(c.first), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.second), std::string::npos) << lines[0];
    }
}

TEST_F(HostileTest, NamesThatWouldLeaveTheResourcesFailTheRead)
{
    writeSheet();
    lw::Sequence sounds;
    sounds.duration = 1;
    sounds.sounds = {{0, "/tmp/evil.wav"}};
    lw::Document withSound = document(lw::Node("CCNode"));
    withSound.sequences = {sounds};

    // Each name either climbs out with "..", starts at "/", or climbs above its folder as in
    // "ui/../../x.png". The placeholder's ".ccb" name is quoted with ".ccbi" in the line.
    const lw::Node upward = lw::Node("CCNode").withChild(lw::Node("CCBFile").with(lw::ccbFile("ccbFile", "../up.ccb")));
    const std::pair<std::string, std::string> cases[] = {
        {lw::write(document(lw::Node("CCSprite").with(lw::spriteFrame("displayFrame", "", "../secret.png")))),
         "../secret.png"},
        {lw::write(document(lw::Node("CCSprite").with(lw::spriteFrame("displayFrame", "/etc/sheet.plist", "a.png")))),
         "/etc/sheet.plist"},
        {lw::write(document(lw::Node("CCParticleSystemQuad").with(lw::texture("texture", "ui/../../x.png")))),
         "ui/../../x.png"},
        {lw::write(document(lw::Node("CCLabelBMFont").with(lw::fntFile("fntFile", "../font.fnt")))), "../font.fnt"},
        {lw::write(document(lw::Node("CCLabelTTF").with(lw::fontTTF("fontName", "/usr/share/fonts/x.ttf")))),
         "/usr/share/fonts/x.ttf"},
        {lw::write(document(upward)), "../up.ccbi"},
        {lw::write(withSound), "/tmp/evil.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        lines.clear();
        // A name that leaves the resources refuses the whole read, whether it comes from a sprite
        // frame, texture, font, embedded layout or sequence sound. The single line quotes the
        // name.
        EXPECT_EQ(read(c.first), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("the layout names the file '" + c.second + "', which would leave the resources"),
                  std::string::npos)
            << lines[0];
    }
}

TEST_F(HostileTest, EmbeddingCyclesAndChainsTooDeepAreRefused)
{
    auto embedding = [](const std::string& file) {
        return document(lw::Node("CCNode").withChild(lw::Node("CCBFile").with(lw::ccbFile("ccbFile", file))));
    };
    // One layout embeds itself and two embed each other, forming the cycles. chain/1 through
    // chain/9 each embed the next, and chain/10 embeds nothing.
    writeLayout("loops/self.ccbi", embedding("loops/self"));
    writeLayout("loops/a.ccbi", embedding("loops/b"));
    writeLayout("loops/b.ccbi", embedding("loops/a"));
    for (int i = 1; i < 10; ++i)
        writeLayout("chain/" + std::to_string(i) + ".ccbi", embedding("chain/" + std::to_string(i + 1)));
    writeLayout("chain/10.ccbi", document(lw::Node("CCNode")));

    const std::pair<const char*, std::string> cases[] = {
        {"loops/self", "Engine: loops/self.ccbi: the embedded layout loops/self.ccbi embeds itself"},
        {"loops/a", "Engine: loops/a.ccbi: in loops/b.ccbi: the embedded layout loops/a.ccbi embeds itself"},
        {"chain/1", "layouts embed one another deeper than 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        lines.clear();
        // readFile takes names without ".ccbi", as placeholders do. The loops/a line nests "in
        // loops/b.ccbi:" to show the path into the cycle. chain/1 has nine layouts below it, one
        // more than the limit.
        EXPECT_EQ(readFile(c.first), nullptr);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.second), std::string::npos) << lines[0];
    }
    // Eight layouts embedded below the outermost one are allowed.
    lines.clear();
    // chain/2 has chain/3 through chain/10 below it, exactly eight.
    EXPECT_NE(readFile("chain/2"), nullptr);
    EXPECT_TRUE(lines.empty());
}

// One read may make only so much, across every layout it embeds: a small set of files
// asking for millions of nodes, keyframes or particles is refused with one line, quickly.
TEST_F(HostileTest, OneReadHasABudget)
{
    // Fan-out: each level embeds the next forty times; four levels ask for 2.6 million nodes.
    lw::Node leaf("CCNode");
    // The leaf level holds one plain node. Each level above holds forty placeholders naming the
    // next, so counts multiply by forty per level.
    writeLayout("fan/4.ccbi", document(leaf));
    for (int level = 3; level >= 0; --level) {
        lw::Node root("CCNode");
        for (int i = 0; i < 40; ++i)
            root.withChild(lw::Node("CCBFile").with(lw::ccbFile("ccbFile", "fan/" + std::to_string(level + 1))));
        writeLayout("fan/" + std::to_string(level) + ".ccbi", document(root));
    }
    lines.clear();
    // From fan/0 the leaves alone would be 40^4 = 2,560,000, far past the 20000-node budget.
    EXPECT_EQ(readFile("fan/0"), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("more than 20000 nodes"), std::string::npos) << lines[0];
    // Two levels (1,681 nodes) are fine.
    lines.clear();
    EXPECT_NE(readFile("fan/3"), nullptr);
    EXPECT_TRUE(lines.empty());

    // Keyframes: one property animated by more than the budget.
    lw::AnimatedProperty spin{"rotation", lw::kDegrees, {}};
    // Looping while i <= kMaxKeyframes makes one keyframe more than the limit.
    for (unsigned int i = 0; i <= cc::extension::CCBReader::kMaxKeyframes; ++i)
        spin.keyframes.push_back(lw::floatAt(i * 0.01f, float(i % 360)));
    lw::Document spinning = document(lw::Node("CCNode").animate(0, spin));
    spinning.sequences = {lw::sequence(0, "spin", 1)};
    lines.clear();
    EXPECT_EQ(read(spinning), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("more than 100000 keyframes"), std::string::npos) << lines[0];

    // Particles: seven emitters of 16,000 each.
    lw::Node emitters("CCNode");
    // Each emitter's 16000 is under the limit, but seven of them total 112000. The budget
    // therefore counts across the whole read.
    for (int i = 0; i < 7; ++i)
        emitters.withChild(lw::Node("CCParticleSystemQuad").with(lw::integer("totalParticles", 16000)));
    lines.clear();
    EXPECT_EQ(read(document(emitters)), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("more than 100000 particles"), std::string::npos) << lines[0];
}

// Missing files named again and again are looked for once per read, and the lines one
// read logs are capped.
TEST_F(HostileTest, MissingFilesAreLookedForOnceAndTheirLinesCapped)
{
    lw::Node same("CCNode");
    for (int i = 0; i < 500; ++i)
        same.withChild(lw::Node("CCParticleSystemQuad").with(lw::texture("texture", "gone/same.png")));
    lines.clear();
    // 500 emitters share one missing texture. The read still succeeds, and the name is logged only
    // once.
    EXPECT_NE(read(document(same)), nullptr);
    EXPECT_EQ(logged("gone/same.png"), 1);

    lw::Node many("CCNode");
    for (int i = 0; i < 500; ++i)
        many.withChild(lw::Node("CCParticleSystemQuad").with(lw::texture("texture", "gone/" + std::to_string(i) + ".png")));
    lines.clear();
    EXPECT_NE(read(document(many)), nullptr);
    // With 500 distinct missing textures, the summary's 480 is 500 less the lines shown. The + 1
    // leaves room for the summary line itself.
    EXPECT_LE(lines.size(), size_t(cc::CCRefusalCap::kShownLines) + 1);
    EXPECT_EQ(logged("480 further refusal lines not shown"), 1) << lines.back();

    // A timeline's missing sound is looked for once per run, its keyframes left out.
    lw::Document noisy = document(lw::Node("CCNode"));
    lw::Sequence loud = lw::sequence(0, "loud", 1);
    // 2000 sound keyframes, 0.5 ms apart, alternate between two missing files. Each file is logged
    // once even though the sequence plays on load.
    for (int i = 0; i < 2000; ++i)
        loud.sounds.push_back({i * 0.0005f, i % 2 ? "sfx/gone.wav" : "sfx/also-gone.wav", 1, 0, 1});
    noisy.sequences = {loud};
    noisy.autoPlaySequenceId = 0;
    lines.clear();
    EXPECT_NE(read(noisy), nullptr);
    EXPECT_EQ(logged("sfx/gone.wav"), 1);
    EXPECT_EQ(logged("sfx/also-gone.wav"), 1);
}

// The nodes of a refused read go with it: none is kept by the scheduler (an emitter is
// scheduled when made) or by running actions, in the layout or in those it embeds, wherever
// the read stops.
TEST_F(HostileTest, ARefusedReadKeepsNoneOfItsNodes)
{
    auto embedding = [](const std::string& file) { return lw::Node("CCBFile").with(lw::ccbFile("ccbFile", file)); };
    // tick/gone is never written, so every placeholder naming it fails the read. tick/one reads
    // whole, while tick/broken fails inside its own child.
    writeLayout("tick/one.ccbi", document(lw::Node("TickingProbe").withChild(lw::Node("TickingProbe"))));
    writeLayout("tick/broken.ccbi", document(lw::Node("TickingProbe").withChild(embedding("tick/gone"))));
    const struct {
        const char* name;
        lw::Node root;
    } cases[] = {
        {"a sibling after them fails",
         lw::Node("CCNode").withChild(lw::Node("TickingProbe")).withChild(embedding("tick/one")).withChild(
             embedding("tick/gone"))},
        {"a child of theirs fails", lw::Node("TickingProbe").withChild(lw::Node("TickingProbe").withChild(embedding("tick/gone")))},
        {"the embedded layout fails", lw::Node("CCNode").withChild(embedding("tick/broken"))},
        {"the root is a placeholder", embedding("tick/one")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int alive = Probe::alive();
        // The pushed pool collects the read's autoreleased objects, and popping it frees them. Any
        // Probe still alive after that would be held by something else, such as the scheduler or
        // an action.
        cc::CCPoolManager::sharedPoolManager()->push();
        lines.clear();
        EXPECT_EQ(read(document(c.root)), nullptr);
        EXPECT_EQ(lines.size(), 1u);
        cc::CCPoolManager::sharedPoolManager()->pop();
        EXPECT_EQ(Probe::alive(), alive);
    }
}

// An embedded layout whose timeline plays on load starts playing as it is read: a read
// refused after it stops it, leaving nothing running that would keep its nodes.
TEST_F(HostileTest, ARefusedReadLeavesNoEmbeddedTimelineRunning)
{
    // The embedded Probe moves from (0, 0) to (10, 20) over one second, and its sequence
    // auto-plays.
    lw::Document moving = document(
        tagged("Probe", 7).animate(0, {"position", lw::kPosition, {lw::pairAt(0, 0, 0), lw::pairAt(1, 10, 20)}}));
    moving.sequences = {lw::sequence(0, "move", 1)};
    moving.autoPlaySequenceId = 0;
    writeLayout("anim/moving.ccbi", moving);
    auto embedding = [](const std::string& file) { return lw::Node("CCBFile").with(lw::ccbFile("ccbFile", file)); };

    const int alive = Probe::alive();
    cc::CCPoolManager::sharedPoolManager()->push();
    lines.clear();
    // The first placeholder reads and starts its timeline before the second, which names a missing
    // file, refuses the read.
    EXPECT_EQ(read(document(lw::Node("CCNode").withChild(embedding("anim/moving")).withChild(embedding("anim/gone")))),
              nullptr);
    EXPECT_EQ(lines.size(), 1u);
    cc::CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(Probe::alive(), alive);

    // Read whole, the embedded timeline plays as the tree runs.
    CCNode* root = read(document(lw::Node("CCNode").withChild(embedding("anim/moving"))));
    ASSERT_NE(root, nullptr);
    stage(root);
    tick(0);
    // After tick(0), another 0.5 s puts the move halfway: (5, 10).
    tick(0.5f);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    // The placeholder is not kept in the tree: the root's one child is the embedded layout's Probe
    // itself.
    Probe* probe = dynamic_cast<Probe*>(root->getChildren()->objectAtIndex(0));
    ASSERT_NE(probe, nullptr);
    EXPECT_NEAR(probe->getPosition().x, 5, 0.5f);
    EXPECT_NEAR(probe->getPosition().y, 10, 0.5f);
}

} // namespace
} // namespace ccbtest
