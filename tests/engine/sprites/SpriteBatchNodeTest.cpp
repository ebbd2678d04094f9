#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "SpriteTestSupport.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTextureAtlas.h"

using cc::CCNode;
using cc::CCPoint;
using cc::CCRect;
using cc::CCRefPtr;
using cc::CCSprite;
using cc::CCSpriteBatchNode;
using cc::CCTexture2D;
using cc::CCTextureAtlas;
using cc::ccV3F_C4B_T2F_Quad;
using namespace spritetest;

namespace {

class SpriteBatchNodeTest : public SpriteTest {
protected:
    void SetUp() override
    {
        SpriteTest::SetUp();
        write("sheet.png", sheetPng());
        texture = cc::CCTextureCache::sharedTextureCache()->addImage("sheet.png");
        ASSERT_NE(texture, nullptr);
        batch = CCSpriteBatchNode::createWithTexture(texture, 0);
    }

    // A 16 x 16 sprite of the sheet, told apart by its x position.
    CCSprite* sprite(float x)
    {
        CCSprite* s = CCSprite::createWithTexture(texture);
        s->setTextureRect(CCRect(0, 0, 16, 16));
        s->setAnchorPoint(CCPoint(0, 0));
        s->setPosition(CCPoint(x, 0));
        return s;
    }

    // The sprites by atlas index, as their x positions; checks that index, descendants and
    // quads agree along the way.
    std::vector<float> atlasOrder()
    {
        std::vector<float> order;
        cc::CCArray* descendants = batch->getDescendants();
        CCTextureAtlas* atlas = batch->getTextureAtlas();
        EXPECT_EQ(descendants->count(), atlas->getTotalQuads());
        for (unsigned i = 0; i < descendants->count(); ++i) {
            CCSprite* s = static_cast<CCSprite*>(descendants->objectAtIndex(i));
            EXPECT_EQ(s->getAtlasIndex(), i);
            EXPECT_FLOAT_EQ(atlas->quads()[i].bl.vertices.x, s->nodeToWorldTransform().tx) << i;
            order.push_back(s->getPositionX());
        }
        return order;
    }

    CCTexture2D* texture = nullptr;
    CCSpriteBatchNode* batch = nullptr;
};

TEST_F(SpriteBatchNodeTest, AtlasGrowsByAThird)
{
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29u);
    for (int i = 0; i < 30; ++i)
        batch->addChild(sprite(float(i)));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30u);
    for (int i = 30; i < 41; ++i)
        batch->addChild(sprite(float(i)));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 54u);
    render(batch);
    EXPECT_EQ(atlasOrder().size(), 41u);
}

// Quads are kept in drawing order: z-order, then arrival, depth first, a sprite after
// its children of negative z-order; a re-order swaps quads without recomputing them.
TEST_F(SpriteBatchNodeTest, ReorderRenumbersTheAtlas)
{
    CCSprite* s1 = sprite(1);
    CCSprite* s2 = sprite(2);
    CCSprite* s3 = sprite(3);
    batch->addChild(s1, 0);
    batch->addChild(s2, -1);
    batch->addChild(s3, 1);
    EXPECT_EQ(s1->getAtlasIndex(), 0u);
    EXPECT_EQ(s2->getAtlasIndex(), 1u);
    EXPECT_EQ(s3->getAtlasIndex(), 2u);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{2, 1, 3}));

    batch->reorderChild(s3, -2);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{3, 2, 1}));

    // Nested: Q (z -1) before its parent P, R (z 2) after it.
    CCSprite* p = sprite(10);
    CCSprite* q = sprite(11);
    CCSprite* r = sprite(12);
    p->addChild(q, -1);
    p->addChild(r, 2);
    batch->addChild(p, 5);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{3, 2, 1, 11, 10, 12}));

    // Re-ordering inside a batched sprite renumbers the batch too.
    p->reorderChild(r, -5);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{3, 2, 1, 12, 11, 10}));
}

// A sprite's own setZOrder re-sorts the batch as its parent's reorderChild does, under the
// batch node and under a batched sprite alike.
TEST_F(SpriteBatchNodeTest, SetZOrderRenumbersTheAtlas)
{
    CCSprite* a = sprite(1);
    CCSprite* b = sprite(2);
    batch->addChild(a);
    batch->addChild(b);
    CCSprite* c = sprite(3);
    CCSprite* d = sprite(4);
    b->addChild(c);
    b->addChild(d);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{1, 2, 3, 4}));

    a->setZOrder(5);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{2, 3, 4, 1}));

    c->setZOrder(5);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{2, 4, 3, 1}));

    d->setZOrder(-1);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{4, 2, 3, 1}));
}

