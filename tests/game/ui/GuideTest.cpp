#include <algorithm>
#include <cmath>

#include "UILayouts.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInterval.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "sprite_nodes/CCSprite.h"
#include "touch_dispatcher/CCTouchHandler.h"
#include "UI/CustomSprites.h"
#include "UI/GuideSpotLightControl.h"
#include "UI/GuideTipControl.h"
#include "UI/MenuItemButton.h"
#include "UI/TableViewPro.h"

using namespace cc;
using namespace uitest;
using testsupport::nearPixel;

namespace {

// White under the shade: black at alpha 200, blended into the cleared texture (so 0.6
// alpha), stored in 4-bit steps.
const Pixel kShaded{102, 102, 102, 194};
const Pixel kShadedRed{102, 0, 0, 194};

class GuideTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        std::vector<FrameArt> frames = layoutFrames();
        frames.push_back({"disc.png", 40, 40, kRed, true});
        frames.push_back({"bar.png", 40, 20, kRed});
        writeOverlayLayouts(*m_Folders);
        loadSheet("ui.plist", frames);
        scene = runMainScene();
        scene->addChild(CCLayerColor::create(ccc4(255, 255, 255, 255)), -10);
        taps = CCRefPtr<Taps>::adopt(new Taps());
    }

    // A menu item at (x, y) of a menu at the origin, its face the frame, anchored at its
    // lower-left corner so that the face covers (x, y) to (x + w, y + h).
    CCMenuItemImage* button(const char* face, float x, float y)
    {
        CCMenuItemImage* item = tappableItem(scene, face, x, y, taps.get());
        item->setAnchorPoint(CCPointZero);
        return item;
    }

    GuideSpotLightControl* spotlightOn(CCNode* node)
    {
        GuideSpotLightControl* spotlight = GuideSpotLightControl::control();
        EXPECT_NE(spotlight, nullptr);
        if (!spotlight)
            return nullptr;
        spotlight->setHighlightNode(node);
        spotlight->setHintString("点这里");
        spotlight->show();
        tick(1.0f);
        return spotlight;
    }

    // A spotlight on the node, shown, whose arrow has its tip at its foot, as the arrow
    // stands on the edge of what it points at.
    GuideSpotLightControl* footedSpotlightOn(CCNode* node, const char* hint)
    {
        GuideSpotLightControl* spotlight = GuideSpotLightControl::control();
        EXPECT_NE(spotlight, nullptr);
        if (!spotlight)
            return nullptr;
        spotlight->getArrowSprite()->setAnchorPoint(CCPoint(0.5f, 0));
        spotlight->setHighlightNode(node);
        spotlight->setHintString(hint);
        spotlight->show();
        return spotlight;
    }

    // Where a footed arrow points: its lower edge's middle pointing down, its upper edge's
    // pointing up.
    static CCPoint arrowTip(GuideSpotLightControl* spotlight)
    {
        CCSprite* arrow = spotlight->getArrowSprite();
        const CCRect box = arrow->boundingBox();
        return CCPoint(box.getMinX() + box.size.width / 2, arrow->isFlipY() ? box.getMaxY() : box.getMinY());
    }

    bool claims(GuideSpotLightControl* spotlight, float x, float y)
    {
        CCRefPtr<CCTouch> touch = CCRefPtr<CCTouch>::adopt(new CCTouch());
        touch->setTouchInfo(0, x, 960 - y);
        return spotlight->ccTouchBegan(touch.get(), nullptr);
    }

    CCScene* scene = nullptr;
    CCRefPtr<Taps> taps;
};

// The hole has the node's own shape; touches reach the button only inside its box.
TEST_F(GuideTest, CircularIconLeavesACircularHole)
{
    CCMenuItemImage* item = button("disc.png", 180, 180);
    GuideSpotLightControl* spotlight = spotlightOn(item->getNormalImage());
    ASSERT_NE(spotlight, nullptr);
    EXPECT_EQ(spotlight->getParent(), scene);
    EXPECT_EQ(spotlight->getZOrder(), 1);
    EXPECT_EQ(director->getTouchDispatcher()->findHandler(spotlight)->getPriority(), -130);
    EXPECT_TRUE(logged("sz:40"));

    render(scene);
    EXPECT_TRUE(nearPixel(readPixel(200, 200), kRed, 8));    // centre of the disc
    EXPECT_TRUE(nearPixel(readPixel(182, 182), kShaded, 8));  // inside its square, outside the disc
    EXPECT_TRUE(nearPixel(readPixel(200, 170), kShaded, 8));
    EXPECT_TRUE(nearPixel(readPixel(500, 700), kShaded, 8));

    tap(200, 200);
    EXPECT_EQ(taps->count, 1);
    tap(219.5f, 200);
    EXPECT_EQ(taps->count, 2);
    tap(221, 200);  // one point outside
    tap(200, 300);
    EXPECT_EQ(taps->count, 2);
}

