/*
 * Tests animations built from sprite frames or from animation frames, the shared animation cache,
 * and the loading of animation lists in two formats from property-list files. Before each test the
 * fixture writes the "anim/effects.plist" sheet. The tests build lists with the dict, array and
 * str helpers, write them as XML and load them through addAnimationsWithFile. Results are checked
 * through frame names recovered from the frame cache, through log lines matched by logged, and by
 * playing an animation on a sprite with an action manager ticked by hand.
 */
#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCString.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

using cc::CCAnimation;
using cc::CCAnimationCache;
using cc::CCAnimationFrame;
using cc::CCArray;
using cc::CCRect;
using cc::CCRefPtr;
using cc::CCSpriteFrame;
using cc::CCTexture2D;
using namespace spritetest;

namespace {

class AnimationTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        // The sheet is only written to disk here; tests get its frames by loading it directly or
        // through a list that names it.
        writeSheet("anim/effects.plist", sheet(sheetFrames(true), 3));
    }

    // Every test goes through the process-wide cache returned by sharedAnimationCache, so names
    // added in one test are looked up in that same cache.
    CCAnimationCache* animations() { return CCAnimationCache::sharedAnimationCache(); }

    CCAnimationFrame* animationFrame(CCAnimation* animation, unsigned index)
    {
        // Unchecked cast and index: the index must be below the animation's frame count.
        return static_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(index));
    }

    // The sprite-frame names of an animation's frames, found through the frame cache.
    std::vector<std::string> frameNames(CCAnimation* animation)
    {
        std::vector<std::string> names;
        for (unsigned i = 0; i < animation->getFrames()->count(); ++i) {
            CCSpriteFrame* shown = animationFrame(animation, i)->getSpriteFrame();
            std::string name = "?";
            // Frames are matched by pixel rect rather than by pointer, because an animation may
            // hold copies of the cached sprite frames. A frame matching no sheet entry stays "?",
            // and when two entries share a rect the later one wins.
            for (const SheetFrame& f : sheetFrames(true)) {
                // spriteFrameByName must find every sheet frame here, so the sheet has to be in
                // the frame cache before frameNames is called.
                if (frames()->spriteFrameByName(f.name.c_str())->getRectInPixels().equals(shown->getRectInPixels()))
                    name = f.name;
            }
            names.push_back(name);
        }
        return names;
    }
};

// Each sprite frame becomes one delay unit, so the duration is units times delay: 3 × 0.1 = 0.3 s.
// Loops default to 1 and restoring is off.
TEST_F(AnimationTest, FromSpriteFramesEveryFrameLastsOneUnit)
{
    // Three 16-pixel rects side by side, at x = 0, 16 and 32.
    CCTexture2D* texture = cc::CCTextureCache::sharedTextureCache()->addImage("anim/effects.png");
    CCArray* spriteFrames = CCArray::create();
    for (int i = 0; i < 3; ++i)
        spriteFrames->addObject(CCSpriteFrame::createWithTexture(texture, CCRect(16.0f * i, 0, 16, 16)));
    CCAnimation* animation = CCAnimation::createWithSpriteFrames(spriteFrames, 0.1f);
    EXPECT_EQ(animation->getFrames()->count(), 3u);
    EXPECT_FLOAT_EQ(animationFrame(animation, 2)->getDelayUnits(), 1.0f);
    // Built this way, an animation frame keeps the very sprite frame it was given, unlike the
    // copying constructor tested next.
    EXPECT_EQ(animationFrame(animation, 2)->getSpriteFrame(), spriteFrames->objectAtIndex(2));
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.0f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 3 * 0.1f);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());

    // A null array yields an empty animation with the same defaults and zero duration.
    CCAnimation* empty = CCAnimation::createWithSpriteFrames(nullptr, 0.1f);
    EXPECT_EQ(empty->getFrames()->count(), 0u);
    EXPECT_EQ(empty->getLoops(), 1u);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.0f);
}

