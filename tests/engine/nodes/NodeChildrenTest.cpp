/*
 * Tests how a node keeps, orders, finds and removes its children, including callbacks and
 * destructors that change the child array during a walk. drawOrder visits a tree and returns the
 * journal of draws, so draw order can be compared as lists of names. Children are drawn sorted by
 * z-order and then by order of arrival; negative z draws before the parent. HookNode and
 * SiblingRemover run code in the middle of a draw, an exit or a destructor, to check that the
 * array stays sound when it changes under a walk.
 */
#include <functional>

#include "NodeTestSupport.h"
#include "cocoa/CCArray.h"

using namespace cc;
using nodetest::journal;
using nodetest::JournalNode;

namespace {

using Journal = std::vector<std::string>;

class NodeChildrenTest : public nodetest::NodeTest {
protected:
    // Clears the journal before and after the visit, so each call returns only the names drawn by
    // that visit.
    Journal drawOrder(CCNode* root)
    {
        journal().clear();
        root->visit();
        Journal out = journal();
        journal().clear();
        return out;
    }
};

TEST_F(NodeChildrenTest, NegativeZChildrenDrawBeforeTheParent)
{
    JournalNode* parent = JournalNode::create("P");
    parent->addChild(JournalNode::create("+1"), 1);
    parent->addChild(JournalNode::create("-1"), -1);
    parent->addChild(JournalNode::create("0"), 0);

    // Children with negative z draw before the parent and the rest after it, each in ascending z.
    EXPECT_EQ(drawOrder(parent), (Journal{"-1", "P", "0", "+1"}));
}

TEST_F(NodeChildrenTest, EqualZDrawsInArrivalOrderAndReorderGoesLast)
{
    JournalNode* parent = JournalNode::create("P");
    JournalNode* a = JournalNode::create("A");
    JournalNode* b = JournalNode::create("B");
    parent->addChild(a, 0);
    parent->addChild(b, 0);
    EXPECT_EQ(drawOrder(parent), (Journal{"P", "A", "B"}));

    // Drawn children compare equal on arrival; the re-ordered one carries a fresh number.
    parent->reorderChild(a, 0);
    EXPECT_EQ(drawOrder(parent), (Journal{"P", "B", "A"}));
    // A second visit gives the same order: the sort is stable once the arrival numbers are set.
    EXPECT_EQ(drawOrder(parent), (Journal{"P", "B", "A"}));

    // A child added later goes behind its z-order peers.
    parent->addChild(JournalNode::create("C"), 0);
    EXPECT_EQ(drawOrder(parent), (Journal{"P", "B", "A", "C"}));
}

TEST_F(NodeChildrenTest, SetZOrderReordersOnlyThroughAParent)
{
    JournalNode* lone = JournalNode::create("lone");
    lone->setZOrder(5);
    EXPECT_EQ(lone->getZOrder(), 5);
    // A node without a parent just stores its z-order; there is no parent to mark for re-sorting.
    EXPECT_FALSE(lone->reorderDirty());

    JournalNode* parent = JournalNode::create("P");
    JournalNode* a = JournalNode::create("A");
    JournalNode* b = JournalNode::create("B");
    parent->addChild(a, 1);
    parent->addChild(b, 2);
    EXPECT_EQ(drawOrder(parent), (Journal{"P", "A", "B"}));
    a->setZOrder(3);
    // Changing a child's z marks its parent for re-sorting at the next visit.
    EXPECT_TRUE(parent->reorderDirty());
    EXPECT_EQ(drawOrder(parent), (Journal{"P", "B", "A"}));
    a->setZOrder(-3);
    EXPECT_EQ(drawOrder(parent), (Journal{"A", "P", "B"}));
}

TEST_F(NodeChildrenTest, InvisibleNodeHidesItsSubtreeAndKeepsItsArrival)
{
    JournalNode* parent = JournalNode::create("P");
    JournalNode* hidden = JournalNode::create("H");
    hidden->addChild(JournalNode::create("HC"));
    parent->addChild(hidden);
    parent->addChild(JournalNode::create("V"));
    hidden->setVisible(false);
    const unsigned int arrival = hidden->getOrderOfArrival();
    // The arrival number is set when the child is added, so it is not zero.
    ASSERT_NE(arrival, 0u);

    EXPECT_EQ(drawOrder(parent), (Journal{"P", "V"}));
    // Skipping an invisible node neither draws its children nor changes its arrival number.
    EXPECT_EQ(hidden->getOrderOfArrival(), arrival);
}

TEST_F(NodeChildrenTest, AddChildTakesTagAndZAndRetains)
{
    CCNode* parent = CCNode::create();
    // The children array is created only on the first add, so it is null before.
    EXPECT_EQ(parent->getChildren(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    CCNode* child = CCNode::create();
    child->setTag(9);
    child->_setZOrder(4);
    const unsigned int refs = child->retainCount();
    // The one-argument addChild keeps the child's own tag and z-order.
    parent->addChild(child);
    EXPECT_EQ(child->retainCount(), refs + 1);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getTag(), 9);
    EXPECT_EQ(child->getZOrder(), 4);
    ASSERT_NE(parent->getChildren(), nullptr);
    // The first add creates the array with room for 4 children.
    EXPECT_EQ(parent->getChildren()->capacity(), 4u);

    CCNode* other = CCNode::create();
    parent->addChild(other, 2, 7);
    EXPECT_EQ(other->getTag(), 7);
    EXPECT_EQ(other->getZOrder(), 2);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeChildrenTest, ChildByTagFindsTheFirstInArrayOrder)
{
    CCNode* parent = CCNode::create();
    CCNode* first = CCNode::create();
    CCNode* second = CCNode::create();
    parent->addChild(first, 0, 3);
    parent->addChild(second, -1, 3);
    // Both children have tag 3, but lookup goes through the array in order, and with no visit yet
    // that is the order of adding, so it finds first despite second's lower z.
    EXPECT_EQ(parent->getChildByTag(3), first);
    EXPECT_EQ(parent->getChildByTag(4), nullptr);
    EXPECT_EQ(CCNode::create()->getChildByTag(3), nullptr);
}

TEST_F(NodeChildrenTest, RemovingStrangersAndMissingTagsChangesNothing)
{
    CCNode* parent = CCNode::create();
    CCNode* child = CCNode::create();
    parent->addChild(child, 0, 1);
    CCNode* stranger = CCNode::create();
    const unsigned int refs = stranger->retainCount();

    // None of these touch the parent: the stranger is not its child, tag 42 matches nothing, and
    // the stranger has no parent.
    parent->removeChild(stranger);
    parent->removeChildByTag(42);
    stranger->removeFromParent();
    EXPECT_EQ(stranger->retainCount(), refs);
    EXPECT_EQ(parent->getChildrenCount(), 1u);

    parent->removeChildByTag(1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeChildrenTest, DestroyedParentClearsChildrenWithoutCallbacks)
{
    CCRefPtr<JournalNode> child(JournalNode::create("C"));
    {
        CCNode* parent = new CCNode();
        parent->addChild(child.get());
        // Enter and exit run before release, so that release itself must write nothing to the
        // journal.
        parent->onEnter();
        journal().clear();
        parent->onExit();
        journal().clear();
        parent->release();
    }
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(child->retainCount(), 2u);  // ours and the pool's entry
}

// A child whose callbacks run a given piece of code.
class HookNode : public JournalNode {
public:
    // The constructor is private, so nodes come only from here, already autoreleased.
    static HookNode* create(const std::string& name)
    {
        HookNode* node = new HookNode(name);
        node->autorelease();
        return node;
    }
    // Runs after JournalNode's own draw, which has already written the name.
    std::function<void()> onDraw;
    // Runs after JournalNode's own exit.
    std::function<void()> onExitHook;
    void draw() override
    {
        JournalNode::draw();
        if (onDraw)
            onDraw();
    }
    void onExit() override
    {
        JournalNode::onExit();
        if (onExitHook)
            onExitHook();
    }

private:
    using JournalNode::JournalNode;
};

TEST_F(NodeChildrenTest, CallbacksMayChangeTheChildrenBeingWalked)
{
    JournalNode* parent = JournalNode::create("P");
    HookNode* a = HookNode::create("A");
    JournalNode* b = JournalNode::create("B");
    parent->addChild(a);
    parent->addChild(b);

    // A removes itself and its sibling, then adds five more children while drawn, so the
    // array is emptied and regrown under the walk.
    a->onDraw = [parent, a, b] {
        parent->removeChild(b);
        a->removeFromParent();
        for (int i = 0; i < 5; ++i)
            parent->addChild(JournalNode::create("N"));
    };
    const Journal drawn = drawOrder(parent);
    // Only P and A are checked; A's removal during its own draw must not crash the walk, and the
    // new children's later place in the draw is not asserted.
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], "P");
    EXPECT_EQ(drawn[1], "A");
    EXPECT_EQ(parent->getChildrenCount(), 5u);

    // Exits that remove siblings: the walk never reads a freed slot.
    JournalNode* root = JournalNode::create("R");
    HookNode* x = HookNode::create("X");
    root->addChild(x);
    for (int i = 0; i < 3; ++i)
        root->addChild(JournalNode::create("Y"));
    // X's exit empties root while root's onExit is still walking its children.
    x->onExitHook = [root] { root->removeAllChildren(); };
    root->onEnter();
    root->onExit();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

} // namespace

// A node whose destructor removes another node from its parent (a panel hiding the busy
// overlay it shares a parent with, on its way out).
class SiblingRemover : public CCNode {
public:
    // The parent is held as a plain pointer, so it must outlive this node.
    SiblingRemover(CCNode* parent, CCNode* sibling) : m_parent(parent), m_sibling(sibling) {}
    // Removing the sibling from inside this destructor changes the parent's array while the parent
    // is still removing this node.
    ~SiblingRemover() override { m_parent->removeChild(m_sibling); }

private:
    CCNode* m_parent;
    CCNode* m_sibling;
};

TEST_F(NodeChildrenTest, RemovedChildWhoseDestructorRemovesASiblingLeavesTheArraySound)
{
    for (bool removeAll : {false, true}) {
        SCOPED_TRACE(removeAll ? "remove all" : "remove one");
        // CCRefPtr keeps the parent alive while the panel's destructor calls back into it.
        CCRefPtr<CCNode> parent(CCNode::create());
        CCNode* before = CCNode::create();
        CCNode* overlay = CCNode::create();
        parent->addChild(before);
        // Created with new and released once added, so the parent holds the only reference and
        // removing the panel destroys it at once.
        SiblingRemover* panel = new SiblingRemover(parent.get(), overlay);
        parent->addChild(panel);
        panel->release();
        parent->addChild(overlay);
        CCNode* after = CCNode::create();
        parent->addChild(after);
        if (removeAll) {
            // removeAll destroys the panel partway through; its destructor removes overlay too,
            // and the count must still end at 0.
            parent->removeAllChildren();
            EXPECT_EQ(parent->getChildrenCount(), 0u);
        } else {
            panel->removeFromParent();
            ASSERT_EQ(parent->getChildrenCount(), 2u);
            // Removing panel also removes overlay through the destructor, leaving before and after
            // in their order.
            EXPECT_EQ(parent->getChildren()->objectAtIndex(0), before);
            EXPECT_EQ(parent->getChildren()->objectAtIndex(1), after);
        }
    }
}