// Scale and rotation of the node and its ancestors move the hole and the touch area.
TEST_F(GuideTest, HoleFollowsTheWholeTransform)
{
    const struct {
        const char* name;
        float scale;
        float rotation;
        CCPoint inside;   // lit and passed through
        CCPoint outside;  // shaded and swallowed, though inside the untransformed bar
    } cases[] = {
        {"scaled", 2, 0, CCPoint(470, 630), CCPoint(420, 490)},
        {"scaled and turned", 2, 90, CCPoint(430, 530), CCPoint(430, 610)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCNode* holder = CCNode::create();
        holder->setPosition(CCPoint(400, 600));
        holder->setScale(c.scale);
        holder->setRotation(c.rotation);
        CCSprite* bar = CCSprite::createWithSpriteFrameName("bar.png");
        bar->setAnchorPoint(CCPointZero);
        holder->addChild(bar);
        scene->addChild(holder);
        GuideSpotLightControl* spotlight = spotlightOn(bar);
        ASSERT_NE(spotlight, nullptr);

        render(scene);
        EXPECT_TRUE(nearPixel(readPixel(int(c.inside.x), int(c.inside.y)), kRed, 8));
        EXPECT_TRUE(nearPixel(readPixel(int(c.outside.x), int(c.outside.y)), kShaded, 8));
        EXPECT_FALSE(claims(spotlight, c.inside.x, c.inside.y));
        EXPECT_TRUE(claims(spotlight, c.outside.x, c.outside.y));
        spotlight->removeFromParent();
        holder->removeFromParent();
    }
}

// Below the middle the arrow stands above the node pointing down, the hint above it;
// above the middle, below and pointing up, the hint below.
TEST_F(GuideTest, ArrowAndHintStandOnTheFarSide)
{
    const struct {
        float y;
        bool flipped;
        float arrowY;
        float hintY;
    } cases[] = {{200, false, 240, 280}, {800, true, 770, 740}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        GuideSpotLightControl* spotlight = spotlightOn(button("disc.png", 200, c.y)->getNormalImage());
        ASSERT_NE(spotlight, nullptr);
        CCSprite* arrow = spotlight->getArrowSprite();
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_EQ(arrow->isFlipY(), c.flipped);
        EXPECT_FLOAT_EQ(arrow->getPositionX(), 220);
        EXPECT_FLOAT_EQ(arrow->getPositionY(), c.arrowY);
        EXPECT_FLOAT_EQ(spotlight->getHintNode()->getPositionY(), c.hintY);
        EXPECT_FLOAT_EQ(spotlight->getHintNode()->getPositionX(), 320);
        EXPECT_TRUE(spotlight->getHintNode()->isVisible());
        EXPECT_EQ(spotlight->getDarkenSprite()->getZOrder(), arrow->getZOrder() - 1);
        spotlight->removeFromParent();
    }
}

// Whether two boxes share more than a hair (touching edges do not cover).
bool covers(const CCRect& a, const CCRect& b)
{
    return a.getMinX() < b.getMaxX() - 1 && b.getMinX() < a.getMaxX() - 1 && a.getMinY() < b.getMaxY() - 1 &&
           b.getMinY() < a.getMaxY() - 1;
}

// On a list's row, where the far side covers the next row, the arrow and hint find room
// that covers no other row and no word: past the other side of the row, or beside each
// other where only a strip is left. What shows over the spotlight does not count.
TEST_F(GuideTest, HintBesideAListRowCoversNoOtherRow)
{
    const struct {
        const char* name;
        std::vector<float> rows;  // bottoms of rows 560 x 148 at x 40; the last is lit
        float barTop;             // a bar of words along the bottom, 0 for none
        bool popup;               // words over the spotlight where the hint would stand
        bool flipped;
    } cases[] = {
        {"second of two rows: below it", {488, 340}, 0, false, true},
        {"third of three over a bar: beside the arrow", {488, 340, 192}, 140, false, true},
        {"lone row under a popup: above it", {340}, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCLayer* screen = CCLayer::create();
        scene->addChild(screen);
        std::vector<CCRect> others;
        CCNode* lit = nullptr;
        for (float bottom : c.rows) {
            auto* row = extension::CCTableViewCell::create();
            row->setContentSize(CCSize(560, 148));
            row->setPosition(CCPoint(40, bottom));
            // The row's frame: what the hole shows of it, and the arrow points at.
            CCSprite* frame = CCSprite::create();
            frame->setTextureRect(CCRect(0, 0, 560, 148));
            frame->setAnchorPoint(CCPointZero);
            row->addChild(frame);
            CCLabelTTF* name = CCLabelTTF::create("沉木小径", "", 20);
            name->setPosition(CCPoint(280, 74));
            row->addChild(name);
            screen->addChild(row);
            others.push_back(row->boundingBox());
            lit = row;
        }
        others.pop_back();
        if (c.barTop > 0) {
            CCLabelTTF* bar = CCLabelTTF::create("主城", "", 20, CCSize(640, c.barTop), kCCTextAlignmentCenter);
            bar->setAnchorPoint(CCPointZero);
            screen->addChild(bar);
            others.push_back(bar->boundingBox());
        }
        CCLayer* popup = CCLayer::create();
        if (c.popup) {
            CCLabelTTF* words = CCLabelTTF::create("公告", "", 20, CCSize(640, 100), kCCTextAlignmentCenter);
            words->setAnchorPoint(CCPointZero);
            words->setPosition(CCPoint(0, 500));
            popup->addChild(words);
        }
        scene->addChild(popup, 10);

        GuideSpotLightControl* spotlight = spotlightOn(lit);
        ASSERT_NE(spotlight, nullptr);
        const CCRect row = lit->boundingBox(), arrow = spotlight->getArrowSprite()->boundingBox(),
                     hint = spotlight->getHintNode()->boundingBox();
        EXPECT_EQ(spotlight->getArrowSprite()->isFlipY(), c.flipped);
        for (const CCRect& other : others) {
            EXPECT_FALSE(covers(arrow, other)) << "the arrow covers another row or word";
            EXPECT_FALSE(covers(hint, other)) << "the hint covers another row or word";
        }
        EXPECT_FALSE(covers(hint, row)) << "the hint covers its row";
        EXPECT_TRUE(CCRect(0, 0, 640, 960).containsPoint(hint.origin));
        EXPECT_TRUE(CCRect(0, 0, 640, 960).containsPoint(CCPoint(hint.getMaxX(), hint.getMaxY())));
        // The arrow points at its row: over or under it, at its edge.
        EXPECT_GE(arrow.getMinX(), row.getMinX());
        EXPECT_LE(arrow.getMaxX(), row.getMaxX());
        EXPECT_NEAR(c.flipped ? arrow.getMaxY() : arrow.getMinY(), c.flipped ? row.getMinY() : row.getMaxY(),
                    spotlight->getArrowSprite()->getContentSize().height / 2 + 1);
        spotlight->removeFromParent();
        popup->removeFromParent();
        screen->removeFromParent();
    }
}

// A picture of the size of a panel, its lower left corner at (x, y).
CCSprite* panelAt(CCNode* parent, float x, float y, float width, float height)
{
    CCSprite* panel = CCSprite::create();
    panel->setTextureRect(CCRect(0, 0, width, height));
    panel->setAnchorPoint(CCPointZero);
    panel->setPosition(CCPoint(x, y));
    parent->addChild(panel);
    return panel;
}

// The words lie wholly within a panel or wholly outside it, where a place beside the arrow
// allows: not half in a list's frame and half over the bar below it, nor past a panel's
// side; and they still cover no row or word.
TEST_F(GuideTest, TheWordsLieAcrossNoPanelsEdge)
{
    const struct {
        const char* what;
        std::vector<CCRect> panels;
        std::vector<CCRect> rows;    // list rows on the panels
        std::vector<CCRect> words;   // lines of words
        CCPoint button;              // the lit button's lower left corner, 40 x 40
    } cases[] = {
        {"a bar's button under a list's rows", {CCRect(0, 0, 640, 50), CCRect(20, 60, 600, 500)},
         {CCRect(40, 440, 560, 100), CCRect(40, 320, 560, 100), CCRect(40, 100, 560, 200)}, {}, CCPoint(20, 5)},
        {"a button by a panel's side between words", {CCRect(20, 200, 400, 400)}, {},
         {CCRect(40, 365, 360, 35), CCRect(40, 225, 360, 50)}, CCPoint(350, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCLayer* screen = CCLayer::create();
        scene->addChild(screen);
        for (const CCRect& panel : c.panels)
            panelAt(screen, panel.origin.x, panel.origin.y, panel.size.width, panel.size.height);
        std::vector<CCRect> clear = c.rows;
        for (const CCRect& box : c.rows) {
            auto* row = extension::CCTableViewCell::create();
            row->setContentSize(box.size);
            row->setPosition(box.origin);
            screen->addChild(row);
        }
        for (const CCRect& box : c.words) {
            CCLabelTTF* words = CCLabelTTF::create("第二关", "", 20, box.size, kCCTextAlignmentCenter);
            words->setAnchorPoint(CCPointZero);
            words->setPosition(box.origin);
            screen->addChild(words);
            clear.push_back(box);
        }
        CCMenuItemImage* item = button("disc.png", c.button.x, c.button.y);
        GuideSpotLightControl* spotlight = spotlightOn(item->getNormalImage());
        ASSERT_NE(spotlight, nullptr);
        const CCRect hint = spotlight->getHintNode()->boundingBox();
        for (const CCRect& panel : c.panels) {
            const bool inside = hint.getMinX() >= panel.getMinX() - 1 && hint.getMaxX() <= panel.getMaxX() + 1 &&
                                hint.getMinY() >= panel.getMinY() - 1 && hint.getMaxY() <= panel.getMaxY() + 1;
            EXPECT_TRUE(inside || !covers(hint, panel))
                << "the words (" << hint.getMinX() << "," << hint.getMinY() << " " << hint.size.width << "x" << hint.size.height
                << ") lie across the edge of the panel at (" << panel.getMinX() << "," << panel.getMinY() << ")";
        }
        for (const CCRect& other : clear)
            EXPECT_FALSE(covers(hint, other)) << "the words cover a row or words";
        spotlight->removeFromParent();
        item->getParent()->removeFromParent();
        screen->removeFromParent();
    }
}

TEST_F(GuideTest, EverythingFadesInOverSevenTenths)
{
    CCMenuItemImage* item = button("disc.png", 200, 200);
    GuideSpotLightControl* spotlight = GuideSpotLightControl::control();
    ASSERT_NE(spotlight, nullptr);
    spotlight->setHintString("点这里");
    spotlight->show();
    spotlight->setHighlightNode(item->getNormalImage());
    EXPECT_EQ(spotlight->getArrowSprite()->getOpacity(), 0);
    EXPECT_EQ(spotlight->getDarkenSprite()->getOpacity(), 0);
    EXPECT_EQ(spotlight->getHintLabel()->getOpacity(), 0);
    tick(0.35f, 0.01f);
    EXPECT_GT(spotlight->getDarkenSprite()->getOpacity(), 0);
    EXPECT_LT(spotlight->getDarkenSprite()->getOpacity(), 255);
    tick(0.4f, 0.01f);
    EXPECT_EQ(spotlight->getArrowSprite()->getOpacity(), 255);
    EXPECT_EQ(spotlight->getHintSprite()->getOpacity(), 255);
}

// The node is held while highlighted; without one nothing is darkened and no touch passes.
TEST_F(GuideTest, HighlightIsHeldAndCanBeCleared)
{
    CCMenuItemImage* item = button("disc.png", 200, 200);
    CCWeakRef<CCNode> face(item->getNormalImage());
    GuideSpotLightControl* spotlight = spotlightOn(face.get());
    ASSERT_NE(spotlight, nullptr);
    item->getParent()->removeFromParent();
    CCPoolManager::sharedPoolManager()->pop();
    ASSERT_NE(face.get(), nullptr);
    EXPECT_EQ(spotlight->getHighlightNode(), face.get());

    CCMenuItemImage* other = button("disc.png", 400, 400);
    spotlight->replaceHighlightNode(other->getNormalImage());
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(face.get(), nullptr);
    EXPECT_FALSE(claims(spotlight, 410, 410));

    spotlight->setHighlightNode(nullptr);
    EXPECT_EQ(spotlight->getDarkenSprite(), nullptr);
    EXPECT_EQ(spotlight->getTouchArea(), nullptr);
    EXPECT_FALSE(spotlight->getArrowSprite()->isVisible());
    EXPECT_TRUE(claims(spotlight, 410, 410));
    tap(410, 410);
    EXPECT_EQ(taps->count, 0);
    render(scene);
    EXPECT_TRUE(nearPixel(readPixel(500, 700), kWhite));
}

// A spotlight holds the screen only while its node is on it. Without one (none offered, a
// node no screen shows, one on a hidden screen, one whose screen went after it was lit) it
// draws nothing and, once a screen has had its opening, lets every touch through; a node
// that comes on screen is then lit where it stands.
TEST_F(GuideTest, ASpotlightHoldsTheScreenOnlyWhileItsNodeIsOnIt)
{
    enum Where { kNoNode, kNoScreen, kHiddenScreen, kScreenGone };
    const struct {
        const char* what;
        Where where;
    } cases[] = {{"no node offered", kNoNode},
                 {"a node no screen shows", kNoScreen},
                 {"a node on a hidden screen", kHiddenScreen},
                 {"a node whose screen went", kScreenGone}};
    button("disc.png", 500, 100);
    const float opening = GuideSpotLightControl::kOpeningTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCLayer* screen = CCLayer::create();
        CCSprite* bar = CCSprite::createWithSpriteFrameName("bar.png");
        bar->setAnchorPoint(CCPointZero);
        bar->setPosition(CCPoint(300, 600));
        screen->addChild(bar);
        if (c.where != kNoScreen)
            scene->addChild(screen);
        screen->setVisible(c.where != kHiddenScreen);
        GuideSpotLightControl* spotlight = GuideSpotLightControl::control();
        ASSERT_NE(spotlight, nullptr);
        spotlight->setHighlightNode(c.where == kNoNode ? nullptr : bar);
        spotlight->setHintString("点这里");
        spotlight->show();
        if (c.where == kScreenGone) {
            tick(2 * opening);
            EXPECT_TRUE(spotlight->isLit());
            EXPECT_TRUE(claims(spotlight, 510, 110));
            screen->removeFromParent();
        }
        EXPECT_FALSE(spotlight->isLit());

        // While the screen that offers it may still be opening, nothing else is pressed.
        tick(opening / 2);
        EXPECT_TRUE(spotlight->holdsTouches());
        EXPECT_TRUE(claims(spotlight, 510, 110));
        // Then every touch passes, and nothing of the spotlight is drawn.
        tick(opening / 2 + 0.1f);
        EXPECT_FALSE(spotlight->holdsTouches());
        EXPECT_FALSE(claims(spotlight, 510, 110));
        const int before = taps->count;
        tap(510, 110);
        EXPECT_EQ(taps->count, before + 1);
        render(scene);
        EXPECT_TRUE(nearPixel(readPixel(600, 900), kWhite, 8)) << readPixel(600, 900);

        // Its node on screen at last, somewhere else: lit where it stands.
        bar->setPosition(CCPoint(100, 300));
        if (!screen->getParent())
            scene->addChild(screen);
        screen->setVisible(true);
        if (c.where == kNoNode)
            spotlight->replaceHighlightNode(bar);
        tick(1.0f);
        EXPECT_TRUE(spotlight->isLit());
        EXPECT_TRUE(claims(spotlight, 510, 110));
        EXPECT_FALSE(claims(spotlight, 104, 304));
        render(scene);
        EXPECT_TRUE(nearPixel(readPixel(104, 304), kRed, 8)) << readPixel(104, 304);
        EXPECT_TRUE(nearPixel(readPixel(600, 900), kShaded, 8)) << readPixel(600, 900);
        spotlight->removeFromParent();
        screen->removeFromParent();
    }
}

// A button held down is still on the screen, though its face hides under the finger (its
// pressed face shown instead, shrunk by a button that zooms): however long the finger
// stays, the spotlight stays as it was, drawn over all but the button and taking every
// other finger, until the tap ends and presses the button.
TEST_F(GuideTest, AHeldButtonKeepsItsSpotlightUntilTheTapEnds)
{
    for (bool zooms : {false, true}) {
        SCOPED_TRACE(zooms ? "a button that shrinks while held" : "a button");
        CCMenuItemImage* other = button("disc.png", 500, 100);
        CCMenuItemImage* item = nullptr;
        if (zooms) {
            MenuItemButton* zooming = MenuItemButton::create();
            zooming->setNormalSpriteFrame(frame("disc.png"));
            zooming->setTarget(taps.get(), menu_selector(Taps::tapped));
            CCMenu* menu = CCMenu::create();
            menu->setPosition(CCPointZero);
            menu->addChild(zooming);
            scene->addChild(menu);
            zooming->setAnchorPoint(CCPointZero);
            zooming->setPosition(CCPoint(180, 180));
            item = zooming;
        } else {
            item = button("disc.png", 180, 180);
        }
        item->setSelectedSpriteFrame(frame("disc.png"));
        GuideSpotLightControl* spotlight = spotlightOn(item->getNormalImage());
        ASSERT_NE(spotlight, nullptr);
        const int bakes = timesLogged("sz:"), tapped = taps->count;

        CCRefPtr<CCTouch> finger = touchDown(200, 200);
        ASSERT_FALSE(item->getNormalImage()->isVisible());
        tick(2 * GuideSpotLightControl::kOpeningTime);
        EXPECT_TRUE(spotlight->isLit());
        EXPECT_TRUE(spotlight->holdsTouches());
        render(scene);
        EXPECT_TRUE(nearPixel(readPixel(200, 200), kRed, 8)) << readPixel(200, 200);
        EXPECT_TRUE(nearPixel(readPixel(500, 700), kShaded, 8)) << readPixel(500, 700);
        const CCRect arrow = spotlight->getArrowSprite()->boundingBox();
        EXPECT_TRUE(nearPixel(readPixel(int(arrow.getMinX() + arrow.size.width / 2), int(arrow.getMinY() + arrow.size.height / 2)), kBlue, 8));
        EXPECT_TRUE(spotlight->getHintNode()->isVisible());
        EXPECT_EQ(timesLogged("sz:"), bakes) << "baked again under the finger";

        CCRefPtr<CCTouch> second = touchDown(520, 120, 1);
        touchUp(second.get());
        EXPECT_EQ(taps->count, tapped) << "a second finger pressed another button";
        touchUp(finger.get());
        tick(0.2f);
        EXPECT_EQ(taps->count, tapped + 1);
        spotlight->removeFromParent();
        item->getParent()->removeFromParent();
        other->getParent()->removeFromParent();
    }
}

// The breath of a button, without end.
CCAction* breathing()
{
    return CCRepeatForever::create(CCSequence::createWithTwoActions(CCEaseInOut::create(CCScaleTo::create(1, 1.1f), 2),
                                                                    CCEaseInOut::create(CCScaleTo::create(1, 1.0f), 2)));
}

// A turn in the time (a quarter turn a half second), without end.
CCAction* spinning(float turn = 2)
{
    const float quarter = turn / 4;
    return CCRepeatForever::create(CCSequence::create(CCRotateTo::create(quarter, 90), CCRotateTo::create(quarter, 180),
                                                      CCRotateTo::create(quarter, 270), CCRotateTo::create(quarter, 360), nullptr));
}

// A node that animates where it was lit (a button breathing about its middle or its corner,
// slowly, still from one frame to the next; a bar spinning) is not baked again however
// long it goes on, and taps reach it as it stands; once it stops otherwise than it was
// baked, it is lit as it stands.
TEST_F(GuideTest, ANodeAnimatingInPlaceIsBakedAgainOnlyOnceItRests)
{
    const struct {
        const char* what;
        const char* face;
        CCPoint anchor;    // the button's, at (200, 200)
        bool spins;        // else breathes
        CCPoint newlyLit;  // inside the node as it stops, outside it as it was baked
    } cases[] = {
        {"breathing about its middle", "disc.png", CCPoint(0.5f, 0.5f), false, CCPoint(220, 200)},
        {"breathing about its corner", "disc.png", CCPointZero, false, CCPoint(241, 221)},
        {"spinning about its middle", "bar.png", CCPoint(0.5f, 0.5f), true, CCPoint(200, 184)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCMenuItemImage* item = button(c.face, 200, 200);
        item->setAnchorPoint(c.anchor);
        GuideSpotLightControl* spotlight = spotlightOn(item->getNormalImage());
        ASSERT_NE(spotlight, nullptr);
        const int bakes = timesLogged("sz:");
        item->runAction(c.spins ? spinning() : breathing());
        tick(4.5f);
        EXPECT_EQ(timesLogged("sz:"), bakes) << "baked again as it moved in place";

        // Stopped half grown (some 21 from its middle to its edge), or turned upright.
        item->stopAllActions();
        if (c.spins)
            ASSERT_NEAR(std::fmod(item->getRotation(), 360.0f), 90, 5);
        else
            ASSERT_NEAR(item->getScale(), 1.05f, 0.01f);
        EXPECT_FALSE(claims(spotlight, c.newlyLit.x + 0.5f, c.newlyLit.y + 0.5f)) << "a tap where it stands swallowed";
        tick(0.5f);
        EXPECT_EQ(timesLogged("sz:"), bakes + 1);
        render(scene);
        EXPECT_TRUE(nearPixel(readPixel(int(c.newlyLit.x), int(c.newlyLit.y)), kRed, 8)) << readPixel(int(c.newlyLit.x), int(c.newlyLit.y));
        spotlight->removeFromParent();
        item->getParent()->removeFromParent();
    }
}

// A node that animates without end on a screen that moves (a breathing button whose menu
// moves 300 up at once, or slides up over a second; a button that pops in from nothing and
// then breathes) is lit where it stands within kFollowTime of the move's end, and baked no
// more than four times a second; in every frame a tap reaches it where it stands.
TEST_F(GuideTest, ANodeAnimatingWithoutEndIsLitWhereItStandsOnceItMoves)
{
    enum Move { kJump, kSlide, kPopIn };
    const struct {
        const char* what;
        Move move;
        float lasts;
        CCPoint lit;  // a point of the node where it ends, outside it as it was first baked
    } cases[] = {{"a breathing button whose menu moves up", kJump, 0, CCPoint(200, 500)},
                 {"a breathing button whose menu slides up", kSlide, 1, CCPoint(200, 500)},
                 {"a button that pops in from nothing, then breathes", kPopIn, 0.3f, CCPoint(214, 200)}};
    const float frame = 1.0f / 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCMenuItemImage* item = button("disc.png", 200, 200);
        item->setAnchorPoint(CCPoint(0.5f, 0.5f));
        CCNode* menu = item->getParent();
        if (c.move == kPopIn)
            item->setScale(0);
        GuideSpotLightControl* spotlight = spotlightOn(item->getNormalImage());
        ASSERT_NE(spotlight, nullptr);
        const int bakes = timesLogged("sz:"), tapped = taps->count;
        if (c.move == kJump)
            menu->setPosition(CCPoint(0, 300));
        else if (c.move == kSlide)
            menu->runAction(CCEaseOut::create(CCMoveBy::create(c.lasts, CCPoint(0, 300)), 2));
        item->runAction(c.move == kPopIn ? static_cast<CCAction*>(CCScaleTo::create(c.lasts, 1)) : breathing());

        const float until = c.lasts + GuideSpotLightControl::kFollowTime + 2 * frame;
        int swallowed = 0;
        for (int i = 0; i * frame < until; ++i) {
            tick(frame);
            if (c.move == kPopIn && i == int(c.lasts / frame))
                item->runAction(breathing());
            const CCPoint middle = item->convertToWorldSpace(CCPoint(20, 20));
            swallowed += item->getScale() > 0 && claims(spotlight, middle.x, middle.y);
        }
        EXPECT_EQ(swallowed, 0) << "frames in which a tap on its middle was swallowed";
        EXPECT_GT(timesLogged("sz:"), bakes) << "not baked again";
        EXPECT_LE(timesLogged("sz:") - bakes, 1 + int(4 * until));
        render(scene);
        EXPECT_TRUE(nearPixel(readPixel(int(c.lit.x), int(c.lit.y)), kRed, 8)) << readPixel(int(c.lit.x), int(c.lit.y));
        if (c.move != kPopIn) {
            EXPECT_TRUE(nearPixel(readPixel(200, 200), kShaded, 8)) << "lit where it was: " << readPixel(200, 200);
        }
        EXPECT_TRUE(claims(spotlight, 200, c.move == kPopIn ? 250 : 200));
        tap(c.lit.x, c.lit.y);
        EXPECT_EQ(taps->count, tapped + 1);
        spotlight->removeFromParent();
        menu->removeFromParent();
    }
}

// A node that spins without end on a panel that moved is lit where it stands within
// kFollowTime of the move, however fast it turns and however little it moved, and then,
// spinning where it was lit, not again.
TEST_F(GuideTest, ASpinningNodeIsLitWhereItStandsOnceItsPanelMoves)
{
    const struct {
        const char* what;
        float turn;   // seconds a turn
        float moved;  // to the right
    } cases[] = {{"once in 0.6 s, moved 20", 0.6f, 20}, {"once in 2 s, moved 20", 2, 20}, {"once in 0.6 s, moved 4", 0.6f, 4}};
    const float frame = 1.0f / 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCNode* panel = CCNode::create();
        scene->addChild(panel);
        CCSprite* bar = CCSprite::createWithSpriteFrameName("bar.png");
        bar->setPosition(CCPoint(200, 200));
        panel->addChild(bar);
        bar->runAction(spinning(c.turn));
        GuideSpotLightControl* spotlight = spotlightOn(bar);
        ASSERT_NE(spotlight, nullptr);
        const int bakes = timesLogged("sz:");
        panel->setPosition(CCPoint(c.moved, 0));
        for (int i = 0; i * frame < GuideSpotLightControl::kFollowTime + 2 * frame; ++i)
            tick(frame);
        EXPECT_EQ(timesLogged("sz:"), bakes + 1) << "not lit where it stands";
        tick(3.0f);
        EXPECT_EQ(timesLogged("sz:"), bakes + 1) << "baked again as it spins where it was lit";
        // The arrow on its middle; where it was (25 from its middle, past its reach), shaded.
        EXPECT_NEAR(spotlight->getArrowSprite()->getPositionX(), 200 + c.moved, 1);
        render(scene);
        const int where = int(200 + c.moved - 25);
        if (c.moved > 10) {
            EXPECT_TRUE(nearPixel(readPixel(where, 200), kShaded, 8)) << "lit where it was: " << readPixel(where, 200);
        }
        spotlight->removeFromParent();
        panel->removeFromParent();
    }
}

// The arrow and words appear where they belong, once: given a node its screen is still
// bringing in (sliding from a corner, dropping from the top), the spotlight shows them
// only when the node stands where the player will tap it, pointing at it, and they stay
// there; a node already in place has them at once.
TEST_F(GuideTest, ArrowAndWordsAppearOnceWhereTheNodeStands)
{
    const struct {
        const char* what;
        CCPoint from;  // where the panel starts, to (0, 0)
        float lasts;
    } cases[] = {{"a panel sliding in from the lower left", CCPoint(-300, -200), 0.5f},
                 {"a panel dropping from the top", CCPoint(0, 800), 0.6f},
                 {"a panel in place", CCPointZero, 0}};
    const float frame = 1.0f / 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCMenuItemImage* item = button("disc.png", 300, 500);
        CCNode* panel = item->getParent();
        panel->setPosition(c.from);
        if (c.lasts > 0)
            panel->runAction(CCEaseOut::create(CCMoveTo::create(c.lasts, CCPointZero), 2));
        GuideSpotLightControl* spotlight = footedSpotlightOn(item->getNormalImage(), "点这里");
        ASSERT_NE(spotlight, nullptr);
        CCSprite* arrow = spotlight->getArrowSprite();
        bool shown = false;
        CCPoint at;
        float firstShown = -1;
        for (int i = 0; i * frame < c.lasts + 1.5f; ++i) {
            tick(frame);
            const bool words = spotlight->getHintLabel()->getOpacity() > 0 || spotlight->getHintSprite()->getOpacity() > 0;
            if (arrow->getOpacity() == 0 && !words)
                continue;
            const CCRect node = CCRectApplyAffineTransform(CCRect(0, 0, 40, 40), item->getNormalImage()->nodeToWorldTransform());
            const CCPoint tip = arrowTip(spotlight);
            EXPECT_TRUE(node.containsPoint(tip) || std::fabs(tip.y - node.getMaxY()) < 1 || std::fabs(tip.y - node.getMinY()) < 1)
                << "at " << i * frame << " s the arrow points at (" << tip.x << "," << tip.y << "), the node stands at ("
                << node.getMinX() << "," << node.getMinY() << ")";
            EXPECT_GE(tip.x, node.getMinX());
            EXPECT_LE(tip.x, node.getMaxX());
            if (shown) {
                EXPECT_NEAR(arrow->getPositionX(), at.x, 0.5f) << "jumped at " << i * frame << " s";
                EXPECT_NEAR(arrow->getPositionY(), at.y, 0.5f) << "jumped at " << i * frame << " s";
            } else {
                firstShown = i * frame;
            }
            shown = true;
            at = arrow->getPosition();
        }
        EXPECT_TRUE(shown);
        EXPECT_GE(firstShown, c.lasts);
        EXPECT_LE(firstShown, c.lasts + GuideSpotLightControl::kFollowTime + 2 * frame);
        EXPECT_EQ(arrow->getOpacity(), 255);
        EXPECT_EQ(spotlight->getHintLabel()->getOpacity(), 255);
        spotlight->removeFromParent();
        panel->removeFromParent();
    }
}

// A node that moves while the shade fades in is baked again with the shade fading on from
// where it stood, not shown whole at once.
TEST_F(GuideTest, AShadeBakedAgainWhileItFadesInGoesOnFading)
{
    CCMenuItemImage* item = button("disc.png", 200, 200);
    GuideSpotLightControl* spotlight = GuideSpotLightControl::control();
    ASSERT_NE(spotlight, nullptr);
    spotlight->show();
    spotlight->setHighlightNode(item->getNormalImage());
    const int bakes = timesLogged("sz:");
    tick(0.1f);
    item->getParent()->setPosition(CCPoint(0, 300));
    tick(0.3f);
    ASSERT_EQ(timesLogged("sz:"), bakes + 1);
    EXPECT_NEAR(spotlight->getDarkenSprite()->getOpacity(), 255 * 0.4f / 0.7f, 20);
    tick(0.35f);
    EXPECT_EQ(spotlight->getDarkenSprite()->getOpacity(), 255);
}

// What a scroll view clips of the lit node is neither lit nor let through: a tap there
// would reach what lies under the view. Scrolled out of sight (dragged away by its row),
// the node still holds the screen: the shade stays, with no hole and no arrow, no other
// control is pressed (not even a row of the list), and only the list that hides it
// scrolls, so that the player can bring it back.
TEST_F(GuideTest, WhatAScrollViewClipsOfTheNodeIsNotLit)
{
    extension::CCScrollView* view = extension::CCScrollView::create(CCSize(640, 200));
    ASSERT_TRUE(view->isClippingToBounds());
    view->setDirection(extension::kCCScrollViewDirectionVertical);
    view->setPosition(CCPoint(0, 300));
    view->setContentSize(CCSize(640, 600));
    scene->addChild(view);
    // A row the list takes drags by, not a button.
    CCSprite* item = CCSprite::createWithSpriteFrameName("disc.png");
    item->setPosition(CCPoint(200, 100));
    view->getContainer()->addChild(item);
    Taps otherRow, elsewhere;
    tappableItem(view->getContainer(), "disc.png", 400, 360, &otherRow);
    tappableItem(scene, "disc.png", 500, 100, &elsewhere);
    GuideSpotLightControl* spotlight = spotlightOn(item);
    ASSERT_NE(spotlight, nullptr);

    // Scrolled half past the view's top edge (500): the disc spans 480 to 520.
    view->setContentOffset(CCPoint(0, 100));
    tick(GuideSpotLightControl::kFollowTime + 2.0f / 60);
    render(scene);
    EXPECT_TRUE(nearPixel(readPixel(200, 490), kRed, 8)) << readPixel(200, 490);
    EXPECT_TRUE(nearPixel(readPixel(200, 510), kShaded, 8)) << "a hole past the view: " << readPixel(200, 510);
    EXPECT_TRUE(claims(spotlight, 200, 510));
    EXPECT_FALSE(claims(spotlight, 200, 490));

    // Dragged below the view by a finger on it, held still, let go; a while passes.
    auto drag = [&](float x, float y, float step, auto done) {
        CCRefPtr<CCTouch> finger = touchDown(x, y);
        for (int i = 0; i < 60 && !done(); ++i) {
            touchMove(finger.get(), x, y += step);
            tick(1.0f / 60);
        }
        touchMove(finger.get(), x, y);
        touchUp(finger.get());
    };
    drag(200, 490, -10, [&] { return item->convertToWorldSpace(CCPoint(0, 40)).y < 280; });
    tick(2.0f);
    ASSERT_LT(item->convertToWorldSpace(CCPoint(0, 40)).y, 300) << "not scrolled out of sight";
    EXPECT_FALSE(spotlight->isLit());
    EXPECT_TRUE(spotlight->holdsTouches());
    render(scene);
    EXPECT_TRUE(nearPixel(readPixel(500, 700), kShaded, 8)) << "the shade went: " << readPixel(500, 700);
    EXPECT_TRUE(nearPixel(readPixel(200, 490), kShaded, 8)) << "a hole where it was: " << readPixel(200, 490);
    const CCRect arrow = spotlight->getArrowSprite()->boundingBox();
    const CCPoint arrowMiddle(arrow.getMinX() + arrow.size.width / 2, arrow.getMinY() + arrow.size.height / 2);
    EXPECT_FALSE(nearPixel(readPixel(int(arrowMiddle.x), int(arrowMiddle.y)), kBlue, 8)) << "an arrow pointing at nothing";
    tap(520, 120);
    const CCPoint row = view->getContainer()->convertToWorldSpace(CCPoint(420, 380));
    ASSERT_TRUE(CCRect(0, 300, 640, 200).containsPoint(row));
    tap(row.x, row.y);
    EXPECT_EQ(elsewhere.count, 0) << "a control of the screen pressed";
    EXPECT_EQ(otherRow.count, 0) << "another row of the list pressed";

    // A drag on the list brings it back, lit where it stands.
    drag(320, 310, 10, [&] { return item->convertToWorldSpace(CCPoint(20, 20)).y > 380; });
    tick(2.0f);
    const CCPoint middle = item->convertToWorldSpace(CCPoint(20, 20));
    ASSERT_TRUE(CCRect(0, 300, 640, 200).containsPoint(middle)) << "not back in sight";
    EXPECT_TRUE(spotlight->isLit());
    render(scene);
    EXPECT_TRUE(nearPixel(readPixel(int(middle.x), int(middle.y)), kRed, 8)) << readPixel(int(middle.x), int(middle.y));
    EXPECT_FALSE(claims(spotlight, middle.x, middle.y));
    EXPECT_TRUE(claims(spotlight, 520, 120));
}

// The screen is held for a node out of sight only while the player can bring it back by
// scrolling the list that hides it, along the list's direction and within its content.
// Where no drag ever shows it (past the side of a vertical list, past the end of the
// content, below a horizontal list's row, in a list that takes no finger), the spotlight
// lets go once the screen has had its opening, as for a node no screen shows: nothing is
// drawn and every touch passes. Where a drag can show it, the screen stays held.
TEST_F(GuideTest, ANodeItsListCanNeverShowLetsGoOfTheScreen)
{
    const struct {
        const char* what;
        bool vertical;
        CCPoint at;          // the disc's middle in the list's content
        bool takesFingers;
        bool comesBack;
    } cases[] = {{"past the right edge of a vertical list", true, CCPoint(700, 300), true, false},
                 {"past the end of a vertical list's content", true, CCPoint(200, 800), true, false},
                 {"below a horizontal list's row", false, CCPoint(300, -60), true, false},
                 {"in a list that takes no finger", true, CCPoint(200, 100), false, false},
                 {"below the view, within the content", true, CCPoint(200, 100), true, true},
                 {"past the view's side, within a horizontal list's content", false, CCPoint(1000, 100), true, true}};
    const float opening = GuideSpotLightControl::kOpeningTime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 640 x 200 at (0, 300), the content 600 along the list; showing its top (or left).
        extension::CCScrollView* view = extension::CCScrollView::create(CCSize(640, 200));
        view->setDirection(c.vertical ? extension::kCCScrollViewDirectionVertical : extension::kCCScrollViewDirectionHorizontal);
        view->setPosition(CCPoint(0, 300));
        view->setContentSize(c.vertical ? CCSize(640, 600) : CCSize(1280, 200));
        view->setContentOffset(c.vertical ? CCPoint(0, -400) : CCPointZero);
        view->setTouchEnabled(c.takesFingers);
        scene->addChild(view);
        CCSprite* disc = CCSprite::createWithSpriteFrameName("disc.png");
        disc->setPosition(c.at);
        view->getContainer()->addChild(disc);
        Taps elsewhere;
        CCMenuItemImage* other = tappableItem(scene, "disc.png", 500, 100, &elsewhere);
        GuideSpotLightControl* spotlight = GuideSpotLightControl::control();
        ASSERT_NE(spotlight, nullptr);
        spotlight->setHighlightNode(disc);
        spotlight->setHintString("点这里");
        spotlight->show();
        ASSERT_FALSE(spotlight->isLit()) << "in sight";

        tick(opening / 2);
        EXPECT_TRUE(spotlight->holdsTouches()) << "let go while its screen may still be opening";
        tick(opening / 2 + 0.1f);
        tick(3.0f);
        EXPECT_EQ(spotlight->holdsTouches(), c.comesBack);
        tap(500, 100);
        EXPECT_EQ(elsewhere.count, c.comesBack ? 0 : 1);
        render(scene);
        EXPECT_TRUE(nearPixel(readPixel(600, 900), c.comesBack ? kShaded : kWhite, 8)) << readPixel(600, 900);
        spotlight->removeFromParent();
        other->getParent()->removeFromParent();
        view->removeFromParent();
    }
}