// Built from animation frames, an animation owns copies: frames, sprite frames and user info.
TEST_F(AnimationTest, FromAnimationFramesItCopiesThem)
{
    CCTexture2D* texture = cc::CCTextureCache::sharedTextureCache()->addImage("anim/effects.png");
    CCSpriteFrame* spriteFrame = CCSpriteFrame::createWithTexture(texture, CCRect(16, 0, 16, 16), true, cc::CCPoint(1, 2),
                                                                  cc::CCSize(20, 20));
    cc::CCDictionary* info = cc::CCDictionary::create();
    info->setObject(cc::CCString::create("hit"), "event");
    CCArray* given = CCArray::create();
    // Units 1, 2 and 1 add up to 4; only the 2-unit frame carries the user-info dictionary.
    for (float units : {1.0f, 2.0f, 1.0f}) {
        CCAnimationFrame* f = new CCAnimationFrame();
        f->initWithSpriteFrame(spriteFrame, units, units == 2.0f ? info : nullptr);
        given->addObject(f);
        // new gives a reference of one and addObject takes another, so after the release the array
        // is the frame's only owner.
        f->release();
    }
    // The last argument sets loops to 0, which the copy must also keep.
    CCAnimation* animation = CCAnimation::create(given, 0.05f, 0);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 4.0f);
    // 4 units × 0.05 s = 0.2 s.
    EXPECT_FLOAT_EQ(animation->getDuration(), 4 * 0.05f);
    EXPECT_EQ(animation->getLoops(), 0u);

    CCAnimationFrame* copied = animationFrame(animation, 1);
    EXPECT_NE(copied, given->objectAtIndex(1));
    EXPECT_FLOAT_EQ(copied->getDelayUnits(), 2.0f);
    CCSpriteFrame* copiedSprite = copied->getSpriteFrame();
    // The sprite frame is a distinct object, yet it shares the texture and repeats rect, offset
    // and rotation.
    EXPECT_NE(copiedSprite, spriteFrame);
    EXPECT_EQ(copiedSprite->getTexture(), texture);
    EXPECT_TRUE(copiedSprite->getRect().equals(spriteFrame->getRect()));
    EXPECT_TRUE(copiedSprite->getOffset().equals(spriteFrame->getOffset()));
    EXPECT_TRUE(copiedSprite->isRotated());
    ASSERT_NE(copied->getUserInfo(), nullptr);
    // The user info is a copied dictionary with the same "event" entry, so changing the given
    // dictionary cannot reach the animation.
    EXPECT_NE(copied->getUserInfo(), info);
    EXPECT_STREQ(copied->getUserInfo()->valueForKey("event")->getCString(), "hit");
    EXPECT_EQ(animationFrame(animation, 0)->getUserInfo(), nullptr);

    // Changing a given frame afterwards leaves the animation as it was.
    static_cast<CCAnimationFrame*>(given->objectAtIndex(0))->setDelayUnits(9.0f);
    EXPECT_FLOAT_EQ(animationFrame(animation, 0)->getDelayUnits(), 1.0f);

    animation->setRestoreOriginalFrame(true);
    // copy() hands back an owned reference, so adopt takes it over without retaining again.
    CCRefPtr<CCAnimation> copy = CCRefPtr<CCAnimation>::adopt(static_cast<CCAnimation*>(animation->copy()));
    EXPECT_FLOAT_EQ(copy->getDelayPerUnit(), 0.05f);
    EXPECT_EQ(copy->getLoops(), 0u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    EXPECT_FLOAT_EQ(copy->getTotalDelayUnits(), 4.0f);
}

TEST_F(AnimationTest, CacheStoresReplacesAndRemovesByName)
{
    CCRefPtr<CCAnimation> first = CCRefPtr<CCAnimation>::adopt(new CCAnimation());
    CCRefPtr<CCAnimation> second = CCRefPtr<CCAnimation>::adopt(new CCAnimation());
    animations()->addAnimation(first.get(), "walk");
    EXPECT_EQ(animations()->animationByName("walk"), first.get());
    // Adding under an existing name replaces the entry. The following check shows the cache
    // released the first animation, whose only reference is then the fixture's CCRefPtr.
    animations()->addAnimation(second.get(), "walk");
    EXPECT_EQ(animations()->animationByName("walk"), second.get());
    EXPECT_EQ(first->retainCount(), 1u);
    // A null name must be accepted without failing.
    animations()->removeAnimationByName(nullptr);
    animations()->removeAnimationByName("walk");
    EXPECT_EQ(animations()->animationByName("walk"), nullptr);
    // After removal the cache holds no reference to the second animation either.
    EXPECT_EQ(second->retainCount(), 1u);
}

PlistValue real(double v) { return PlistValue::makeReal(v); }

