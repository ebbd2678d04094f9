// The loader library and the class loaders: which names they take, which they leave to
// their base, and the values they set.
#include "CcbTestSupport.h"

#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace ccbtest {
namespace {

using LoaderTest = CcbTest;

// Makes plain nodes with a tag of its own, to show which loader made a node.
class MarkingLoader : public CCNodeLoader {
public:
    // The loader comes from newAutoreleasedLoader, so callers hold it in a CCRefPtr; the mark is
    // stored before the loader is returned, so every node it builds carries it.
    static MarkingLoader* loader(int mark)
    {
        MarkingLoader* loader = newAutoreleasedLoader<MarkingLoader>();
        loader->m_mark = mark;
        return loader;
    }

protected:
    // Ignores the parent and reader and tags each new node with m_mark, so a test can tell which
    // registered loader built a node from its tag alone: a loader made with mark 2 yields nodes
    // whose getTag() is 2.
    CCNode* createCCNode(CCNode*, CCBReader*) override
    {
        CCNode* node = CCNode::create();
        node->setTag(m_mark);
        return node;
    }

private:
    // Stays 0 unless loader() sets it.
    int m_mark = 0;
};

// Registering a taken name keeps the earlier loader and does not retain the later one;
// unregistering frees the name for the next registration.
TEST_F(LoaderTest, TheLibraryKeepsTheFirstLoaderOfANameUntilItIsUnregistered)
{
    CCRefPtr<CCNodeLoaderLibrary> library(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
    // The fourteen class names the default library is expected to answer.
    for (const char* name : {"CCNode", "CCLayer", "CCLayerColor", "CCLayerGradient", "CCSprite", "CCLabelBMFont",
                             "CCLabelTTF", "CCScale9Sprite", "CCScrollView", "CCBFile", "CCMenu", "CCMenuItemImage",
                             "CCControlButton", "CCParticleSystemQuad"})
        EXPECT_NE(library->getCCNodeLoader(name), nullptr) << name;
    // Lookup is exact: class names with no loader of their own, a different letter case and a
    // trailing space all miss.
    for (const char* name : {"CCMenuItem", "CCControl", "ccnode", "CCNode "})
        EXPECT_EQ(library->getCCNodeLoader(name), nullptr) << name;
    // The shared library holds the defaults too, and asking for it twice gives the same instance.
    EXPECT_NE(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary()->getCCNodeLoader("CCSprite"), nullptr);
    EXPECT_EQ(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary(), CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());

    // A library of the test's own, apart from the shared one, so registrations made here stay out
    // of other tests.
    CCRefPtr<CCNodeLoaderLibrary> own(CCNodeLoaderLibrary::library());
    CCRefPtr<MarkingLoader> first(MarkingLoader::loader(1)), second(MarkingLoader::loader(2));
    // Baseline retain count: each registration the library keeps adds one retain, so the counts
    // below show which loader it holds.
    const unsigned int before = first->retainCount();
    own->registerCCNodeLoader("Widget", first.get());
    // The name is taken, so this call is dropped: the lookup still returns first, and second gains
    // no retain.
    own->registerCCNodeLoader("Widget", second.get());
    EXPECT_EQ(own->getCCNodeLoader("Widget"), first.get());
    EXPECT_EQ(first->retainCount(), before + 1);
    EXPECT_EQ(second->retainCount(), before);

    // Unregistering a name never registered is expected to change nothing; unregistering Widget
    // releases first, bringing its count back to before.
    own->unregisterCCNodeLoader("Gadget");
    own->unregisterCCNodeLoader("Widget");
    EXPECT_EQ(first->retainCount(), before);
    // With Widget free again, second takes it, and the read below builds the Widget child through
    // it.
    own->registerCCNodeLoader("Widget", second.get());
    // The root class needs a loader in this library too, since the reader below resolves names
    // only through own.
    own->registerCCNodeLoader("CCNode", CCNodeLoader::loader());

    const std::string bytes = lw::write(document(lw::Node("CCNode").withChild(lw::Node("Widget"))));
    CCRefPtr<CCData> data =
        CCRefPtr<CCData>::adopt(new CCData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    CCRefPtr<CCBReader> reader = CCRefPtr<CCBReader>::adopt(new CCBReader(own.get()));
    CCNode* root = reader->readNodeGraphFromData(data.get(), nullptr, CCSize(100, 100));
    ASSERT_NE(root, nullptr);
    // Tag 2 shows second built the child, not first (tag 1) or any other loader.
    EXPECT_EQ(child(root, 0)->getTag(), 2);

    // After the purge the name is gone and second no longer carries the library's retain.
    own->purge(true);
    EXPECT_EQ(own->getCCNodeLoader("Widget"), nullptr);
    EXPECT_EQ(second->retainCount(), before);
}

// One child per class loader, each given properties its class should take plus one its class
// leaves to the base.
TEST_F(LoaderTest, ClassLoadersTakeTheirNamesAndLeaveTheRestToTheirBase)
{
    // The sprite frames, font file and texture the nodes name must exist as resources before the
    // read.
    writeSheet();
    writeFont();
    writeImage("fx/spark.png", 4, 4, {255, 255, 255, 255});
    const lw::Node nodes[] = {
        lw::Node("CCLayer").with(lw::check("isTouchEnabled", true)).with(lw::check("isKeyboardEnabled", true)),
        lw::Node("CCLayerColor")
            .with(lw::color3("color", 10, 20, 30))
            .with(lw::byteValue("opacity", 40))
            .with(lw::blendFunc("blendFunc", 1, 0x303))
            .with(lw::point("vector", 1, 0)),
        lw::Node("CCLayerGradient")
            .with(lw::color3("startColor", 1, 2, 3))
            .with(lw::color3("endColor", 4, 5, 6))
            .with(lw::byteValue("startOpacity", 7))
            .with(lw::byteValue("endOpacity", 8))
            .with(lw::point("vector", 0, -1))
            .with(lw::color3("color", 9, 9, 9)),
        lw::Node("CCSprite")
            .with(lw::spriteFrame("displayFrame", "ui/sheet.plist", "blue.png"))
            .with(lw::spriteFrame("displayFrame", "ui/sheet.plist", ""))
            .with(lw::flip("flip", false, true))
            .with(lw::color3("color", 50, 60, 70))
            .with(lw::byteValue("opacity", 80))
            .with(lw::blendFunc("blendFunc", 0x302, 1)),
        lw::Node("CCLabelTTF")
            .with(lw::fontTTF("fontName", "Helvetica"))
            .with(lw::floatScale("fontSize", 12, 1))
            .with(lw::text("string", "12"))
            .with(lw::integerLabeled("horizontalAlignment", 2))
            .with(lw::integerLabeled("verticalAlignment", 1))
            .with(lw::size("dimensions", 80, 30)),
        lw::Node("CCLabelBMFont").with(lw::fntFile("fntFile", "ui/digits.fnt")).with(lw::text("string", "21")),
        lw::Node("CCMenu").withChild(lw::Node("CCMenuItemImage")
                                         .with(lw::spriteFrame("normalSpriteFrame", "ui/sheet.plist", "red.png"))
                                         .with(lw::spriteFrame("selectedSpriteFrame", "ui/sheet.plist", "green.png"))
                                         .with(lw::spriteFrame("disabledSpriteFrame", "ui/sheet.plist", "nothere.png"))
                                         .with(lw::check("isEnabled", false))),
        lw::Node("CCParticleSystemQuad")
            .with(lw::integerLabeled("emitterMode", 1))
            .with(lw::point("posVar", 3, 4))
            .with(lw::point("gravity", 0, -10))
            .with(lw::floatValue("emissionRate", 30))
            .with(lw::floatValue("duration", -1))
            .with(lw::integer("totalParticles", 50))
            .with(lw::color4FVar("startColor", {1, 0.5f, 0.25f, 1, 0, 0.1f, 0.2f, 0.3f}))
            .with(lw::color4FVar("endColor", {0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f}))
            .with(lw::blendFunc("blendFunc", 0x302, 1))
            .with(lw::texture("texture", "fx/spark.png")),
    };
    // Children are added in array order, so child(tree, i) is the node built from nodes[i].
    lw::Node root("CCNode");
    for (const lw::Node& node : nodes)
        root.withChild(node);
    // Scaled properties are multiplied by this factor; the label's fontSize of 12, written with
    // floatScale type 1, is expected to come out as 24.
    CCBReader::setResolutionScale(2);
    CCNode* tree = read(document(root));
    ASSERT_NE(tree, nullptr);

    // Only touch is checked here; the keyboard flag is set alongside it.
    EXPECT_TRUE(static_cast<CCLayer*>(child(tree, 0))->isTouchEnabled());

    CCLayerColor* color = static_cast<CCLayerColor*>(child(tree, 1));
    EXPECT_EQ(color->getColor().g, 20);
    EXPECT_EQ(color->getOpacity(), 40);
    EXPECT_EQ(color->getBlendFunc().dst, GLenum(0x303));

    CCLayerGradient* gradient = static_cast<CCLayerGradient*>(child(tree, 2));
    EXPECT_EQ(gradient->getStartColor().b, 3);
    EXPECT_EQ(gradient->getEndColor().r, 4);
    EXPECT_EQ(gradient->getStartOpacity(), 7);
    EXPECT_EQ(gradient->getVector(), CCPoint(0, -1));

    // The rect (16, 0, 8, 8) is the blue frame in the sheet written by writeSheet; the later
    // displayFrame with an empty frame name leaves it in place.
    CCSprite* sprite = static_cast<CCSprite*>(child(tree, 3));
    EXPECT_TRUE(sprite->displayFrame()->getRect().equals(CCRect(16, 0, 8, 8)));  // an empty name keeps blue
    EXPECT_TRUE(sprite->isFlipY());
    EXPECT_FALSE(sprite->isFlipX());
    EXPECT_EQ(sprite->getColor().r, 50);
    EXPECT_EQ(sprite->getOpacity(), 80);
    EXPECT_EQ(sprite->getBlendFunc().src, GLenum(0x302));

    CCLabelTTF* ttf = static_cast<CCLabelTTF*>(child(tree, 4));
    EXPECT_STREQ(ttf->getFontName(), "Helvetica");
    // 12 from the layout times the resolution scale of 2.
    EXPECT_EQ(ttf->getFontSize(), 24.0f);
    EXPECT_STREQ(ttf->getString(), "12");
    // The labeled integers 2 and 1 map to right and center alignment.
    EXPECT_EQ(ttf->getHorizontalAlignment(), kCCTextAlignmentRight);
    EXPECT_EQ(ttf->getVerticalAlignment(), kCCVerticalTextAlignmentCenter);
    EXPECT_EQ(ttf->getDimensions(), CCSize(80, 30));

    CCLabelBMFont* bmfont = static_cast<CCLabelBMFont*>(child(tree, 5));
    EXPECT_STREQ(bmfont->getFntFile(), "ui/digits.fnt");
    EXPECT_STREQ(bmfont->getString(), "21");
    // One glyph child for each of the two characters in "21".
    EXPECT_EQ(bmfont->getChildrenCount(), 2u);

    CCMenuItemImage* item = static_cast<CCMenuItemImage*>(child(child(tree, 6), 0));
    EXPECT_NE(item->getNormalImage(), nullptr);
    EXPECT_NE(item->getSelectedImage(), nullptr);
    // nothere.png is absent from the sheet, so the item has no disabled image; the read still
    // succeeds, and the miss adds no log line, as the count at the end shows.
    EXPECT_EQ(item->getDisabledImage(), nullptr);
    EXPECT_FALSE(item->isEnabled());
    // The item's size follows its normal image, an 8 by 8 frame.
    EXPECT_EQ(item->getContentSize(), CCSize(8, 8));

    CCParticleSystemQuad* emitter = static_cast<CCParticleSystemQuad*>(child(tree, 7));
    EXPECT_EQ(emitter->getEmitterMode(), 1);
    EXPECT_EQ(emitter->getPosVar(), CCPoint(3, 4));
    EXPECT_EQ(emitter->getGravity(), CCPoint(0, -10));
    EXPECT_EQ(emitter->getEmissionRate(), 30.0f);
    // A duration of -1 is kept as written.
    EXPECT_EQ(emitter->getDuration(), -1.0f);
    EXPECT_EQ(emitter->getTotalParticles(), 50u);
    // Each color4FVar carries eight floats, the color then its variance: startColor's g is 0.5
    // from the first four, its variance's a is 0.3 from the last four.
    EXPECT_EQ(emitter->getStartColor().g, 0.5f);
    EXPECT_EQ(emitter->getStartColorVar().a, 0.3f);
    EXPECT_EQ(emitter->getEndColorVar().r, 0.5f);
    EXPECT_EQ(emitter->getBlendFunc().dst, GLenum(1));
    ASSERT_NE(emitter->getTexture(), nullptr);
    // The texture is the 4 by 4 image written at the start of the test.
    EXPECT_EQ(emitter->getTexture()->getContentSize(), CCSize(4, 4));

    // What the classes leave alone reaches the base, which names it.
    EXPECT_EQ(logged("Unexpected property: 'vector'!"), 1);
    // CCLayerColor leaves "vector" to the base and CCLayerGradient leaves "color", though the
    // gradient takes its own vector.
    EXPECT_EQ(logged("Unexpected property: 'color'!"), 1);
    // Exactly these two lines: every other property in the layout was taken by its class loader.
    EXPECT_EQ(lines.size(), 2u);
}

// Each float-with-variance property of the particle loader sets both its value and its variance.
TEST_F(LoaderTest, EachParticleVarianceReachesItsValueAndVarianceSetters)
{
    // Pointer to a non-const CCParticleSystem member returning float, so value and variance
    // getters share one table.
    typedef float (CCParticleSystem::*Getter)();
    const struct {
        const char* name;
        Getter value, variance;
    } pairs[] = {
        {"life", &CCParticleSystem::getLife, &CCParticleSystem::getLifeVar},
        {"startSize", &CCParticleSystem::getStartSize, &CCParticleSystem::getStartSizeVar},
        {"endSize", &CCParticleSystem::getEndSize, &CCParticleSystem::getEndSizeVar},
        {"startSpin", &CCParticleSystem::getStartSpin, &CCParticleSystem::getStartSpinVar},
        {"endSpin", &CCParticleSystem::getEndSpin, &CCParticleSystem::getEndSpinVar},
        {"angle", &CCParticleSystem::getAngle, &CCParticleSystem::getAngleVar},
        {"speed", &CCParticleSystem::getSpeed, &CCParticleSystem::getSpeedVar},
        {"tangentialAccel", &CCParticleSystem::getTangentialAccel, &CCParticleSystem::getTangentialAccelVar},
        {"radialAccel", &CCParticleSystem::getRadialAccel, &CCParticleSystem::getRadialAccelVar},
        {"startRadius", &CCParticleSystem::getStartRadius, &CCParticleSystem::getStartRadiusVar},
        {"endRadius", &CCParticleSystem::getEndRadius, &CCParticleSystem::getEndRadiusVar},
        {"rotatePerSecond", &CCParticleSystem::getRotatePerSecond, &CCParticleSystem::getRotatePerSecondVar},
    };
    lw::Node node("CCParticleSystemQuad");
    float value = 1;
    // Values run 1, 2, … 12 with variances 1.5, 2.5, … 12.5 (life gets 1 and 1.5, rotatePerSecond
    // 12 and 12.5), so two names sharing a setter would show up as a mismatch.
    for (const auto& pair : pairs) {
        node.with(lw::floatVar(pair.name, value, value + 0.5f));
        value += 1;
    }
    CCParticleSystem* emitter = static_cast<CCParticleSystem*>(read(document(node)));
    ASSERT_NE(emitter, nullptr);
    // Reset to walk the same sequence the layout was written with.
    value = 1;
    for (const auto& pair : pairs) {
        EXPECT_EQ((emitter->*pair.value)(), value) << pair.name;
        EXPECT_EQ((emitter->*pair.variance)(), value + 0.5f) << pair.name;
        value += 1;
    }
    // No log lines: the particle loader takes all twelve names itself.
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace ccbtest