// The back and forth of a panel that never rests.
CCAction* bobbing(const CCPoint& by, float each)
{
    return CCRepeatForever::create(CCSequence::createWithTwoActions(CCEaseInOut::create(CCMoveBy::create(each, by), 2),
                                                                    CCEaseInOut::create(CCMoveBy::create(each, CCPointZero - by), 2)));
}

// A node that moves for ever (a panel that bobs, one that sways quickly, a breathing button
// on a bobbing panel) is pointed at all the same: once its screen has had its opening, the
// arrow and the words show in every frame, fully faded in, the arrow's tip on the node or
// no further from it than the node travels in the follow time.
TEST_F(GuideTest, ANodeThatNeverRestsIsPointedAt)
{
    const struct {
        const char* what;
        CCPoint by;
        float each;
        bool breathes;
    } cases[] = {{"a panel bobbing up and down", CCPoint(0, 30), 1, false},
                 {"a panel swaying quickly from side to side", CCPoint(24, 0), 0.3f, false},
                 {"a breathing button on a bobbing panel", CCPoint(0, 30), 1, true}};
    const float frame = 1.0f / 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCMenuItemImage* item = button("disc.png", 300, 300);
        CCNode* panel = item->getParent();
        panel->runAction(bobbing(c.by, c.each));
        if (c.breathes)
            item->runAction(breathing());
        GuideSpotLightControl* spotlight = footedSpotlightOn(item->getNormalImage(), "点这里");
        ASSERT_NE(spotlight, nullptr);
        CCSprite* arrow = spotlight->getArrowSprite();
        // How far the node goes in the follow time and a frame, at most.
        const float reach = std::hypot(c.by.x, c.by.y) * std::min(1.0f, 2 * (GuideSpotLightControl::kFollowTime + frame) / c.each) + 1;
        int frames = 0, pointed = 0, whole = 0;
        for (int i = 0; i < 300; ++i) {
            tick(frame);
            if (i * frame < GuideSpotLightControl::kOpeningTime + GuideSpotLightControl::kFollowTime)
                continue;
            ++frames;
            if (arrow->getOpacity() == 0 || spotlight->getHintLabel()->getOpacity() == 0 || !spotlight->getHintNode()->isVisible())
                continue;
            ++pointed;
            whole += arrow->getOpacity() == 255 && spotlight->getHintLabel()->getOpacity() == 255;
            const CCRect node = CCRectApplyAffineTransform(CCRect(0, 0, 40, 40), item->getNormalImage()->nodeToWorldTransform());
            const CCPoint tip = arrowTip(spotlight);
            const float dx = std::max({0.0f, node.getMinX() - tip.x, tip.x - node.getMaxX()});
            const float dy = std::max({0.0f, node.getMinY() - tip.y, tip.y - node.getMaxY()});
            EXPECT_LE(std::hypot(dx, dy), reach) << "at " << i * frame << " s the arrow points at (" << tip.x << "," << tip.y
                                                 << "), the node stands at (" << node.getMinX() << "," << node.getMinY() << ")";
        }
        EXPECT_EQ(pointed, frames) << "frames without the arrow and words";
        EXPECT_GT(whole, frames / 2) << "never fully faded in";
        spotlight->removeFromParent();
        panel->removeFromParent();
    }
}

