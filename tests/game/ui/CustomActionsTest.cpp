/*
 * Checks the animation builders and helpers that read animation lists from plist files. Each test
 * writes sprite sheets and lists through the UITest fixture, calls a builder, then compares the
 * result's frames, delay, loops and caching with what was written. The shown helper turns an
 * animation back into frame names, so expectations read as lists of strings. Frames are matched by
 * identity against the sprite-frame cache, so a sheet must be loaded, or written for a builder to
 * load, before the builder runs. Later tests cover when effect sheets load, the panel slide
 * effects advanced by tick, and removing cached animations that a list names.
 */
#include <functional>

#include "UITestSupport.h"
#include "actions/CCActionInstant.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CustomActions.h"

using namespace cc;
using namespace uitest;

namespace {

class CustomActionsTest : public UITest {
protected:
    // The frame names an animation shows, in order.
    static std::vector<std::string> shown(CCAnimation* animation)
    {
        // Walks the frames in order and, for each, records every known name whose cached frame is
        // the same object; a frame matching no known name adds nothing, so the result can be
        // shorter than the animation.
        std::vector<std::string> names;
        for (unsigned i = 0; i < animation->getFrames()->count(); ++i) {
            // The animation stores wrapper objects, so each is cast to reach the sprite frame that
            // is compared by pointer.
            CCSpriteFrame* f = static_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(i))->getSpriteFrame();
            for (const char* name : {"a.png", "b.png", "c.png", "up1.png", "up2.png", "ev1.png", "zc1.png", "zc2.png"})
                if (frame(name) == f)
                    names.push_back(name);
        }
        return names;
    }
};

// A list in the animation cache's own format (frame entries naming their sprite frame,
// a delay per unit) is read like one of frame names.
TEST_F(CustomActionsTest, ListsOfFrameEntriesReadAsListsOfNames)
{
    // Only a and b are loaded; the list uses the per-frame dictionary form (delayUnits plus
    // spriteframe) instead of plain names, and the builder must keep its order and its repeat: b,
    // a, b.
    loadSheet("common.plist", {{"a.png"}, {"b.png"}});
    host::PlistValue frames = host::PlistValue::makeArray();
    for (const char* name : {"b.png", "a.png", "b.png"})
        frames.items.push_back(plistDict({{"delayUnits", host::PlistValue::makeReal(1.0)},
                                          {"spriteframe", plistString(name)}}));
    const host::PlistValue entry =
        plistDict({{"delayPerUnit", host::PlistValue::makeReal(0.25)}, {"frames", frames}});
    write("ZhaomuAnimation.plist", plistXml(plistDict({{"animations", plistDict({{"QUV_Zhaomu_Juqi", entry}})}})));
    CCAnimation* animation = CustomActions::animationForZhaomuJuqi();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(shown(animation), (std::vector<std::string>{"b.png", "a.png", "b.png"}));
    // The delay per unit comes from the entry itself (0.25), not from a builder default.
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.25f);
}

