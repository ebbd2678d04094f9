// Reading a layout into a tree: file names, member, custom-property and callback binding,
// the order of load notices, embedded layouts and script-controlled records.
#include "CcbTestSupport.h"

#include "CCBReader/CCBFile.h"
#include "CCBReader/CCData.h"
#include "cocoa/CCInteger.h"
#include "menu_nodes/CCMenuItem.h"

namespace ccbtest {
namespace {

using ReaderTest = CcbTest;
using Journal = std::vector<std::string>;

// A name gets ".ccbi" appended unless it already ends with exactly that.
TEST_F(ReaderTest, FileNamesGetTheSuffixUnlessTheyEndWithItExactly)
{
    writeLayout("screens/home.ccbi", document(tagged("CCNode", 1)));
    writeLayout("screens/shop.CCBI.ccbi", document(tagged("CCNode", 2)));

    // Both forms reach home.ccbi: the suffix is added only when the name lacks it.
    for (const char* name : {"screens/home", "screens/home.ccbi"}) {
        CCNode* node = readFile(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->getTag(), 1);
    }
    // ".CCBI" differs in case from ".ccbi", so the suffix is still appended and the read reaches
    // screens/shop.CCBI.ccbi.
    CCNode* shop = readFile("screens/shop.CCBI");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getTag(), 2);