// While a finger drags the list that holds the lit node (by a row, or by a button on the
// row, as a map is dragged by its castle), the arrow and words are hidden, however long
// the finger halts with the row partly clipped: pointed at there they would stand over the
// rows beside it. Once the list lets go, they show on the node where it rests.
TEST_F(GuideTest, TheArrowAndWordsWaitWhileAFingerDragsTheNodesList)
{
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "dragged by a button on the row" : "dragged by the row");
        // 640 x 300 at (0, 300), rows 100 high from the content's top; the middle row shown
        // in the middle of the view, with a row above and below it.
        extension::CCScrollView* view = extension::CCScrollView::create(CCSize(640, 300));
        view->setDirection(extension::kCCScrollViewDirectionVertical);
        view->setPosition(CCPoint(0, 300));
        view->setContentSize(CCSize(640, 900));
        view->setContentOffset(CCPoint(0, -400));
        scene->addChild(view);
        CCNode* lit = nullptr;
        for (int row = 0; row < 9; ++row) {
            auto* cell = extension::CCTableViewCell::create();
            cell->setContentSize(CCSize(600, 96));
            cell->setPosition(CCPoint(20, 800 - 100 * row));
            CCSprite* frame = CCSprite::create();
            frame->setTextureRect(CCRect(0, 0, 600, 96));
            frame->setAnchorPoint(CCPointZero);
            cell->addChild(frame);
            view->getContainer()->addChild(cell);
            if (row == 3)
                lit = cell;
        }
        if (button) {
            // A button under the list's touches, as the map's castles are.
            CCMenuItemImage* item = tappableItem(lit, "disc.png", 300, 48, taps.get());
            static_cast<CCMenu*>(item->getParent())->setTouchPriority(1);
            lit = item->getNormalImage();
        }
        GuideSpotLightControl* spotlight = spotlightOn(lit);
        ASSERT_NE(spotlight, nullptr);
        ASSERT_GT(spotlight->getArrowSprite()->getOpacity(), 0);
        const CCPoint middle = lit->convertToWorldSpace(CCPoint(lit->getContentSize().width / 2, lit->getContentSize().height / 2));

        // Dragged down until the row stands half under the view's bottom, held there.
        CCRefPtr<CCTouch> finger = touchDown(middle.x, middle.y);
        float y = middle.y;
        for (int i = 0; i < 20; ++i) {
            touchMove(finger.get(), middle.x, y -= 7);
            tick(1.0f / 60);
        }
        int shown = 0;
        for (int i = 0; i < 120; ++i) {
            tick(1.0f / 60);
            shown += spotlight->getArrowSprite()->getOpacity() > 0 || spotlight->getHintLabel()->getOpacity() > 0;
        }
        EXPECT_EQ(shown, 0) << "frames pointing while the finger drags the list";
        touchUp(finger.get());
        tick(2.0f);
        EXPECT_EQ(spotlight->getArrowSprite()->getOpacity(), 255);
        EXPECT_EQ(spotlight->getHintLabel()->getOpacity(), 255);
        const CCRect node = CCRectApplyAffineTransform(CCRect(0, 0, lit->getContentSize().width, lit->getContentSize().height),
                                                       lit->nodeToWorldTransform());
        const CCPoint tip = spotlight->getArrowSprite()->getPosition();
        EXPECT_GE(tip.x, node.getMinX());
        EXPECT_LE(tip.x, node.getMaxX());
        spotlight->removeFromParent();
        view->removeFromParent();
    }
}