TEST_F(SpriteBatchNodeTest, RemovalRenumbersAndSpritesDrawThemselvesAgain)
{
    CCSprite* a = sprite(1);
    CCSprite* b = sprite(2);
    CCSprite* c = sprite(3);
    for (CCSprite* s : {a, b, c})
        batch->addChild(s);
    render(batch);
    CCRefPtr<CCSprite> kept(b);
    batch->removeChild(b, true);
    EXPECT_EQ(c->getAtlasIndex(), 1u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2u);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{1, 3}));
    EXPECT_EQ(b->getBatchNode(), nullptr);
    EXPECT_EQ(b->getAtlasIndex(), cc::CCSpriteIndexNotInitialized);
    b->setPosition(CCPoint(300, 300));
    render(b);
    EXPECT_EQ(readPixel(304, 304), kRed);

    CCSprite* child = sprite(20);
    a->addChild(child);
    EXPECT_EQ(batch->getDescendants()->count(), 3u);
    batch->removeAllChildrenWithCleanup(true);
    for (CCSprite* s : {a, c, child}) {
        EXPECT_EQ(s->getBatchNode(), nullptr);
        EXPECT_EQ(s->getAtlasIndex(), cc::CCSpriteIndexNotInitialized);
    }
    EXPECT_EQ(batch->getDescendants()->count(), 0u);

    // An empty batch issues no GL call.
    const unsigned draws = cc::g_uNumberOfDraws;
    render(batch);
    EXPECT_EQ(cc::g_uNumberOfDraws, draws);
}

// Only sprites of the batch's texture can be batched, in any position of the tree; a
// refusal leaves the tree and the atlas as they were.
TEST_F(SpriteBatchNodeTest, RefusesWhatItCannotDraw)
{
    write("other.png", sheetPng());
    CCTexture2D* other = cc::CCTextureCache::sharedTextureCache()->addImage("other.png");
    CCSprite* foreign = CCSprite::createWithTexture(other);
    batch->addChild(foreign);
    batch->addChild(CCNode::create());
    CCSprite* parent = sprite(1);
    parent->addChild(CCSprite::createWithTexture(other));
    batch->addChild(parent);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0u);
    EXPECT_TRUE(logged({"sprite batch node", "child refused"}));

    CCSprite* batched = sprite(2);
    batch->addChild(batched);
    batched->addChild(CCNode::create());
    batched->addChild(CCSprite::createWithTexture(other));
    EXPECT_EQ(batched->getChildrenCount(), 0u);
    EXPECT_TRUE(logged({"sprite: child refused"}));
    EXPECT_EQ(foreign->getBatchNode(), nullptr);
}

TEST_F(SpriteBatchNodeTest, StopsAtWhatSixteenBitIndicesReach)
{
    CCSpriteBatchNode* full = CCSpriteBatchNode::createWithTexture(texture, CCTextureAtlas::kMaxQuads - 1);
    ASSERT_NE(full, nullptr);
    CCRefPtr<CCSprite> filler(sprite(0));
    while (full->getTextureAtlas()->getTotalQuads() < CCTextureAtlas::kMaxQuads - 2)
        full->insertQuadFromSprite(filler.get(), full->getTextureAtlas()->getTotalQuads());
    full->addChild(sprite(1));
    full->addChild(sprite(2));  // grows to the last quad 16-bit indices reach
    EXPECT_EQ(full->getTextureAtlas()->getCapacity(), CCTextureAtlas::kMaxQuads);
    CCSprite* extra = sprite(3);
    full->addChild(extra);
    EXPECT_EQ(full->getChildrenCount(), 2u);
    EXPECT_EQ(full->getTextureAtlas()->getTotalQuads(), CCTextureAtlas::kMaxQuads);
    EXPECT_EQ(extra->getBatchNode(), nullptr);
    EXPECT_TRUE(logged({"sprite batch node", "do not fit"}));
    EXPECT_EQ(CCSpriteBatchNode::createWithTexture(texture, CCTextureAtlas::kMaxQuads + 1), nullptr);
}

