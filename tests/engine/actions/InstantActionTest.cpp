/*
 * Tests of instant actions run through the fixture's action manager. Show and hide take effect on
 * the first frame after being added and are gone after it. Other tests cover remove-self with and
 * without cleanup, call actions that reach their receiver and the running node, how those calls
 * retain their receiver across copies and reverses, and the class each instant action reverses to.
 */
#include <typeinfo>

#include "ActionProbes.h"
#include "cocoa/TypeInfo.h"

using namespace cc;
using namespace actiontest;

namespace {

using InstantActionTest = ActionFixture;

TEST_F(InstantActionTest, ShowAndHideTakeEffectInTheNextFrameAndAreRemovedThen) {
    node->setVisible(false);
    auto show = run(CCShow::create());
    EXPECT_FALSE(node->isVisible());  // starting does not run it
    frame(0.1f);
    EXPECT_TRUE(node->isVisible());
    // Once it has taken effect, the action is no longer in the node's list.
    EXPECT_FALSE(running(show.get()));

    auto hide = run(CCHide::create());
    frame(0.1f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_FALSE(running(hide.get()));
}

TEST_F(InstantActionTest, RemoveSelfEndingASequenceRemovesAndCleansUpTheNode) {
    auto parent = makeNode<CCNode>();
    parent->addChild(node.get());
    // A 0.5 s delay, then removal from the parent with cleanup; the second of two 0.5 s frames
    // reaches it.
    auto sequence = run(CCSequence::create(CCDelayTime::create(0.5f), CCRemoveSelf::create(true), NULL));
    auto other = run(CCMoveBy::create(10, CCPoint(1, 1)));
    frames(2, 0.5f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // The cleanup took every action of the node, the running sequence included.
    EXPECT_FALSE(running(sequence.get()));
    EXPECT_FALSE(running(other.get()));
    // The move was taken by the cleanup, so a further frame leaves the node at the origin.
    frame(0.5f);
    EXPECT_TRUE(node->getPosition().equals(CCPoint(0, 0)));
}

TEST_F(InstantActionTest, CallActionsReachTheirTargetWithTheRunningNode) {
    auto counter = CCRefPtr<Counter>::adopt(new Counter());
    run(CCSequence::create(CCDelayTime::create(0.5f), CCCallFunc::create(counter.get(), callfunc_selector(Counter::hit)),
                           CCCallFuncN::create(counter.get(), callfuncN_selector(Counter::hitNode)), NULL));
    frames(2, 0.5f);
    EXPECT_EQ(counter->calls, 1);
    // The node version of the call is passed the node the sequence runs on.
    EXPECT_EQ(counter->nodes, (std::vector<CCNode*>{node.get()}));
}

// A call action keeps its target alive; each copy holds one reference more, and a
// reverse is such a copy.
TEST_F(InstantActionTest, CallActionsRetainTheirTarget) {
    auto counter = CCRefPtr<Counter>::adopt(new Counter());
    auto call = CCRefPtr<CCCallFunc>(CCCallFunc::create(counter.get(), callfunc_selector(Counter::hit)));
    // Two references: the test's own, plus the one the call action holds.
    EXPECT_EQ(counter->retainCount(), 2u);
    {
        auto copy = CCRefPtr<CCCallFunc>::adopt(static_cast<CCCallFunc*>(call->copy()));
        EXPECT_EQ(counter->retainCount(), 3u);
        // The reverse comes from create-style code and is autoreleased, so it is retained here
        // rather than adopted.
        auto reverse = CCRefPtr<CCFiniteTimeAction>(call->reverse());
        EXPECT_EQ(typeid(*reverse), typeid(CCCallFunc));
        run(reverse.get());
        frame(0.1f);
        EXPECT_EQ(counter->calls, 1);
    }
    // Leaving the scope dropped the copy and this hold on the reverse; popping the pool drops the
    // reverse's autorelease reference, which leaves the counter held by the test and by the call.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(counter->retainCount(), 2u);

    auto callN = CCRefPtr<CCCallFuncN>(CCCallFuncN::create(counter.get(), callfuncN_selector(Counter::hitNode)));
    auto copyN = CCRefPtr<CCCallFuncN>::adopt(static_cast<CCCallFuncN*>(callN->copy()));
    run(copyN.get());
    frame(0.1f);
    EXPECT_EQ(counter->nodes, (std::vector<CCNode*>{node.get()}));
    // The node version of the call reports the type hash of the plain call class.
    EXPECT_EQ(callN->getClassTypeInfo(), TypeInfo::hashOfType<CCCallFunc>());

    call = nullptr;
    callN = nullptr;
    copyN = nullptr;
    CCPoolManager::sharedPoolManager()->pop();
    // With every call action released, only the test's own reference is left.
    EXPECT_EQ(counter->retainCount(), 1u);
}

TEST_F(InstantActionTest, Reverses) {
    struct Case {
        const char* name;
        CCFiniteTimeAction* action;
        const std::type_info& reverseType;
    };
    const Case cases[] = {
        {"show", CCShow::create(), typeid(CCHide)},
        {"hide", CCHide::create(), typeid(CCShow)},
        {"remove self", CCRemoveSelf::create(false), typeid(CCRemoveSelf)},
        {"plain instant", new CCActionInstant(), typeid(CCActionInstant)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.action->setTag(3);
        CCFiniteTimeAction* reverse = c.action->reverse();
        ASSERT_NE(reverse, nullptr);
        EXPECT_EQ(typeid(*reverse), c.reverseType);
        // Each reverse is an instant again, with a duration of 0.
        EXPECT_EQ(reverse->getDuration(), 0);
    }
    cases[3].action->release();

    // A reversed remove keeps its cleanup choice: the node keeps its actions.
    auto parent = makeNode<CCNode>();
    parent->addChild(node.get());
    auto move = run(CCMoveBy::create(10, CCPoint(1, 0)));
    // The reverse of a remove without cleanup takes the node off its parent and leaves its actions
    // running.
    run(CCRemoveSelf::create(false)->reverse());
    frame(0.1f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_TRUE(running(move.get()));
}

} // namespace
