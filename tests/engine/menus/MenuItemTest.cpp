#include <functional>

#include "MenuTestSupport.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCSprite.h"

using namespace cc;
using namespace menutest;

namespace {

using MenuItemTest = MenuTest;

CCNode* image(float width, float height) {
    CCNode* node = CCNodeRGBA::create();
    node->setContentSize(CCSize(width, height));
    return node;
}

// Which of normal, selected and disabled shows ("-" for an image not set).
std::string shown(CCMenuItemSprite* item) {
    std::string s;
    for (CCNode* n : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
        s += !n ? '-' : n->isVisible() ? 'x' : '.';
    return s;
}

TEST_F(MenuItemTest, ImagesShowTheItemsState) {
    struct Case {
        const char* name;
        bool selected, disabled;
        std::function<void(CCMenuItemSprite*)> act;
        const char* expected;
    };
    auto select = [](CCMenuItemSprite* i) { i->selected(); };
    const Case cases[] = {
        {"new", true, true, [](CCMenuItemSprite*) {}, "x.."},
        {"pressed", true, true, select, ".x."},
        {"pressed, then released", true, true,
         [](CCMenuItemSprite* i) {
             i->selected();
             i->unselected();
         },
         "x.."},
        {"pressed without a selected image", false, true, select, "x-."},
        {"disabled", true, true, [](CCMenuItemSprite* i) { i->setEnabled(false); }, "..x"},
        {"disabled and enabled again", true, true,
         [](CCMenuItemSprite* i) {
             i->setEnabled(false);
             i->setEnabled(true);
         },
         "x.."},
        {"disabled without a disabled image", true, false, [](CCMenuItemSprite* i) { i->setEnabled(false); },
         "x.-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCMenuItemSprite* item = CCMenuItemSprite::create(image(30, 20), c.selected ? image(30, 20) : nullptr,
                                                          c.disabled ? image(30, 20) : nullptr, nullptr, nullptr);
        c.act(item);
        EXPECT_EQ(shown(item), c.expected);
    }
}

TEST_F(MenuItemTest, ImagesAreChildrenAtTheLowerLeftAndTheNormalOneGivesTheSize) {
    CCNode* normal = image(30, 20);
    CCNode* pressed = image(10, 10);
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, pressed, nullptr, nullptr, nullptr);
    EXPECT_TRUE(item->getContentSize().equals(CCSize(30, 20)));
    EXPECT_TRUE(item->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
    EXPECT_EQ(item->getChildByTag(1), normal);
    EXPECT_EQ(item->getChildByTag(2), pressed);
    EXPECT_TRUE(normal->getAnchorPoint().equals(CCPoint(0, 0)));
    EXPECT_TRUE(item->isCascadeOpacityEnabled() && item->isCascadeColorEnabled());

    // A node already in a role stays a single child.
    item->setSelectedImage(normal);
    item->setSelectedImage(pressed);
    item->setDisabledImage(normal);
    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(item->getSelectedImage(), pressed);
    EXPECT_EQ(item->getDisabledImage(), nullptr);

    // A new normal image replaces the old one and gives the item its size.
    CCNode* wider = image(60, 20);
    item->setNormalImage(wider);
    EXPECT_EQ(item->getChildrenCount(), 2u);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_TRUE(item->getContentSize().equals(CCSize(60, 20)));

    // Without a normal image the item measures nothing and pressing changes no image.
    item->setNormalImage(nullptr);
    EXPECT_TRUE(item->getContentSize().equals(CCSize(0, 0)));
    EXPECT_EQ(item->getChildrenCount(), 1u);
    item->selected();
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(shown(item), "-.-");
}

// Images removed by hand, not through their setters, leave no dangling slot behind:
// pressing, disabling or replacing afterwards touches only live images.
TEST_F(MenuItemTest, ImagesRemovedByHandAreForgotten) {
    const struct {
        const char* name;
        std::function<void(CCMenuItemSprite*)> remove;
        const char* left;  // what shows after pressing and disabling
        unsigned int children;  // after a new normal image
    } removals[] = {
        {"the selected image from its parent", [](CCMenuItemSprite* i) { i->getSelectedImage()->removeFromParent(); },
         ".-x", 2},
        {"the disabled image by tag", [](CCMenuItemSprite* i) { i->removeChildByTag(3); }, "x.-", 2},
        {"every child", [](CCMenuItemSprite* i) { i->removeAllChildren(); }, "---", 1},
    };
    for (const auto& r : removals) {
        SCOPED_TRACE(r.name);
        auto item = CCRefPtr<CCMenuItemSprite>(
            CCMenuItemSprite::create(image(30, 20), image(30, 20), image(30, 20), nullptr, nullptr));
        r.remove(item.get());
        CCPoolManager::sharedPoolManager()->pop();  // the removed images are gone for good
        item->selected();
        item->setEnabled(false);
        EXPECT_EQ(shown(item.get()), r.left);
        item->setNormalImage(image(10, 10));
        item->setEnabled(true);
        EXPECT_EQ(item->getChildrenCount(), r.children);
    }
}

TEST_F(MenuItemTest, ActivationCallsALiveTargetWithTheItem) {
    LoggedItem* item = LoggedItem::create("A", &log, receiver.get(), CCPoint(0, 0));
    EXPECT_EQ(receiver->retainCount(), 1u);  // the item does not keep its target alive
    item->activate();
    EXPECT_EQ(log, Log{"A activated"});

    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(log, Log{"A activated"});
    item->setEnabled(true);

    // The target goes first: the item notices and calls nothing.
    auto gone = CCRefPtr<Receiver>::adopt(new Receiver(&log));
    item->setTarget(gone.get(), menu_selector(Receiver::pressed));
    gone = nullptr;
    EXPECT_EQ(item->getTarget(), nullptr);
    item->activate();
    EXPECT_EQ(log, Log{"A activated"});
}

// Removes its sender from its parent when called.
struct Remover : CCObject {
    int calls = 0;
    void pressed(CCObject* sender) {
        ++calls;
        static_cast<CCNode*>(sender)->removeFromParent();
    }
};

TEST_F(MenuItemTest, ACallbackMayRemoveItsItem) {
    auto remover = CCRefPtr<Remover>::adopt(new Remover());
    CCMenuItem* item = CCMenuItem::create(remover.get(), menu_selector(Remover::pressed));
    item->setContentSize(CCSize(40, 40));
    auto menu = CCRefPtr<CCMenu>(CCMenu::create(item, NULL));
    CCPoolManager::sharedPoolManager()->pop();  // the menu's list is the item's only owner
    auto touch = touchAt(320, 480);
    ASSERT_TRUE(menu->ccTouchBegan(touch.get(), nullptr));
    menu->ccTouchEnded(touch.get(), nullptr);
    EXPECT_EQ(remover->calls, 1);
    EXPECT_EQ(menu->getChildrenCount(), 0u);
    EXPECT_EQ(menu->getState(), kCCMenuStateWaiting);
}

TEST_F(MenuItemTest, ImageItemsTakeTheirImagesFromSpriteFrames) {
    CCMenuItemImage* item = CCMenuItemImage::create();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getNormalImage(), nullptr);
    EXPECT_TRUE(item->getContentSize().equals(CCSize(0, 0)));
    EXPECT_TRUE(item->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));

    CCSpriteFrame* trimmed =
        CCSpriteFrame::createWithTexture(colourFrame(0)->getTexture(), CCRect(0, 0, 16, 16), false,
                                         CCPoint(2, 2), CCSize(24, 20));
    item->setNormalSpriteFrame(trimmed);
    auto* sprite = dynamic_cast<CCSprite*>(item->getNormalImage());
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(trimmed));
    // The frame's untrimmed size, with the sprite at the item's lower-left corner.
    EXPECT_TRUE(item->getContentSize().equals(CCSize(24, 20)));
    EXPECT_TRUE(sprite->getPosition().equals(CCPoint(0, 0)));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(CCPoint(0, 0)));

    // Each call makes a new sprite and drops the old one.
    item->setSelectedSpriteFrame(colourFrame(1));
    auto firstSelected = CCRefPtr<CCNode>(item->getSelectedImage());
    item->setSelectedSpriteFrame(colourFrame(2));
    EXPECT_EQ(firstSelected->getParent(), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 2u);
    item->setDisabledSpriteFrame(colourFrame(3));
    item->setEnabled(false);
    EXPECT_EQ(shown(item), "..x");
}

} // namespace