// A sprite that dresses itself when it enters the stage: a shadow sprite behind it, and
// a plain node a batch cannot draw.
class DressingSprite : public CCSprite {
public:
    void onEnter() override
    {
        CCSprite::onEnter();
        CCSprite* shadow = CCSprite::createWithTexture(getTexture());
        shadow->setTextureRect(CCRect(0, 0, 16, 16));
        shadow->setAnchorPoint(CCPoint(0, 0));
        shadow->setPosition(CCPoint(5, 0));
        addChild(shadow, -1);
        addChild(CCNode::create());
    }
};

// Children a sprite adds as it enters a running batch node go through the batched
// sprite's checks, even when the atlas had room only for the sprite itself.
TEST_F(SpriteBatchNodeTest, ChildrenAddedOnEnteringARunningBatchAreBatched)
{
    batch->onEnter();
    for (int i = 0; i < 28; ++i)
        batch->addChild(sprite(float(i)));
    CCRefPtr<DressingSprite> dressed = CCRefPtr<DressingSprite>::adopt(new DressingSprite());
    dressed->initWithTexture(texture, CCRect(0, 0, 16, 16));
    dressed->setAnchorPoint(CCPoint(0, 0));
    dressed->setPosition(CCPoint(100, 0));
    batch->addChild(dressed.get());
    EXPECT_EQ(dressed->getChildrenCount(), 1u);
    EXPECT_TRUE(logged({"sprite: child refused"}));
    render(batch);
    const std::vector<float> order = atlasOrder();
    ASSERT_EQ(order.size(), 30u);
    EXPECT_EQ(order[28], 5);  // the shadow, drawn before its sprite
    EXPECT_EQ(order[29], 100);
    batch->onExit();
}

// Quads placed without children, as layers built from one reusable sprite do.
TEST_F(SpriteBatchNodeTest, InsertsQuadsFromASpriteAtValidIndices)
{
    CCRefPtr<CCSprite> tile = CCRefPtr<CCSprite>::adopt(new CCSprite());
    tile->initWithTexture(texture, CCRect(0, 0, 16, 16));
    tile->setAnchorPoint(CCPoint(0, 0));
    for (float x : {0.0f, 32.0f}) {
        tile->setPosition(CCPoint(x, 0));
        batch->insertQuadFromSprite(tile.get(), batch->getTextureAtlas()->getTotalQuads());
    }
    batch->insertQuadFromSprite(tile.get(), 5);
    EXPECT_TRUE(logged({"sprite batch node", "quad refused at 5"}));
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2u);
    EXPECT_EQ(batch->getDescendants()->count(), 0u);
    render(batch);
    EXPECT_EQ(readPixel(4, 4), kRed);
    EXPECT_EQ(readPixel(20, 4), kNone);
    EXPECT_EQ(readPixel(36, 4), kRed);
}

TEST_F(SpriteBatchNodeTest, SpritesOutlivingTheirBatchDrawThemselves)
{
    CCRefPtr<CCSpriteBatchNode> own = CCRefPtr<CCSpriteBatchNode>::adopt(new CCSpriteBatchNode());
    ASSERT_TRUE(own->initWithTexture(texture, 4));
    CCRefPtr<CCSprite> survivor(sprite(50));
    own->addChild(survivor.get());
    own = nullptr;
    EXPECT_EQ(survivor->getBatchNode(), nullptr);
    EXPECT_EQ(survivor->getTextureAtlas(), nullptr);
    survivor->addChild(sprite(70));
    render(survivor.get());
    EXPECT_EQ(readPixel(54, 4), kRed);
    EXPECT_EQ(readPixel(124, 4), kRed);
}

