/*
 * Tests of the base action classes: the defaults of a new action, how starting and stopping set
 * the target and the original target, and what a copy carries over. The local finite-time subclass
 * Fade reaches the base copy through a zone, so its own field and duration travel with the tag.
 * Nodes are held by ref pointers, and TearDown pops the shared autorelease pool after each test so
 * the actions made by create are released.
 */
#include <gtest/gtest.h>

#include "actions/CCAction.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCRefPtr.h"

using namespace cc;

namespace {

// A finite action of its own, to reach the base parts through a subclass.
class Fade : public CCFiniteTimeAction {
public:
    float level = 0.0f;

    CCObject* copyWithZone(CCZone* zone) override {
        // A zone holding an object means a further subclass asked for this copy, so that object is
        // filled in; otherwise a new Fade is made with one reference, which the caller adopts.
        Fade* copy = zone && zone->m_pCopyObject ? static_cast<Fade*>(zone->m_pCopyObject) : new Fade();
        // Handing the base a zone that holds the copy makes it fill in this object instead of
        // making its own, which is how the tag reaches the Fade copy.
        CCZone baseZone(copy);
        CCFiniteTimeAction::copyWithZone(&baseZone);
        copy->level = level;
        copy->setDuration(getDuration());
        return copy;
    }
};

class ActionTest : public ::testing::Test {
protected:
    // The node starts with one reference, so the retain counts of 1 checked later show that
    // running an action did not retain it.
    static CCRefPtr<CCNode> node() {
        auto n = CCRefPtr<CCNode>::adopt(new CCNode());
        n->init();
        return n;
    }

    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(ActionTest, NewActionHasNoTagAndNoTarget) {
    CCRefPtr<CCAction> action(CCAction::create());
    EXPECT_EQ(action->getTag(), kCCActionTagInvalid);
    EXPECT_EQ(action->getTag(), -1);
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getOriginalTarget(), nullptr);
    EXPECT_TRUE(action->isDone());

    // Made on the stack rather than by create, so its single reference comes from construction and
    // it is never autoreleased.
    Fade fade;
    EXPECT_EQ(fade.getDuration(), 0.0f);
    EXPECT_EQ(fade.reverse(), nullptr);
    EXPECT_EQ(fade.retainCount(), 1u);
}

TEST_F(ActionTest, StopClearsTheTargetAndKeepsTheOriginalTarget) {
    auto n = node();
    auto other = node();
    CCRefPtr<CCAction> action(CCAction::create());
    action->startWithTarget(n.get());
    EXPECT_EQ(action->getTarget(), n.get());
    EXPECT_EQ(action->getOriginalTarget(), n.get());
    action->stop();
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getOriginalTarget(), n.get());

    // Started again elsewhere, it follows the new node; targets are not retained.
    action->startWithTarget(other.get());
    EXPECT_EQ(action->getOriginalTarget(), other.get());
    EXPECT_EQ(n->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 1u);
}

TEST_F(ActionTest, CopyCarriesTheTagOnly) {
    auto n = node();
    CCRefPtr<CCAction> action(CCAction::create());
    action->setTag(17);
    action->startWithTarget(n.get());

    // The copy comes back with one reference and no autorelease, so it is adopted rather than
    // retained again.
    auto copy = CCRefPtr<CCAction>::adopt(static_cast<CCAction*>(action->copy()));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), action.get());
    EXPECT_EQ(copy->getTag(), 17);
    // Only the tag is copied; a copy of a started action has no target until it is started itself.
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_EQ(copy->getOriginalTarget(), nullptr);
    EXPECT_EQ(copy->retainCount(), 1u);
    EXPECT_EQ(copy->autoreleaseCount(), 0u);

    // A subclass reuses the base copy through the zone.
    Fade fade;
    fade.setTag(3);
    fade.setDuration(2.5f);
    fade.level = 0.75f;
    fade.startWithTarget(n.get());
    auto fadeCopy = CCRefPtr<Fade>::adopt(static_cast<Fade*>(fade.copy()));
    EXPECT_EQ(fadeCopy->getTag(), 3);
    EXPECT_EQ(fadeCopy->getDuration(), 2.5f);
    EXPECT_EQ(fadeCopy->level, 0.75f);
    EXPECT_EQ(fadeCopy->getTarget(), nullptr);
}

} // namespace