// Every builder reads its own list and entry; the effect builders load their sheets
// first, the others find their frames already cached.
TEST_F(CustomActionsTest, EachBuilderReadsItsEntryAndItsSheets)
{
    // Only the common frames are loaded up front; the four effect sheets are just written, so
    // their frames can show up only if the builders load those sheets themselves.
    loadSheet("common.plist", {{"a.png"}, {"b.png"}, {"c.png"}});
    writeSheet("QUV_Texture_Effect_Upgrade.plist", {{"up1.png"}, {"up2.png"}}, true);
    writeSheet("QUV_Texture_Effect_Evolve.plist", {{"ev1.png"}}, true);
    writeSheet("QUV_Texture_Effect_Zhaocai_1.plist", {{"zc1.png"}}, true);
    writeSheet("QUV_Texture_Effect_Zhaocai_2.plist", {{"zc2.png"}}, true);
    write("ZhaomuAnimation.plist", animationList({{"QUV_Zhaomu_Juqi", {"a.png"}},
                                                  {"QUV_Zhaomu_Appear", {"b.png"}},
                                                  {"QUV_Zhaomu_Dianjiang_Open", {"c.png", "a.png"}}}));
    write("HechengAnimation.plist", animationList({{"QUV_Hecheng", {"b.png", "c.png"}}}));
    write("CardAnimations.plist", animationList({{"QUV_Anim_Card_Purple", {"a.png", "b.png"}},
                                                 {"QUV_Anim_Card_Blue", {"c.png"}}}));
    write("ZhaocaiAnimation.plist", animationList({{"QUV_Effect_Zhaocai", {"zc1.png", "zc2.png"}}}));
    write("HeroUpgradeAnimations.plist", animationList({{"QUV_Hero_Upgrade_Begin", {"up1.png"}},
                                                        {"QUV_Hero_Upgrade_Card_Fly", {"up2.png"}},
                                                        {"QUV_Hero_Upgrade_End", {"up1.png", "up2.png"}}}));
    write("HeroEvolveAnimation.plist", animationList({{"QUV_Character_Evolve", {"ev1.png"}},
                                                      {"QUV_Effect_Attribute_Add", {"ev1.png", "ev1.png"}}}));

    // Each case pairs a trace label, the builder and its expected frames; the card-colour cases
    // show that quality 4 reads the QUV_Anim_Card_Purple entry (a, b) and quality 3 reads
    // QUV_Anim_Card_Blue (c).
    const struct {
        const char* builder;
        std::function<CCAnimation*()> build;
        std::vector<std::string> frames;
    } cases[] = {
        {"zhaomu juqi", CustomActions::animationForZhaomuJuqi, {"a.png"}},
        {"zhaomu appear", CustomActions::animationForZhaomuAppear, {"b.png"}},
        {"zhaomu dianjiang open", CustomActions::animationForZhaomuDianjiangOpen, {"c.png", "a.png"}},
        {"hecheng", CustomActions::animationForHecheng, {"b.png", "c.png"}},
        {"card colour 4", [] { return CustomActions::animationForCardColor(4); }, {"a.png", "b.png"}},
        {"card colour 3", [] { return CustomActions::animationForCardColor(3); }, {"c.png"}},
        {"zhaocai", CustomActions::animationForZhaocai, {"zc1.png", "zc2.png"}},
        {"upgrade begin", CustomActions::animationForHeroUpgradeBegin, {"up1.png"}},
        {"upgrade card fly", CustomActions::animationForHeroUpgradeCardFly, {"up2.png"}},
        {"upgrade end", CustomActions::animationForHeroUpgradeEnd, {"up1.png", "up2.png"}},
        {"character evolve", CustomActions::animationForCharacterEvolve, {"ev1.png"}},
        {"attribute add", CustomActions::animationForAttributeAdd, {"ev1.png", "ev1.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.builder);
        CCAnimation* animation = c.build();
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(shown(animation), c.frames);
        // Every builder here gives delay per unit 0.1, a single loop and no restore of the
        // original frame.
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
        EXPECT_EQ(animation->getLoops(), 1u);
        EXPECT_FALSE(animation->getRestoreOriginalFrame());
        EXPECT_EQ(CCAnimationCache::sharedAnimationCache()->animationByName(c.builder), nullptr);
    }
    // Only qualities 3 and 4 have a card animation; 0, 1, 2, 5 and 999 all give null.
    for (int quality : {0, 1, 2, 5, 999})
        EXPECT_EQ(CustomActions::animationForCardColor(quality), nullptr) << quality;
}

TEST_F(CustomActionsTest, EveryCallParsesAFreshAnimation)
{
    loadSheet("common.plist", {{"a.png"}, {"b.png"}, {"c.png"}});
    write("HechengAnimation.plist", animationList({{"QUV_Hecheng", {"a.png", "b.png", "c.png"}, 0.1}}));
    // Both results are held by reference-counted pointers so each stays alive while the other is
    // built and the two are compared.
    CCRefPtr<CCAnimation> first(CustomActions::animationForHecheng());
    CCRefPtr<CCAnimation> second(CustomActions::animationForHecheng());
    ASSERT_TRUE(first && second);
    // Distinct objects with equal frames show that each call parses the list again instead of
    // handing back a stored animation.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(shown(first.get()), shown(second.get()));
    // Three frames of one delay unit each at 0.1 per unit give a duration of 0.3.
    EXPECT_FLOAT_EQ(first->getDuration(), 0.3f);

    // The list is read again: a changed file shows in the next animation.
    write("HechengAnimation.plist", animationList({{"QUV_Hecheng", {"c.png"}, 0.25}}));
    CCAnimation* third = CustomActions::animationForHecheng();
    EXPECT_EQ(shown(third), std::vector<std::string>{"c.png"});
    // One frame at 0.25 per unit gives 0.25, so the rewritten file was read.
    EXPECT_FLOAT_EQ(third->getDuration(), 0.25f);
}

// Frames missing from the cache are left out of the array; a missing delay is 0; a
// missing list or entry gives null with a line naming the file.
TEST_F(CustomActionsTest, GapsInTheListAreSkippedOrRefused)
{
    loadSheet("common.plist", {{"a.png"}, {"b.png"}});
    write("HechengAnimation.plist", animationList({{"QUV_Hecheng", {"a.png", "nowhere.png", "b.png"}, 0, false}}));
    CCAnimation* animation = CustomActions::animationForHecheng();
    ASSERT_NE(animation, nullptr);
    // The unknown name is dropped and the rest keep their order; the log counts entries from zero,
    // so frame 1 is nowhere.png, the second entry.
    EXPECT_EQ(shown(animation), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.0f);
    EXPECT_TRUE(logged("HechengAnimation.plist: animation QUV_Hecheng: frame 1 is not in the sprite-frame cache"));

    // This list has only the Blue entry, so quality 4 (Purple) finds nothing.
    write("CardAnimations.plist", animationList({{"QUV_Anim_Card_Blue", {"a.png"}}}));
    EXPECT_EQ(CustomActions::animationForCardColor(4), nullptr);
    EXPECT_TRUE(logged("CardAnimations.plist: has no animation QUV_Anim_Card_Purple"));
    // ZhaomuAnimation.plist is never written in this test, so the read itself fails.
    EXPECT_EQ(CustomActions::animationForZhaomuJuqi(), nullptr);
    EXPECT_TRUE(logged("ZhaomuAnimation.plist: cannot be read as an animation list"));
    // Here the animations key holds a string rather than a dictionary, which gives the
    // has-no-animations message.
    write("HeroEvolveAnimation.plist", plistXml(plistDict({{"animations", plistString("none")}})));
    EXPECT_EQ(CustomActions::animationForCharacterEvolve(), nullptr);
    EXPECT_TRUE(logged("HeroEvolveAnimation.plist: has no animations"));
}

// A sheet is read only while its texture is missing from the texture cache.
TEST_F(CustomActionsTest, EffectSheetLoadsOnlyWhileItsTextureIsMissing)
{
    writeSheet("QUV_Texture_Effect_Upgrade.plist", {{"up1.png"}, {"up2.png"}}, true);
    // The texture is not cached yet, so this call reads the sheet, adding both its frames and its
    // texture.
    CustomActions::loadAnimationTextureForHeroUpgrade();
    ASSERT_NE(frame("up1.png"), nullptr);
    ASSERT_NE(CCTextureCache::sharedTextureCache()->textureForKey("QUV_Texture_Effect_Upgrade.pvr.ccz"), nullptr);

    // Purging only the sprite frames leaves the texture cached, so the next call skips the sheet
    // and up1.png stays missing.
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CustomActions::loadAnimationTextureForHeroUpgrade();
    EXPECT_EQ(frame("up1.png"), nullptr);

    // Once the texture is purged as well, the next call reads the sheet again and the frame
    // returns.
    CCTextureCache::purgeSharedTextureCache();
    CustomActions::loadAnimationTextureForHeroUpgrade();
    EXPECT_NE(frame("up1.png"), nullptr);
}

TEST_F(CustomActionsTest, PanelsSlideOutOfSightAndBack)
{
    // At this scale the slide distance is 900 points: the panel at y 200 rises toward 1100 and
    // drops back from 1100.
    QuvUtils::m_ResolutionScale = 2.0f;  // 900 points
    CCRefPtr<CCNode> parent(CCNode::create());
    CCNode* panel = CCNode::create();
    panel->setPosition(CCPoint(100, 200));
    parent->addChild(panel);
    // Entering the parent starts the panel's scheduling, so its actions advance when tick is
    // called.
    parent->onEnter();

    // With false the panel stays in its parent when the slide ends.
    CustomActions::runHomeMenuDrawUpEffect(panel, nullptr, false);
    tick(0.15f);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(panel->getPositionY(), 200);
    EXPECT_LT(panel->getPositionY(), 200 + 450);  // ease-in: less than half way at half time
    // Once the effect ends the panel is hidden and put back at its start position, which is where
    // the drop-down starts from.
    tick(0.2f);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->getPosition().equals(CCPoint(100, 200)));

    // The drop-down shows the panel at once, moves it 900 above its place, then eases it back to y
    // 200.
    CustomActions::runHomeMenuDropDownEffect(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FLOAT_EQ(panel->getPositionY(), 1100);
    tick(0.15f);
    EXPECT_LT(panel->getPositionY(), 1100 - 450);  // ease-out: more than half way at half time
    EXPECT_GT(panel->getPositionY(), 200);
    tick(0.2f);
    EXPECT_TRUE(panel->getPosition().equals(CCPoint(100, 200)));
    EXPECT_TRUE(panel->isVisible());

    // Asked to, the panel leaves its parent once the callback has run.
    struct Probe : CCObject {
        CCNode* panel = nullptr;
        int calls = 0;
        bool hadParent = false;
        void done()
        {
            ++calls;
            hadParent = panel->getParent() != nullptr;
        }
    };
    CCRefPtr<Probe> probe = CCRefPtr<Probe>::adopt(new Probe());
    probe->panel = panel;
    // Keeps the panel alive once the effect removes it from its parent, so it can still be
    // inspected afterwards.
    CCRefPtr<CCNode> hold(panel);
    // With true, the probe's callback runs first (the panel still has its parent), and the panel
    // leaves its parent only after that.
    CustomActions::runHomeMenuDrawUpEffect(panel, CCCallFunc::create(probe.get(), callfunc_selector(Probe::done)), true);
    tick(0.35f);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(probe->hadParent);
    EXPECT_EQ(panel->getParent(), nullptr);
    // Balances the earlier onEnter.
    parent->onExit();
}

TEST_F(CustomActionsTest, RemovesTheAnimationsAListNames)
{
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();
    // Three empty animations go into the shared cache; the list file names two of them plus one,
    // never, that is absent.
    for (const char* name : {"walk", "hit", "idle"})
        cache->addAnimation(CCAnimation::createWithSpriteFrames(CCArray::create(), 0.1f), name);
    write("CharacterAnimation.plist", animationList({{"walk", {}}, {"hit", {}}, {"never", {}}}));
    write("SkillAnimation.plist", animationList({}));

    // Only the names in the list are removed: walk and hit go, idle stays, and the absent name
    // causes no failure.
    CustomActions::removeAnimationCacheForFile("CharacterAnimation.plist");
    EXPECT_EQ(cache->animationByName("walk"), nullptr);
    EXPECT_EQ(cache->animationByName("hit"), nullptr);
    EXPECT_NE(cache->animationByName("idle"), nullptr);
    // An empty list and a file that does not exist both leave the cache as it is.
    CustomActions::removeAnimationCacheForFile("SkillAnimation.plist");
    CustomActions::removeAnimationCacheForFile("Missing.plist");
    EXPECT_NE(cache->animationByName("idle"), nullptr);
}

} // namespace