// The bookkeeping under a long fixed sequence of random edits through the public calls:
// after each draw the descendants are the drawing order (depth first, a sprite after its
// children of negative z-order), every atlas index is the sprite's place, and every quad
// is the sprite's own, placed by its transform or collapsed under a hidden ancestor.
TEST_F(SpriteBatchNodeTest, KeepsItsBookkeepingThroughRandomEdits)
{
    std::function<void(CCNode*, std::vector<CCSprite*>&)> drawingOrder = [&](CCNode* node, std::vector<CCSprite*>& out) {
        bool placed = node == batch;
        cc::CCObject* object = nullptr;
        CCARRAY_FOREACH(node->getChildren(), object)
        {
            CCNode* child = static_cast<CCNode*>(object);
            if (!placed && child->getZOrder() >= 0) {
                out.push_back(static_cast<CCSprite*>(node));
                placed = true;
            }
            drawingOrder(child, out);
        }
        if (!placed)
            out.push_back(static_cast<CCSprite*>(node));
    };
    auto expectBookkeeping = [&](int step) {
        std::vector<CCSprite*> order;
        drawingOrder(batch, order);
        cc::CCArray* descendants = batch->getDescendants();
        ASSERT_EQ(descendants->count(), order.size()) << "step " << step;
        ASSERT_EQ(batch->getTextureAtlas()->getTotalQuads(), order.size()) << "step " << step;
        for (unsigned i = 0; i < order.size(); ++i) {
            CCSprite* s = order[i];
            ASSERT_EQ(descendants->objectAtIndex(i), s) << "step " << step << ", place " << i;
            ASSERT_EQ(s->getAtlasIndex(), i) << "step " << step;
            const ccV3F_C4B_T2F_Quad& q = batch->getTextureAtlas()->quads()[i];
            ASSERT_EQ(std::memcmp(&q, &s->getQuad(), sizeof q), 0) << "step " << step << ", place " << i;
            bool hidden = false;
            for (CCNode* n = s; n != batch; n = n->getParent())
                hidden = hidden || !n->isVisible();
            const CCPoint bl = hidden ? CCPoint(0, 0) : cc::__CCPointApplyAffineTransform(s->getOffsetPosition(), s->nodeToWorldTransform());
            ASSERT_NEAR(q.bl.vertices.x, bl.x, 1e-2f) << "step " << step << ", place " << i;
            ASSERT_NEAR(q.bl.vertices.y, bl.y, 1e-2f) << "step " << step << ", place " << i;
        }
    };

    std::mt19937 random(5);
    auto below = [&](unsigned n) { return int(random() % n); };
    std::vector<CCRefPtr<CCSprite>> made;
    for (int step = 0; step < 3000; ++step) {
        std::vector<CCSprite*> batched;
        for (const CCRefPtr<CCSprite>& s : made) {
            if (s->getBatchNode() == batch)
                batched.push_back(s.get());
        }
        CCSprite* s = batched.empty() ? nullptr : batched[below(unsigned(batched.size()))];
        CCSprite* other = batched.empty() ? nullptr : batched[below(unsigned(batched.size()))];
        const int z = below(5) - 2;
        switch (s ? below(13) : 0) {
        case 0:
        case 1:
        case 2: {
            CCSprite* added = sprite(float(below(300)));
            made.emplace_back(added);
            if (other && below(2))
                other->addChild(added, z);
            else
                batch->addChild(added, z);
            break;
        }
        case 3: s->removeFromParentAndCleanup(below(2)); break;
        case 4: s->setZOrder(z); break;
        case 5: s->getParent()->reorderChild(s, z); break;
        case 6: s->setVisible(below(3) != 0); break;
        case 7:
            s->setColor(cc::ccc3(below(256), below(256), below(256)));
            s->setOpacity(GLubyte(below(256)));
            break;
        case 8:
            s->setPosition(CCPoint(float(below(300)), float(below(300))));
            s->setRotation(float(below(360)));
            break;
        case 9:
            s->setAnchorPoint(CCPoint(below(3) / 2.0f, below(3) / 2.0f));
            s->setFlipX(below(2));
            break;
        case 10: {
            // Moved within the batch, under the batch node or under a sprite outside its subtree.
            CCRefPtr<CCSprite> kept(s);
            s->removeFromParentAndCleanup(false);
            bool inside = false;
            for (CCNode* n = other; n; n = n->getParent())
                inside = inside || n == s;
            if (!inside && other->getBatchNode() == batch)
                other->addChild(s, z);
            else
                batch->addChild(s, z);
            break;
        }
        case 11:
            // As a frame of another untrimmed size does.
            s->setTextureRect(CCRect(0, 0, 16, 16), false, cc::CCSize(float(16 + below(20)), float(16 + below(20))));
            break;
        default: s->removeAllChildrenWithCleanup(true); break;
        }
        if (step % 4 == 3) {
            render(batch);
            expectBookkeeping(step);
            if (HasFatalFailure())
                return;
        }
        if (made.size() > 300)
            made.erase(made.begin(), made.begin() + 100);
    }
}

} // namespace