TEST_F(AnimationTest, ListsOfBothVersionsLoadTheirSheetsAndFrames)
{
    // Version 1: frame names with one delay; a frame the cache lacks is left out, an
    // animation left without frames is not added.
    PlistValue v1 = dict({{"animations",
                           dict({{"blink", dict({{"frames", array({str("red.png"), str("nope.png"), str("quad.png")})},
                                                 {"delay", real(0.25)}})},
                                 {"ghost", dict({{"frames", array({str("nope.png")})}, {"delay", real(0.1)}})},
                                 {"bare", dict({{"delay", real(0.1)}})}})},
                          {"properties", dict({{"format", PlistValue::makeInteger(1)},
                                               {"spritesheets", array({str("effects.plist")})}})}});
    write("anim/heroes.plist", xml(v1));
    animations()->addAnimationsWithFile("anim/heroes.plist");
    // The sheets listed under "properties" are loaded before the animations are read, which is why
    // red.png and quad.png resolve.
    ASSERT_NE(frames()->spriteFrameByName("turned.png"), nullptr);  // anim/effects.plist came first
    CCAnimation* blink = animations()->animationByName("blink");
    ASSERT_NE(blink, nullptr);
    // nope.png, which the frame cache lacks, is dropped and the remaining frames keep their order.
    EXPECT_EQ(frameNames(blink), (std::vector<std::string>{"red.png", "quad.png"}));
    EXPECT_FLOAT_EQ(blink->getDelayPerUnit(), 0.25f);
    // Two surviving frames of one unit each.
    EXPECT_FLOAT_EQ(blink->getTotalDelayUnits(), 2.0f);
    EXPECT_EQ(blink->getLoops(), 1u);
    EXPECT_EQ(animations()->animationByName("ghost"), nullptr);
    EXPECT_EQ(animations()->animationByName("bare"), nullptr);
    // Dropping "ghost" for lack of frames leaves a log line naming the list file and the
    // animation.
    EXPECT_TRUE(logged({"anim/heroes.plist", "ghost"}));

    // Version 2: frames with their own units and notifications, loops and restore.
    auto frame = [](const char* name, double units) {
        // Builds a version-2 frame, which names its sprite frame and carries its own delay units.
        return dict({{"spriteframe", str(name)}, {"delayUnits", real(units)}});
    };
    PlistValue hit = frame("turned.png", 2);
    // The notification dictionary becomes the frame's user info, checked below.
    hit.entries.push_back({"notification", dict({{"event", str("hit")}})});
    // This list names no sheets; its frames resolve because the previous list already loaded the
    // effects sheet.
    PlistValue v2 = dict({{"animations",
                           dict({{"swing", dict({{"frames", array({frame("red.png", 1), hit, frame("nope.png", 5)})},
                                                 {"delayPerUnit", real(0.5)},
                                                 {"restoreOriginalFrame", PlistValue::makeBoolean(true)}})},
                                 {"spin", dict({{"frames", array({frame("quad.png", 1)})},
                                                {"loops", PlistValue::makeInteger(0)}})},
                                 {"empty", dict({{"frames", array({frame("nope.png", 1)})}})}})},
                          {"properties", dict({{"format", PlistValue::makeInteger(2)}})}});
    write("anim/v2.plist", xml(v2));
    animations()->addAnimationsWithFile("anim/v2.plist");
    CCAnimation* swing = animations()->animationByName("swing");
    ASSERT_NE(swing, nullptr);
    // Only the frames found count, so the total is 1 + 2 = 3 units, and 3 × 0.5 s gives the 1.5 s
    // duration.
    EXPECT_EQ(frameNames(swing), (std::vector<std::string>{"red.png", "turned.png"}));
    EXPECT_FLOAT_EQ(swing->getTotalDelayUnits(), 3.0f);
    EXPECT_FLOAT_EQ(swing->getDuration(), 1.5f);
    // A missing "loops" key leaves the default of 1, while "spin" below sets 0 explicitly.
    EXPECT_EQ(swing->getLoops(), 1u);
    EXPECT_TRUE(swing->getRestoreOriginalFrame());
    EXPECT_STREQ(animationFrame(swing, 1)->getUserInfo()->valueForKey("event")->getCString(), "hit");
    ASSERT_NE(animations()->animationByName("spin"), nullptr);
    EXPECT_EQ(animations()->animationByName("spin")->getLoops(), 0u);
    EXPECT_EQ(animations()->animationByName("empty"), nullptr);

    // A sprite shows any frame of a cached animation.
    cc::CCSprite* sprite = cc::CCSprite::createWithSpriteFrameName("quad.png");
    // Index 1 of "swing" is the turned.png frame.
    sprite->setDisplayFrameWithAnimationName("swing", 1);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames()->spriteFrameByName("turned.png")));
}