// Ten rows 100 high, each a cell as wide as the list with a disc button at (560, 50), whose
// taps say which row the cell showed.
struct DiscRows : CCObject, extension::CCTableViewDataSource {
    CCSize cellSizeForTable(extension::CCTableView*) override { return CCSize(640, 100); }
    unsigned int numberOfCellsInTableView(extension::CCTableView*) override { return 10; }
    extension::CCTableViewCell* tableCellAtIndex(extension::CCTableView* table, unsigned int) override
    {
        if (extension::CCTableViewCell* cell = table->dequeueCell())
            return cell;
        auto* cell = extension::CCTableViewCell::create();
        cell->setContentSize(CCSize(640, 100));
        CCMenu* menu = CCMenu::create();
        menu->setPosition(CCPointZero);
        CCMenuItemImage* item = CCMenuItemImage::create();
        item->setNormalSpriteFrame(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("disc.png"));
        item->setTarget(this, menu_selector(DiscRows::tapped));
        item->setPosition(CCPoint(560, 50));
        menu->addChild(item, 0, 1);
        cell->addChild(menu, 0, 1);
        return cell;
    }
    static CCNode* discOf(extension::CCTableViewCell* cell)
    {
        return static_cast<CCMenuItemImage*>(cell->getChildByTag(1)->getChildByTag(1))->getNormalImage();
    }
    void tapped(CCObject* item)
    {
        tappedRows.push_back(static_cast<extension::CCTableViewCell*>(static_cast<CCNode*>(item)->getParent()->getParent())->getIdx());
    }
    std::vector<unsigned int> tappedRows;
};