    // Empty and null names give null without logging; only a name that is looked up and not found
    // logs one line, showing the suffixed name.
    EXPECT_EQ(readFile(""), nullptr);
    EXPECT_EQ(readFile(nullptr), nullptr);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(readFile("screens/missing"), nullptr);
    EXPECT_EQ(lines, Journal{"Engine: screens/missing.ccbi: not found"});
}

TEST_F(ReaderTest, MembersBindToTheRootOrTheOwnerAndFallBackWhenDeclined)
{
    // Root #1 with child #2 bound as the document root's "title" and child #3 as the owner's
    // "owned".
    auto layout = [](const char* rootClass) {
        return lw::write(document(tagged(rootClass, 1)
                                      .withChild(tagged("CCNode", 2).member(lw::kDocumentRoot, "title"))
                                      .withChild(tagged("CCNode", 3).member(lw::kOwner, "owned"))));
    };
    // In the journals below, the fourth argument receives "fallback member" and "fallback custom"
    // entries and the fifth "fallback loaded" entries.
    Fallbacks fallbacks;
    CCRefPtr<OwnerProbe> owner = CCRefPtr<OwnerProbe>::adopt(new OwnerProbe());
    // Lets journal entries name this object "owner".
    ownerForNames() = owner.get();

    // With no owner, #3's owner binding leaves no member entry; the plain CCNode children #2 and
    // #3 do not hear their load themselves, so the fallback does, and root #1 hears last.
    ASSERT_NE(read(layout("Probe"), nullptr, CCSize(640, 960), &fallbacks, &fallbacks), nullptr);
    EXPECT_EQ(journal(), (Journal{"member #1.title=#2", "fallback loaded #2", "fallback loaded #3", "loaded #1"}));

    journal().clear();
    // With an owner, it takes "owned" itself, so the fallback gets no member entry for #3.
    ASSERT_NE(read(layout("Probe"), owner.get(), CCSize(640, 960), &fallbacks, &fallbacks), nullptr);
    EXPECT_EQ(journal(), (Journal{"member #1.title=#2", "fallback loaded #2", "member owner.owned=#3",
                                  "fallback loaded #3", "loaded #1"}));

    journal().clear();
    // The ShyProbe root logs the member but declines it, so the same binding goes to the fallback
    // right after.
    ASSERT_NE(read(layout("ShyProbe"), nullptr, CCSize(640, 960), &fallbacks, &fallbacks), nullptr);
    EXPECT_EQ(journal(), (Journal{"member #1.title=#2", "fallback member #1.title=#2", "fallback loaded #2",
                                  "fallback loaded #3", "loaded #1"}));
}

TEST_F(ReaderTest, CustomPropertiesGoToNodesThatAreAssignersAndNeverLeakToTheNextNode)
{
    // Probe #5 carries four custom properties of int, float, bool and text type; #6 carries only
    // rank; the plain CCNode #7 carries level.
    auto layout = [](const char* probeClass) {
        return lw::write(document(lw::Node("CCNode")
                                      .withChild(lw::Node(probeClass)
                                                     .with(lw::integer("tag", 5))
                                                     .with(lw::integer("level", 3))
                                                     .with(lw::floatValue("speed", 1.5f))
                                                     .with(lw::check("on", true))
                                                     .with(lw::string("label", "x")))
                                      .withChild(lw::Node(probeClass).with(lw::integer("tag", 6)).with(
                                          lw::integer("rank", 2)))
                                      .withChild(tagged("CCNode", 7).with(lw::integer("level", 4)))));
    };
    Fallbacks fallbacks;
    // #6 gets only its own rank, so #5's values do not carry over; #7 is no assigner, so its level
    // of 4 is recorded nowhere; with no fifth argument, nothing records loads of plain nodes.
    ASSERT_NE(read(layout("Probe"), nullptr, CCSize(640, 960), &fallbacks), nullptr);
    EXPECT_EQ(journal(), (Journal{"custom #5.level=int 3", "custom #5.speed=float 1.500000", "custom #5.on=bool true",
                                  "custom #5.label=text x", "loaded #5", "custom #6.rank=int 2", "loaded #6"}));

    journal().clear();
    // ShyProbe declines each property, so the fallback receives each one directly after the node
    // logs it.
    ASSERT_NE(read(layout("ShyProbe"), nullptr, CCSize(640, 960), &fallbacks), nullptr);
    EXPECT_EQ(journal(), (Journal{"custom #5.level=int 3", "fallback custom #5.level=int 3",
                                  "custom #5.speed=float 1.500000", "fallback custom #5.speed=float 1.500000",
                                  "custom #5.on=bool true", "fallback custom #5.on=bool true",
                                  "custom #5.label=text x", "fallback custom #5.label=text x", "loaded #5",
                                  "custom #6.rank=int 2", "fallback custom #6.rank=int 2", "loaded #6"}));
}

TEST_F(ReaderTest, MenuCallbacksResolveOnTheirTargetOrNotAtAll)
{
    // A menu item whose block names a selector and which object it resolves on.
    auto item = [](int tag, const char* selector, int target) {
        return tagged("CCMenuItemImage", tag).with(lw::block("block", selector, target));
    };
    // Six items: target on the root, target on the owner, unknown selector, no target, empty
    // selector, and a disabled item.
    const std::string layout =
        lw::write(document(tagged("Probe", 1).withChild(lw::Node("CCMenu")
                                                            .withChild(item(10, "onTap", lw::kDocumentRoot))
                                                            .withChild(item(11, "onTap", lw::kOwner))
                                                            .withChild(item(12, "unknown", lw::kDocumentRoot))
                                                            .withChild(item(13, "onTap", lw::kNoTarget))
                                                            .withChild(item(14, "", lw::kDocumentRoot))
                                                            .withChild(item(15, "onTap", lw::kDocumentRoot)
                                                                           .with(lw::check("isEnabled", false))))));
    // Activates every item of the menu, child 0 of the root, in order, and returns only what this
    // round journaled.
    auto tapAll = [](CCNode* root) {
        journal().clear();
        CCObject* object = nullptr;
        CCARRAY_FOREACH(child(root, 0)->getChildren(), object)
        {
            static_cast<CCMenuItem*>(object)->activate();
        }
        return journal();
    };

    CCNode* root = read(layout);
    ASSERT_NE(root, nullptr);
    // Only #10 fires: #11's owner is absent, the root has no "unknown", #13 has no target, #14
    // names nothing, and #15 is disabled.
    EXPECT_EQ(tapAll(root), Journal{"tap #1 from #10"});

    CCRefPtr<OwnerProbe> owner = CCRefPtr<OwnerProbe>::adopt(new OwnerProbe());
    ownerForNames() = owner.get();
    root = read(layout, owner.get());
    ASSERT_NE(root, nullptr);
    // With an owner present, #11 also resolves, on the owner.
    EXPECT_EQ(tapAll(root), (Journal{"tap #1 from #10", "tap owner from #11"}));
}

// #3 binds as a member of the root before any load notice; notices then run from the deepest node
// outward: #3, #2, #1.
TEST_F(ReaderTest, ARootHearsOfItsLoadAfterEveryDescendantIsBoundAndLoaded)
{
    ASSERT_NE(read(document(tagged("Probe", 1).withChild(
                  tagged("Probe", 2).withChild(tagged("Probe", 3).member(lw::kDocumentRoot, "deep"))))),
              nullptr);
    EXPECT_EQ(journal(), (Journal{"member #1.deep=#3", "loaded #3", "loaded #2", "loaded #1"}));
}

// A loader whose nodes are not all of one class: a Probe, then a plain node, in turn.
class MixedLoader : public CCNodeLoader {
protected:
    // Alternates by count: the first, third and so on are Probes, the second, fourth and so on
    // plain nodes.
    CCNode* createCCNode(CCNode*, CCBReader*) override { return m_made++ % 2 == 0 ? Probe::create() : CCNode::create(); }

private:
    // Counts every node this loader has built, across all reads.
    int m_made = 0;
};

// What a node hears of its load follows its own class, not its loader's: the reader may
// learn a class's listening once, never a loader's.
TEST_F(ReaderTest, EachNodeOfALoaderHearsOfItsLoadAsItsClassDoes)
{
    // Registered in the test's library, so the reader resolves "Mixed" through it.
    library()->registerCCNodeLoader("Mixed", newAutoreleasedLoader<MixedLoader>());
    Fallbacks fallbacks;
    const std::string bytes = lw::write(document(tagged("Probe", 1)
                                                     .withChild(tagged("Mixed", 2))
                                                     .withChild(tagged("Mixed", 3))
                                                     .withChild(tagged("Mixed", 4))));
    ASSERT_NE(read(bytes, nullptr, CCSize(640, 960), nullptr, &fallbacks), nullptr);
    // #2 and #4 are Probes and hear their own load; #3 is plain, so its notice goes to the
    // fallback.
    EXPECT_EQ(journal(), (Journal{"loaded #2", "fallback loaded #3", "loaded #4", "loaded #1"}));
}

TEST_F(ReaderTest, AnEmbeddedLayoutTakesItsPlaceholdersPlaceWithItsOwnTimelinePlayer)
{
    // The embedded layout: root Probe #50 with its own anchor, size and declared extra "power" of
    // 1, plus child #51 bound to its own root as "icon".
    lw::Document badge = document(tagged("Probe", 50)
                                      .with(lw::point("anchorPoint", 0, 0))
                                      .with(lw::size("contentSize", 10, 10))
                                      .withExtra(lw::integer("power", 1))
                                      .withChild(tagged("CCNode", 51).member(lw::kDocumentRoot, "icon")));
    // The placeholder below names parts/badge.ccb; the read finds this .ccbi file for it.
    writeLayout("parts/badge.ccbi", badge);

    // Transform, tag and visibility set on the placeholder, plus extras "power" 9 and "speed" 4.
    lw::Node placeholder("CCBFile");
    placeholder.member(lw::kDocumentRoot, "badge")
        .with(lw::position("position", 5, 6))
        .with(lw::degrees("rotation", 30))
        .with(lw::scaleLock("scale", 2, 3))
        .with(lw::integer("tag", 7))
        .with(lw::check("visible", false))
        .with(lw::ccbFile("ccbFile", "parts/badge.ccb"))
        .withExtra(lw::integer("power", 9))
        .withExtra(lw::integer("speed", 4));
    CCNode* root = read(document(tagged("Probe", 1).withExtra(lw::integer("mood", 2)).withChild(placeholder)));
    ASSERT_NE(root, nullptr);

    CCNode* embedded = child(root, 0);
    // The badge's root Probe replaces the placeholder, taking its tag, position, rotation and
    // scale (2 by 3).
    EXPECT_NE(dynamic_cast<Probe*>(embedded), nullptr);
    EXPECT_EQ(embedded->getTag(), 7);
    EXPECT_EQ(embedded->getPosition(), CCPoint(5, 6));
    EXPECT_EQ(embedded->getRotation(), 30.0f);
    EXPECT_EQ(embedded->getScaleX(), 2.0f);
    EXPECT_EQ(embedded->getScaleY(), 3.0f);
    // Visible even though the placeholder set visible to false.
    EXPECT_TRUE(embedded->isVisible());
    // Anchor point and content size come from the embedded layout, not the placeholder.
    EXPECT_EQ(embedded->getAnchorPoint(), CCPoint(0, 0));
    EXPECT_EQ(embedded->getContentSize(), CCSize(10, 10));

    // Target type 1 inside the embedded layout is its own root; its root hears once, and
    // only the extra property it declared reaches it from the placeholder.
    EXPECT_EQ(journal(), (Journal{"custom #1.mood=int 2", "custom #50.power=int 1", "member #50.icon=#51",
                                  "loaded #50 listing power",
                                  "member #1.badge=#7", "custom #7.power=int 9", "loaded #1 listing mood"}));

    // Each layout root gets a manager of its own, whose root node is that layout's root.
    CCBAnimationManager* rootManager = managerOf(root);
    CCBAnimationManager* embeddedManager = managerOf(embedded);
    ASSERT_NE(rootManager, nullptr);
    ASSERT_NE(embeddedManager, nullptr);
    EXPECT_NE(rootManager, embeddedManager);
    EXPECT_EQ(rootManager->getRootNode(), root);
    EXPECT_EQ(embeddedManager->getRootNode(), embedded);
    // The embedded layout's inner child carries no user object.
    EXPECT_EQ(child(embedded, 0)->getUserObject(), nullptr);
}

// Layout files are read into blocks kept from earlier files: each read sees its own bytes
// only, whether a small file follows a large one, more files are held at once than blocks
// are kept (layouts embedded in one another) or a file is too large to be kept.
TEST_F(ReaderTest, LayoutFilesReadOneAfterAnotherKeepTheirOwnBytes)
{
    // Level L holds (6 - L) * 20 plain children and, below level 5, a placeholder tagged 200 + L
    // embedding level L + 1: level 0 has 120 plain children and a placeholder, level 5 only 20
    // plain children.
    const int kDepth = 6;
    for (int level = 0; level < kDepth; ++level) {
        lw::Node root = tagged("CCNode", 100 + level);
        for (int i = 0; i < (kDepth - level) * 20; ++i)
            root.withChild(tagged("CCNode", i));
        if (level + 1 < kDepth)
            root.withChild(lw::Node("CCBFile").with(lw::integer("tag", 200 + level)).with(
                lw::ccbFile("ccbFile", "nest/" + std::to_string(level + 1) + ".ccb")));
        writeLayout("nest/" + std::to_string(level) + ".ccbi", document(root));
    }
    // A small layout read right after the large ones.
    writeLayout("small.ccbi", document(tagged("CCNode", 9)));

    // The second pass reads into blocks already kept from the first.
    for (int pass = 0; pass < 2; ++pass) {
        CCNode* node = readFile("nest/0");
        for (int level = 0; level < kDepth; ++level) {
            ASSERT_NE(node, nullptr) << level;
            // Embedded roots take their placeholder's tag: level 1 is tagged 200, from level 0's
            // placeholder, not 101.
            EXPECT_EQ(node->getTag(), level == 0 ? 100 : 200 + level - 1);
            // The placeholder comes after the plain children, so it sits at index plain.
            const unsigned int plain = unsigned((kDepth - level) * 20);
            ASSERT_EQ(node->getChildrenCount(), plain + (level + 1 < kDepth ? 1 : 0)) << level;
            // Step into the embedded layout's root.
            node = level + 1 < kDepth ? child(node, plain) : nullptr;
        }
        CCNode* small = readFile("small");
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->getTag(), 9);
        EXPECT_EQ(small->getChildrenCount(), 0u);
    }