// A list in a subfolder names sheets through "..". However often it names one sheet,
// in whatever spelling, the sheet is read once, and a missing one refused once.
TEST_F(AnimationTest, ListsNameEachSheetOnceInsideTheRoot)
{
    // From anim/sub, "../effects.plist" resolves to anim/effects.plist.
    std::vector<PlistValue> names = {str("../effects.plist")};
    // 2000 more names alternate between two spellings of the same missing file anim/missing.plist.
    for (int i = 0; i < 2000; ++i)
        names.push_back(str(i % 2 ? "../missing.plist" : "./../sub/../missing.plist"));
    write("anim/sub/list.plist",
          xml(dict({{"animations", dict({{"blink", dict({{"frames", array({str("red.png")})}, {"delay", real(0.25)}})}})},
                    {"properties", dict({{"format", PlistValue::makeInteger(1)}, {"spritesheets", array(names)}})}})));
    animations()->addAnimationsWithFile("anim/sub/list.plist");
    EXPECT_NE(frames()->spriteFrameByName("turned.png"), nullptr);  // from anim/effects.plist
    EXPECT_NE(animations()->animationByName("blink"), nullptr);
    // Counts the log lines mentioning the missing sheet; one or two show it is reported once, not
    // once per name.
    int missing = 0;
    for (const std::string& line : logLines)
        missing += line.find("missing.plist") != std::string::npos;
    EXPECT_GE(missing, 1);
    EXPECT_LE(missing, 2);  // the lookup's line and the sheet's
}

// A loaded animation played on a sprite by explicit ticks shows its frames for their
// units of delay, then the sprite's own frame again.
TEST_F(AnimationTest, LoadedAnimationPlaysThroughItsFramesOnTicks)
{
    auto frame = [](const char* name, double units) {
        return dict({{"spriteframe", str(name)}, {"delayUnits", real(units)}});
    };
    // Units 1, 2 and 1 at 0.25 s per unit give a 1 s animation that restores the sprite's frame at
    // the end.
    write("anim/play.plist",
          xml(dict({{"animations", dict({{"hit", dict({{"frames", array({frame("red.png", 1), frame("turned.png", 2),
                                                                           frame("trimmed.png", 1)})},
                                                       {"delayPerUnit", real(0.25)},
                                                       {"restoreOriginalFrame", PlistValue::makeBoolean(true)}})}})},
                    {"properties", dict({{"format", PlistValue::makeInteger(2)},
                                         {"spritesheets", array({str("effects.plist")})}})}})));
    animations()->addAnimationsWithFile("anim/play.plist");
    CCAnimation* hit = animations()->animationByName("hit");
    ASSERT_NE(hit, nullptr);

    CCRefPtr<cc::CCSprite> sprite(cc::CCSprite::createWithSpriteFrameName("quad.png"));
    // A manager of the test's own, not scheduled anywhere, so only the explicit update calls below
    // advance the action.
    CCRefPtr<cc::CCActionManager> manager = CCRefPtr<cc::CCActionManager>::adopt(new cc::CCActionManager());
    // The third argument adds the action unpaused.
    manager->addAction(cc::CCAnimate::create(hit), sprite.get(), false);
    std::vector<std::string> shown;
    // The expected list matches readings at elapsed 0, 0.25, 0.5, 0.75 and 1.0 s. red.png covers
    // [0, 0.25), turned.png [0.25, 0.75) and trimmed.png [0.75, 1). At 1 s the action ends and
    // quad.png is restored, and it stays after that.
    for (int tick = 0; tick < 6; ++tick) {
        manager->update(0.25f);
        std::string name = "?";
        // quad.png is tested last, so it wins whenever it is displayed.
        for (const char* candidate : {"red.png", "turned.png", "trimmed.png", "quad.png"}) {
            if (sprite->isFrameDisplayed(frames()->spriteFrameByName(candidate)))
                name = candidate;
        }
        shown.push_back(name);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"red.png", "turned.png", "turned.png", "trimmed.png", "quad.png",
                                               "quad.png"}));
}