// A step on a table's row follows the row, not the cell the table lent it: scrolled away a
// row at a time, the row's cell is handed to a row coming into sight, and that row is never
// lit; while the row has no cell the screen stays held, shaded without a hole, a finger on
// the list scrolling it; dragged back a row at a time, the row is lit again in whatever cell
// it gets, with its arrow, and a tap on it reaches its button and no other row's.
TEST_F(GuideTest, ATableRowIsFollowedFromCellToCellNotItsFirstCell)
{
    // 640 x 250 at (0, 300): two rows and a half in sight.
    CCRefPtr<DiscRows> rows = CCRefPtr<DiscRows>::adopt(new DiscRows());
    TableViewPro* table = TableViewPro::create(rows.get(), CCSize(640, 250));
    ASSERT_NE(table, nullptr);
    table->setVerticalFillOrder(extension::kCCTableViewFillTopDown);
    table->setPosition(CCPoint(0, 300));
    scene->addChild(table);
    table->reloadData();
    // The list's top 20 points past the view's, so that no row's edge lies on the view's.
    const float top = table->minContainerOffset().y;
    auto scrollTo = [&](float fromTop) { table->setContentOffset(CCPoint(0, top + fromTop)); };
    scrollTo(20);
    extension::CCTableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    GuideSpotLightControl* spotlight = GuideSpotLightControl::control();
    ASSERT_NE(spotlight, nullptr);
    spotlight->setHighlight(GuideFocus(table, 0, &DiscRows::discOf));
    spotlight->setHintString("点这里");
    spotlight->show();
    tick(1.0f);

    const CCRect view(0, 300, 640, 250);
    bool firstCellLentOut = false;
    // Row 0 lit exactly when its cell is in sight, no other row ever; the screen held.
    auto expectOnlyRowZeroLit = [&](const std::string& when) {
        SCOPED_TRACE(when);
        extension::CCTableViewCell* cell = table->cellAtIndex(0);
        CCNode* disc = cell ? DiscRows::discOf(cell) : nullptr;
        EXPECT_EQ(spotlight->isLit(), disc != nullptr);
        EXPECT_EQ(spotlight->getHighlightNode(), disc);
        EXPECT_TRUE(spotlight->holdsTouches()) << "the step let go of the screen";
        EXPECT_EQ(spotlight->getArrowSprite()->getOpacity() > 0, disc != nullptr);
        firstCellLentOut = firstCellLentOut || (first->getParent() && first->getIdx() != 0);
        render(scene);
        CCArray* cells = table->getContainer()->getChildren();
        for (unsigned int i = 0; cells && i < cells->count(); ++i) {
            auto* shown = static_cast<extension::CCTableViewCell*>(cells->objectAtIndex(i));
            const CCPoint middle = shown->convertToWorldSpace(CCPoint(560, 50));
            if (!view.containsPoint(middle))
                continue;
            const Pixel drawn = readPixel(int(middle.x), int(middle.y));
            EXPECT_TRUE(nearPixel(drawn, shown->getIdx() == 0 ? kRed : kShadedRed, 8)) << "row " << shown->getIdx() << ": " << drawn;
        }
        const unsigned int taps = unsigned(rows->tappedRows.size());
        for (unsigned int i = 0; cells && i < cells->count(); ++i) {
            auto* shown = static_cast<extension::CCTableViewCell*>(cells->objectAtIndex(i));
            const CCPoint middle = shown->convertToWorldSpace(CCPoint(560, 50));
            if (shown->getIdx() != 0 && view.containsPoint(middle))
                tap(middle.x, middle.y);
        }
        EXPECT_EQ(rows->tappedRows.size(), taps) << "another row's button took a tap";
    };
    expectOnlyRowZeroLit("at first");

    // Away a row at a time, to rows 6 to 8.
    for (int row = 1; row <= 6; ++row) {
        scrollTo(20 + 100 * row);
        tick(1.0f);
        expectOnlyRowZeroLit("scrolled " + std::to_string(row) + " rows down");
    }
    ASSERT_TRUE(firstCellLentOut) << "the row's first cell never showed another row";

    // Back a row at a time by a finger on the list, which the spotlight lets scroll it.
    for (int row = 5; row >= 0; --row) {
        const float from = table->getContentOffset().y;
        // The first move past the list's threshold only starts the drag.
        CCRefPtr<CCTouch> finger = touchDown(300, 510);
        touchMove(finger.get(), 300, 500);
        for (int i = 1; i <= 10; ++i) {
            touchMove(finger.get(), 300, 500 - 10 * i);
            tick(1.0f / 60);
        }
        touchMove(finger.get(), 300, 400);
        touchUp(finger.get());
        tick(1.0f);
        EXPECT_NEAR(table->getContentOffset().y, from - 100, 1) << "the finger did not scroll the list";
        expectOnlyRowZeroLit("dragged back to " + std::to_string(row) + " rows down");
    }
    extension::CCTableViewCell* back = table->cellAtIndex(0);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, first) << "the row came back in its first cell";
    // The arrow points at the row's disc, and the disc takes the tap.
    const CCPoint disc = back->convertToWorldSpace(CCPoint(560, 50));
    const CCRect arrow = spotlight->getArrowSprite()->boundingBox();
    EXPECT_GE(arrow.getMaxX(), disc.x - 20);
    EXPECT_LE(arrow.getMinX(), disc.x + 20);
    tap(disc.x, disc.y);
    EXPECT_EQ(rows->tappedRows, std::vector<unsigned int>({0}));
}