namespace {

// Every change of a batched sprite's geometry reaches its atlas quad on the next draw,
// and its child's quad, which rides on it: the two-value scale, the anchor switch and a
// new content size (a frame of another untrimmed size) included.
TEST_F(SpriteBatchNodeTest, EveryGeometryChangeMarksTheQuad)
{
    struct Change {
        const char* what;
        std::function<void(CCSprite*)> apply;
    };
    const std::vector<Change> changes = {
        {"position", [](CCSprite* s) { s->setPosition(CCPoint(40, 0)); }},
        {"scale x and y", [](CCSprite* s) { s->setScale(2.0f, 3.0f); }},
        {"rotation", [](CCSprite* s) { s->setRotation(90); }},
        {"skew", [](CCSprite* s) { s->setSkewX(30); }},
        {"anchor", [](CCSprite* s) { s->setAnchorPoint(CCPoint(1, 1)); }},
        {"anchor ignored", [](CCSprite* s) { s->ignoreAnchorPointForPosition(true); }},
        {"vertex z", [](CCSprite* s) { s->setVertexZ(5); }},
        {"hidden", [](CCSprite* s) { s->setVisible(false); }},
        {"content size", [](CCSprite* s) { s->setContentSize(cc::CCSize(48, 40)); }},
        {"untrimmed size", [](CCSprite* s) { s->setTextureRect(CCRect(0, 0, 16, 16), false, cc::CCSize(40, 40)); }},
    };
    // The batch sits at the origin untransformed, so a quad is the node's world transform
    // of its rect; a hidden sprite's quad is collapsed to the origin.
    auto expectQuadFollows = [this](CCSprite* s, bool hidden) {
        const ccV3F_C4B_T2F_Quad& q = batch->getTextureAtlas()->quads()[s->getAtlasIndex()];
        const CCPoint lowerLeft = s->getOffsetPosition();
        const CCPoint upperRight(lowerLeft.x + s->getTextureRect().size.width, lowerLeft.y + s->getTextureRect().size.height);
        const CCPoint bl = hidden ? CCPoint(0, 0) : cc::__CCPointApplyAffineTransform(lowerLeft, s->nodeToWorldTransform());
        const CCPoint tr = hidden ? CCPoint(0, 0) : cc::__CCPointApplyAffineTransform(upperRight, s->nodeToWorldTransform());
        EXPECT_NEAR(q.bl.vertices.x, bl.x, 1e-3f);
        EXPECT_NEAR(q.bl.vertices.y, bl.y, 1e-3f);
        EXPECT_NEAR(q.tr.vertices.x, tr.x, 1e-3f);
        EXPECT_NEAR(q.tr.vertices.y, tr.y, 1e-3f);
        EXPECT_EQ(q.bl.vertices.z, hidden ? 0.0f : s->getVertexZ());
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        CCSprite* s = sprite(10);
        s->setAnchorPoint(CCPoint(0.5f, 0.5f));
        CCSprite* child = sprite(20);
        s->addChild(child);
        batch->addChild(s);
        render(batch);
        const ccV3F_C4B_T2F_Quad* quads = batch->getTextureAtlas()->quads();
        const ccV3F_C4B_T2F_Quad before[2] = {quads[s->getAtlasIndex()], quads[child->getAtlasIndex()]};
        change.apply(s);
        render(batch);
        quads = batch->getTextureAtlas()->quads();
        const ccV3F_C4B_T2F_Quad after[2] = {quads[s->getAtlasIndex()], quads[child->getAtlasIndex()]};
        EXPECT_NE(std::memcmp(before, after, sizeof before), 0);  // the change moves something
        expectQuadFollows(s, !s->isVisible());
        expectQuadFollows(child, !s->isVisible());
        batch->removeChild(s, true);
    }
}

} // namespace

// A tree that drew itself and then gained a child keeps that child unsorted until its
// next visit; moved into a batch instead, the batch's sort must reach it, then and later.
TEST_F(SpriteBatchNodeTest, TreeMovedInWithUnsortedChildrenIsSorted)
{
    CCSprite* a = sprite(1);
    CCSprite* p = sprite(2);
    a->addChild(p);
    p->addChild(sprite(3), 0);
    render(a);
    CCSprite* r = sprite(4);
    p->addChild(r, -1);
    batch->addChild(a);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{1, 4, 2, 3}));

    p->reorderChild(r, 5);
    render(batch);
    EXPECT_EQ(atlasOrder(), (std::vector<float>{1, 2, 3, 4}));
}