TEST_F(AnimationTest, UnusableListsAddNothingAndSayWhy)
{
    // A valid version-1 entry; every case must still leave it out of the cache.
    const PlistValue okEntry = dict({{"frames", array({str("red.png")})}, {"delay", real(0.1)}});
    // Properties are attached only when they are a dictionary, so passing noProperties yields a
    // list without a "properties" key.
    auto list = [&](PlistValue properties, PlistValue animationsValue) {
        PlistValue l = dict({{"animations", std::move(animationsValue)}});
        if (properties.type == PlistValue::Type::Dictionary)
            l.entries.push_back({"properties", std::move(properties)});
        return xml(l);
    };
    const PlistValue noProperties = str("");
    const PlistValue okAnimations = dict({{"ok", okEntry}});
    // Properties with format 1 and the given value under "spritesheets".
    auto sheets = [](PlistValue names) { return dict({{"format", PlistValue::makeInteger(1)}, {"spritesheets", std::move(names)}}); };

    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // Each case supplies the bytes of the list and a reason the log line must contain next to the
    // file name. The "bad" entries show that a single broken entry rejects the whole list, valid
    // "ok" included. A list without "properties" is not itself refused, and "format" absent from a
    // present dictionary reads as 0. The long case uses 10001 frames, one past the stated limit.
    const std::vector<Case> cases = {
        {"missing file", "", "cannot be read"},
        {"not a property list", "animations", "cannot be read"},
        {"no animations", xml(dict({{"properties", dict({})}})), "no \"animations\""},
        {"animations not a dictionary", list(noProperties, str("ok")), "no \"animations\""},
        {"properties without format", list(dict({}), okAnimations), "unknown animation list format 0"},
        {"format 3", list(dict({{"format", PlistValue::makeInteger(3)}}), okAnimations), "unknown animation list format 3"},
        {"properties not a dictionary", xml(dict({{"animations", okAnimations}, {"properties", str("1")}})),
         "\"properties\" is not a dictionary"},
        {"sheets not an array", list(sheets(str("effects.plist")), okAnimations), "array of sprite sheets"},
        {"sheet above the list", list(sheets(array({str("../../anim/effects.plist")})), okAnimations), "leaves the resource root"},
        {"sheet by absolute path", list(sheets(array({str("/etc/effects.plist")})), okAnimations), "leaves the resource root"},
        {"entry not a dictionary", list(noProperties, dict({{"ok", okEntry}, {"bad", str("x")}})), "\"bad\" is not a dictionary"},
        {"frames not an array", list(noProperties, dict({{"ok", okEntry}, {"bad", dict({{"frames", str("red.png")}})}})),
         "\"bad\" is not a dictionary with an array"},
        {"frame name not a string", list(noProperties, dict({{"ok", okEntry}, {"bad", dict({{"frames", array({dict({})})}})}})),
         "a frame of animation \"bad\" is malformed"},
        {"one animation of too many frames",
         list(noProperties, dict({{"ok", okEntry}, {"long", dict({{"frames", array(std::vector<PlistValue>(10001, str("red.png")))}})}})),
         "brings the frames past 10000 in one animation"},
    };
    // The sheet is loaded so that red.png resolves and no case can fail merely through a missing
    // frame.
    frames()->addSpriteFramesWithFile("anim/effects.plist");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case without "ok", so the check below sees only this case's effect.
        animations()->removeAnimationByName("ok");
        // The file is deleted and the file utilities' cached entries purged, so a case never reads
        // the previous case's bytes.
        testsupport::removeTree(folders.resources() + "anim/list.plist");
        cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        // The missing-file case relies on the deletion above and writes nothing.
        if (std::string(c.what) != "missing file")
            write("anim/list.plist", c.bytes);
        // Cleared so that logged matches only lines from this case.
        logLines.clear();
        animations()->addAnimationsWithFile("anim/list.plist");
        EXPECT_EQ(animations()->animationByName("ok"), nullptr);
        // On failure, prints the last log line to show what was reported instead.
        EXPECT_TRUE(logged({"anim/list.plist", c.reason})) << (logLines.empty() ? "no log line" : logLines.back());
    }
    // A null dictionary is refused with false.
    EXPECT_FALSE(animations()->addAnimationsWithDictionary(nullptr, nullptr));
}

} // namespace