// The arrow points at what the node draws, not at a touch area widened around its picture
// (a button easier to hit than its face): on each side, and beside its words.
TEST_F(GuideTest, ArrowPointsAtThePictureOfAWidenedButton)
{
    const struct {
        const char* what;
        float x, y;
        bool wordsAbove;  // words over the usual place, so the arrow stands elsewhere
    } cases[] = {{"low on the screen", 220, 120, false},
                 {"high on the screen", 220, 760, false},
                 {"words where the arrow would stand", 220, 120, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCMenuItemImage* item = button("bar.png", 0, 0);
        CustomSprites::expandMenuItemTouchArea(item, item->getNormalImage(), 4, 4);
        item->setPosition(CCPoint(c.x, c.y));
        CCNode* area = item->getNormalImage();
        CCNode* picture = static_cast<CCNode*>(area->getChildren()->objectAtIndex(0));
        CCLabelTTF* words = nullptr;
        if (c.wordsAbove) {
            words = CCLabelTTF::create("第二关", "", 20, CCSize(640, 120), kCCTextAlignmentCenter);
            words->setAnchorPoint(CCPointZero);
            words->setPosition(CCPoint(0, c.y + 40));
            scene->addChild(words);
        }
        GuideSpotLightControl* spotlight = footedSpotlightOn(area, "点「不要助战」出征");
        ASSERT_NE(spotlight, nullptr);
        const CCRect face = CCRectApplyAffineTransform(CCRect(0, 0, picture->getContentSize().width, picture->getContentSize().height),
                                                       picture->nodeToWorldTransform());
        const CCPoint tip = arrowTip(spotlight);
        EXPECT_GE(tip.x, face.getMinX());
        EXPECT_LE(tip.x, face.getMaxX());
        EXPECT_GE(tip.y, face.getMinY() - 1) << tip.y;
        EXPECT_LE(tip.y, face.getMaxY() + 1) << tip.y;
        spotlight->removeFromParent();
        item->getParent()->removeFromParent();
        if (words)
            words->removeFromParent();
    }
}

TEST_F(GuideTest, HintFollowsItsTextAndTheArrow)
{
    GuideSpotLightControl* spotlight = spotlightOn(button("disc.png", 200, 200)->getNormalImage());
    ASSERT_NE(spotlight, nullptr);
    spotlight->setHintString("");
    EXPECT_FALSE(spotlight->getHintNode()->isVisible());
    spotlight->setHintString("再点一次");
    EXPECT_TRUE(spotlight->getHintNode()->isVisible());
    EXPECT_STREQ(spotlight->getHintLabel()->getString(), "再点一次");
    spotlight->setArrowVisible(false);
    EXPECT_FALSE(spotlight->getArrowSprite()->isVisible());
    EXPECT_FALSE(spotlight->getHintNode()->isVisible());
    spotlight->setHintString("还是看不见");
    EXPECT_FALSE(spotlight->getHintNode()->isVisible());
    spotlight->setArrowVisible(true);
    EXPECT_TRUE(spotlight->getHintNode()->isVisible());
}

class TipAnswers : public GuideTipControlResponder {
public:
    void onGuideTipControlConfirm(GuideTipControl* tip) override
    {
        ++calls;
        tip->removeFromParent();
        stillAlive = tip->getGuideLabel() != nullptr;
    }
    int calls = 0;
    bool stillAlive = false;
};

TEST_F(GuideTest, TipDimsTheScreenAndAnswersItsButton)
{
    button("item.png", 100, 100);
    GuideTipControl* tip = GuideTipControl::control();
    ASSERT_NE(tip, nullptr);
    TipAnswers answers;
    tip->setResponder(&answers);
    tip->show("点击继续");
    EXPECT_EQ(tip->getParent(), scene);
    EXPECT_STREQ(tip->getGuideLabel()->getString(), "点击继续");
    EXPECT_EQ(tip->getBackgroundLayer()->getOpacity(), 0);
    EXPECT_EQ(tip->getClickMeSprite()->getOpacity(), 0);
    EXPECT_EQ(director->getTouchDispatcher()->findHandler(tip)->getPriority(), -130);
    EXPECT_EQ(director->getTouchDispatcher()->findHandler(static_cast<CCMenu*>(tip->getClickMenuItem()->getParent()))->getPriority(), -131);
    tick(1.05f, 0.01f);
    EXPECT_EQ(tip->getBackgroundLayer()->getOpacity(), 125);
    EXPECT_EQ(tip->getClickMeSprite()->getOpacity(), 255);
    EXPECT_EQ(tip->getGuideLabel()->getOpacity(), 255);

    tap(130, 115);  // the button below
    EXPECT_EQ(taps->count, 0);
    EXPECT_EQ(answers.calls, 0);

    // Grey while pressed.
    CCRefPtr<CCTouch> touch = touchDown(320, 300);
    render(scene);
    EXPECT_TRUE(nearPixel(readPixel(320, 300), Pixel{166, 166, 166, 255}, 10));
    touchUp(touch.get());
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.stillAlive);
    EXPECT_EQ(tip->getParent(), nullptr);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_TRUE(logged("none"));
}

TEST_F(GuideTest, MissingLayoutsAreLoggedNotFatal)
{
    std::remove((m_Folders->resources() + "QUV_UIControl_GuideSpotLight.ccbi").c_str());
    std::remove((m_Folders->resources() + "QUV_UIControl_GuideTip.ccbi").c_str());
    EXPECT_EQ(GuideSpotLightControl::control(), nullptr);
    EXPECT_EQ(GuideTipControl::control(), nullptr);
    EXPECT_TRUE(logged("QUV_UIControl_GuideSpotLight.ccbi: gives no spotlight"));
    EXPECT_TRUE(logged("QUV_UIControl_GuideTip.ccbi: gives no tip"));

    // A spotlight whose layout lacks its arrow and hint still darkens and filters.
    write("QUV_UIControl_GuideSpotLight.ccbi", layout(lw::Node("GuideSpotLightControl")));
    GuideSpotLightControl* bare = spotlightOn(button("disc.png", 200, 200)->getNormalImage());
    ASSERT_NE(bare, nullptr);
    EXPECT_NE(bare->getDarkenSprite(), nullptr);
    tap(210, 210);
    EXPECT_EQ(taps->count, 1);
}

} // namespace
