/*
 * Tests components attached to nodes: adding under a unique name, removing by name or by object,
 * per-frame updates in the order of adding, detaching when the node is destroyed, and an empty
 * container. NamedComponent writes each enter, exit and update to the shared journal, and the
 * tests compare the journal with the events they expect.
 */
#include "NodeTestSupport.h"
#include "support/component/CCComponent.h"
#include "support/component/CCComponentContainer.h"

using namespace cc;
using nodetest::journal;
using nodetest::note;

namespace {

using Journal = std::vector<std::string>;

class NamedComponent : public CCComponent {
public:
    // The component's name is its key on the node, so two components with the same name cannot
    // both be attached.
    static NamedComponent* create(const char* name)
    {
        NamedComponent* component = new NamedComponent();
        component->setName(name);
        component->autorelease();
        return component;
    }
    void onEnter() override { note(std::string(getName()) + ".enter"); }
    void onExit() override { note(std::string(getName()) + ".exit"); }
    void update(float) override { note(std::string(getName()) + ".update"); }
};

class ComponentTest : public nodetest::NodeTest {};

TEST_F(ComponentTest, AddAttachesOnceUnderItsName)
{
    CCNode* node = CCNode::create();
    NamedComponent* first = NamedComponent::create("ai");
    NamedComponent* second = NamedComponent::create("ai");
    // The retain count before adding, to show that adding takes exactly one reference.
    const unsigned int refs = first->retainCount();

    EXPECT_TRUE(node->addComponent(first));
    // A second component with a name already in use is rejected and left without an owner.
    EXPECT_FALSE(node->addComponent(second));
    EXPECT_EQ(node->getComponent("ai"), first);
    EXPECT_EQ(first->getOwner(), node);
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(first->retainCount(), refs + 1);
    // Adding calls onEnter at once, even though the node is not running.
    EXPECT_EQ(journal(), (Journal{"ai.enter"}));
}

TEST_F(ComponentTest, RemoveByNameMatchesTheWholeName)
{
    CCNode* node = CCNode::create();
    EXPECT_FALSE(node->removeComponent("ab"));  // no dictionary yet
    NamedComponent* ab = NamedComponent::create("ab");
    node->addComponent(ab);
    journal().clear();

    // Neither a prefix nor a longer name matches; only the exact name "ab" removes the component.
    EXPECT_FALSE(node->removeComponent("a"));
    EXPECT_FALSE(node->removeComponent("abc"));
    EXPECT_TRUE(node->removeComponent("ab"));
    EXPECT_EQ(ab->getOwner(), nullptr);
    EXPECT_EQ(node->getComponent("ab"), nullptr);
    EXPECT_EQ(journal(), (Journal{"ab.exit"}));
}

TEST_F(ComponentTest, RemoveByObjectReportsWhetherItWasThere)
{
    CCNode* node = CCNode::create();
    NamedComponent* kept = NamedComponent::create("kept");
    NamedComponent* stranger = NamedComponent::create("stranger");
    EXPECT_FALSE(node->removeComponent(kept));
    node->addComponent(kept);
    journal().clear();

    // Removing a component that was never added returns false and calls no callbacks.
    EXPECT_FALSE(node->removeComponent(stranger));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(node->getComponent("kept"), kept);

    EXPECT_TRUE(node->removeComponent(kept));
    EXPECT_EQ(journal(), (Journal{"kept.exit"}));
}

TEST_F(ComponentTest, ScheduledNodeUpdatesItsComponentsInOrder)
{
    CCNode* node = CCNode::create();
    node->addComponent(NamedComponent::create("b"));
    node->addComponent(NamedComponent::create("a"));
    node->onEnter();
    node->scheduleUpdate();
    journal().clear();

    tick(0.1f);
    // Updates follow the order of adding, b then a, not the names.
    EXPECT_EQ(journal(), (Journal{"b.update", "a.update"}));
    journal().clear();

    // Removing all detaches each and also unschedules the owner's update.
    node->removeAllComponents();
    EXPECT_EQ(journal(), (Journal{"b.exit", "a.exit"}));
    journal().clear();
    tick(0.1f);
    // The tick after removeAllComponents writes nothing, so the owner's update no longer runs.
    EXPECT_TRUE(journal().empty());
    node->onExit();
}

TEST_F(ComponentTest, DestroyedNodeDetachesItsComponents)
{
    CCRefPtr<NamedComponent> component(NamedComponent::create("c"));
    // Created with new and never autoreleased, so release drops the only reference and destroys
    // the node.
    CCNode* node = new CCNode();
    node->addComponent(component.get());
    journal().clear();
    node->release();
    EXPECT_EQ(journal(), (Journal{"c.exit"}));
    // The CCRefPtr keeps the component alive after its owner is gone, so its cleared owner can be
    // checked.
    EXPECT_EQ(component->getOwner(), nullptr);
}

TEST_F(ComponentTest, ContainerStartsEmpty)
{
    // A container with no owner.
    CCComponentContainer container(NULL);
    EXPECT_TRUE(container.isEmpty());
    EXPECT_EQ(container.get("x"), nullptr);
    // removeAll and visit on an empty container do nothing.
    container.removeAll();
    container.visit(0.1f);
    EXPECT_TRUE(container.isEmpty());
}

} // namespace