    // Each byte is i * 7 mod 251 (byte 36 is 252 mod 251 = 1), so bytes left over from another
    // read would not match.
    std::string large(300 * 1024, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 % 251);
    folders.writeResource("large.bin", large);
    folders.writeResource("tiny.bin", "abc");
    const std::string resources = folders.resources();
    // Tiny reads follow large ones, so each three-byte read must return exactly its own bytes, not
    // leftovers from the larger read before it.
    for (const char* name : {"large.bin", "tiny.bin", "large.bin", "small.ccbi", "tiny.bin"}) {
        CCRefPtr<CCData> data = CCData::readFile(resources + name);
        ASSERT_NE(data, nullptr) << name;
        std::string expected = name == std::string("large.bin") ? large : "abc";
        if (name == std::string("small.ccbi"))
            expected = lw::write(document(tagged("CCNode", 9)));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBytes()), data->getSize()), expected) << name;
    }
    // A missing file gives null.
    EXPECT_EQ(CCData::readFile(resources + "none.bin"), nullptr);
}

TEST_F(ReaderTest, ScriptControlledLayoutsRecordTheirBindingsInsteadOfMakingThem)
{
    // A script-controlled document with one sequence, "intro", that plays automatically and holds
    // a keyframe callback "onCue" at 0.5 s on the document root, plus a named root controller.
    lw::Document doc;
    doc.scriptControlled = true;
    lw::Sequence intro;
    intro.duration = 1;
    intro.name = "intro";
    intro.callbacks = {{0.5f, "onCue", lw::kDocumentRoot}};
    doc.sequences = {intro};
    doc.autoPlaySequenceId = 0;
    doc.root = tagged("CCNode", 1).member(lw::kDocumentRoot, "screen");
    doc.root.controller = "HomeController";
    // Two outlets, one on the root and one on the owner, and two menu callbacks, one on the root
    // and one on the owner.
    doc.root.withChild(tagged("CCNode", 2).member(lw::kDocumentRoot, "title"))
        .withChild(tagged("CCNode", 3).member(lw::kOwner, "owned"))
        .withChild(lw::Node("CCMenu")
                       .withChild(tagged("CCMenuItemImage", 4).with(lw::block("block", "onTap", lw::kDocumentRoot)))
                       .withChild(tagged("CCMenuItemImage", 5).with(lw::block("block", "onBack", lw::kOwner))));
    const std::string bytes = lw::write(doc);

    CCRefPtr<CCData> data =
        CCRefPtr<CCData>::adopt(new CCData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    CCRefPtr<CCBReader> reader = CCRefPtr<CCBReader>::adopt(new CCBReader(library()));
    CCNode* root = reader->readNodeGraphFromData(data.get(), nullptr, CCSize(640, 960));
    ASSERT_NE(root, nullptr);
    CCBAnimationManager* manager = managerOf(root);
    ASSERT_NE(manager, nullptr);

    // Turns each element into text: strings as they are, integers in decimal, and any other object
    // by nameOf, such as "#1".
    auto texts = [](CCArray* array) {
        Journal out;
        CCObject* item = nullptr;
        CCARRAY_FOREACH(array, item)
        {
            if (CCString* text = dynamic_cast<CCString*>(item))
                out.push_back(text->getCString());
            else if (CCInteger* number = dynamic_cast<CCInteger*>(item))
                out.push_back(std::to_string(number->getValue()));
            else
                out.push_back(nameOf(item));
        }
        return out;
    };
    EXPECT_EQ(manager->getDocumentControllerName(), "HomeController");
    // The manager names the root it belongs to without holding it (the leak checker would
    // find the cycle).
    EXPECT_EQ(texts(manager->getDocumentOutletNames()), (Journal{"screen", "title"}));
    EXPECT_EQ(texts(manager->getDocumentOutletNodes()), (Journal{"#1", "#2"}));
    EXPECT_EQ(texts(reader->getOwnerOutletNames()), Journal{"owned"});
    EXPECT_EQ(texts(reader->getOwnerOutletNodes()), Journal{"#3"});
    EXPECT_EQ(texts(manager->getDocumentCallbackNames()), Journal{"onTap"});
    EXPECT_EQ(texts(manager->getDocumentCallbackNodes()), Journal{"#4"});
    // One control event for the one root callback.
    EXPECT_EQ(texts(manager->getDocumentCallbackControlEvents()), Journal{"1"});
    EXPECT_EQ(texts(reader->getOwnerCallbackNames()), Journal{"onBack"});
    EXPECT_EQ(texts(reader->getOwnerCallbackNodes()), Journal{"#5"});
    // The cue at 0.5 s is recorded with its target and name instead of being bound.
    EXPECT_EQ(texts(manager->getKeyframeCallbacks()), Journal{"1:onCue"});
    // Only root #1 has a manager; the reader keeps nodes and their managers in parallel arrays, so
    // index 0 pairs #1 with its manager.
    EXPECT_EQ(texts(reader->getNodesWithAnimationManagers()), Journal{"#1"});
    EXPECT_EQ(reader->getAnimationManagersForNodes()->objectAtIndex(0), manager);
    // The script side starts its own timelines.
    EXPECT_EQ(manager->getRunningSequence(), nullptr);
    // The root callback is recorded but not bound, so the item has no target.
    EXPECT_EQ(static_cast<CCMenuItem*>(child(child(root, 2), 0))->getTarget(), nullptr);
}

} // namespace
} // namespace ccbtest
