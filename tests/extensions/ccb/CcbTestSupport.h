#pragma once

// Shared by the layout-reader tests: the drawing fixture with fresh resource folders and
// captured log lines, art of our own (a sprite sheet of solid squares, a bitmap font, a
// plain image), layouts written with the layout writer, and Probe, a node class of the
// kind a screen is: it takes members, custom properties and callbacks, and hears when it
// has been loaded. Everything it is told goes to one journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBValue.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "DrawTest.h"
#include "FontFixtures.h"
#include "ImageFixtures.h"
#include "LayoutWriter.h"
#include "TempFolders.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCString.h"
#include "host/Log.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTextureCache.h"

// Exact comparison and printing of points and sizes in expectations.
namespace cc {
inline bool operator==(const CCPoint& a, const CCPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator==(const CCSize& a, const CCSize& b) { return a.width == b.width && a.height == b.height; }
inline std::ostream& operator<<(std::ostream& out, const CCPoint& p) { return out << "(" << p.x << ", " << p.y << ")"; }
inline std::ostream& operator<<(std::ostream& out, const CCSize& s)
{
    return out << "(" << s.width << " x " << s.height << ")";
}
} // namespace cc

namespace ccbtest {

namespace lw = layoutwriter;
using namespace cc;
using namespace cc::extension;

// What the probes and fallbacks were told, in order.
inline std::vector<std::string>& journal()
{
    static std::vector<std::string> entries;
    return entries;
}

inline std::string nameOf(CCObject* object);

// A node that takes everything a layout offers, as a screen does.
class Probe : public CCNode, public CCBMemberVariableAssigner, public CCBSelectorResolver, public CCNodeLoaderListener {
public:
    Probe() { ++alive(); }
    ~Probe() override { --alive(); }
    // Probes not yet destroyed.
    static int& alive()
    {
        static int count = 0;
        return count;
    }

    static Probe* create()
    {
        Probe* probe = new Probe();
        probe->init();
        probe->autorelease();
        return probe;
    }

    bool onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) override
    {
        journal().push_back("member " + nameOf(target) + "." + name + "=" + nameOf(node));
        if (takesMembers)
            members.push_back(node);
        return takesMembers;
    }
    bool onAssignCCBCustomProperty(CCObject* target, const char* name, CCBValue* value) override
    {
        journal().push_back("custom " + nameOf(target) + "." + name + "=" + describe(value));
        return takesCustomProperties;
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char* name) override
    {
        return std::string(name) == "onTap" ? menu_selector(Probe::onTap) : NULL;
    }
    SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject*, const char* name) override
    {
        return std::string(name) == "onCue" ? callfuncN_selector(Probe::onCue) : NULL;
    }
    SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char* name) override
    {
        return std::string(name) == "onControl" ? cccontrol_selector(Probe::onControl) : NULL;
    }
    // Names the extra-property list the node carries while the read is on, if any.
    void onNodeLoaded(CCNode* node, CCNodeLoader*) override
    {
        std::string entry = "loaded " + nameOf(node);
        if (CCArray* names = dynamic_cast<CCArray*>(node->getUserObject())) {
            entry += " listing";
            CCObject* item = nullptr;
            CCARRAY_FOREACH(names, item)
            {
                entry += " " + std::string(static_cast<CCString*>(item)->getCString());
            }
        }
        journal().push_back(entry);
    }

    void onTap(CCObject* sender) { journal().push_back("tap " + nameOf(this) + " from " + nameOf(sender)); }
    void onCue(CCNode* node) { journal().push_back("cue " + nameOf(this) + " on " + nameOf(node)); }
    void onControl(CCObject*, unsigned int) {}

    static std::string describe(CCBValue* value)
    {
        switch (value->getType()) {
        case CCBValue::kIntValue:
            return "int " + std::to_string(value->getIntValue());
        case CCBValue::kFloatValue:
            return "float " + std::to_string(value->getFloatValue());
        case CCBValue::kBoolValue:
            return value->getBoolValue() ? "bool true" : "bool false";
        case CCBValue::kStringValue:
            return std::string("text ") + value->getStringValue();
        default:
            return "byte " + std::to_string(value->getByteValue());
        }
    }

    bool takesMembers = true;
    bool takesCustomProperties = true;
    std::vector<CCNode*> members;
};

// A test's name for an object: a node's tag, "owner", or "?".
inline CCObject*& ownerForNames()
{
    static CCObject* owner = nullptr;
    return owner;
}

inline std::string nameOf(CCObject* object)
{
    if (!object)
        return "null";
    if (object == ownerForNames())
        return "owner";
    if (CCNode* node = dynamic_cast<CCNode*>(object))
        return "#" + std::to_string(node->getTag());
    return "?";
}

// Loads Probes; a screen's loader is one of these. A shy loader's probes decline every
// member and custom property; a ticking loader's are scheduled for updates when made, as
// an emitter is.
class ProbeLoader : public CCNodeLoader {
public:
    static ProbeLoader* loader(bool shy = false, bool ticking = false)
    {
        ProbeLoader* loader = newAutoreleasedLoader<ProbeLoader>();
        loader->m_shy = shy;
        loader->m_ticking = ticking;
        return loader;
    }

protected:
    CCNode* createCCNode(CCNode*, CCBReader*) override
    {
        Probe* probe = Probe::create();
        probe->takesMembers = probe->takesCustomProperties = !m_shy;
        if (m_ticking)
            probe->scheduleUpdate();
        return probe;
    }

private:
    bool m_shy = false;
    bool m_ticking = false;
};

// An owner object that is a probe in everything but being a node.
class OwnerProbe : public CCObject, public CCBMemberVariableAssigner, public CCBSelectorResolver {
public:
    bool onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) override
    {
        journal().push_back("member " + nameOf(target) + "." + name + "=" + nameOf(node));
        return true;
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(CCObject*, const char* name) override
    {
        return std::string(name) == "onTap" ? menu_selector(OwnerProbe::onTap) : NULL;
    }
    SEL_CallFuncN onResolveCCBCCCallFuncSelector(CCObject*, const char* name) override
    {
        return std::string(name) == "onCue" ? callfuncN_selector(OwnerProbe::onCue) : NULL;
    }
    SEL_CCControlHandler onResolveCCBCCControlSelector(CCObject*, const char*) override { return NULL; }
    void onTap(CCObject* sender) { journal().push_back("tap owner from " + nameOf(sender)); }
    void onCue(CCNode* node) { journal().push_back("cue owner on " + nameOf(node)); }
};

// The reader's fallbacks: they report and take everything.
class Fallbacks : public CCBMemberVariableAssigner, public CCNodeLoaderListener {
public:
    bool onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) override
    {
        journal().push_back("fallback member " + nameOf(target) + "." + name + "=" + nameOf(node));
        return true;
    }
    bool onAssignCCBCustomProperty(CCObject* target, const char* name, CCBValue* value) override
    {
        journal().push_back("fallback custom " + nameOf(target) + "." + name + "=" + Probe::describe(value));
        return true;
    }
    void onNodeLoaded(CCNode* node, CCNodeLoader*) override { journal().push_back("fallback loaded " + nameOf(node)); }
};

// A node record with a tag, so the journal can name it.
inline lw::Node tagged(const std::string& className, int tag)
{
    lw::Node node(className);
    node.with(lw::integer("tag", tag));
    return node;
}

inline lw::Document document(lw::Node root)
{
    lw::Document doc;
    doc.root = std::move(root);
    return doc;
}

// The test sheet "ui/sheet.plist": four 8 x 8 squares side by side on a 32 x 8 texture.
struct SheetSquare {
    const char* name;
    uint8_t r, g, b;
};
inline const std::vector<SheetSquare>& sheetSquares()
{
    static const std::vector<SheetSquare> squares = {
        {"red.png", 255, 0, 0}, {"green.png", 0, 255, 0}, {"blue.png", 0, 0, 255}, {"white.png", 255, 255, 255}};
    return squares;
}

class CcbTest : public testsupport::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        CCFileUtils::purgeFileUtils();
        CCBReader::setResolutionScale(1);
        journal().clear();
        ownerForNames() = nullptr;
        host::Log::setSink([this](std::string_view text) {
            std::string line(text);
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            lines.push_back(line);
        });
    }

    void TearDown() override
    {
        host::Log::setSink(nullptr);
        if (scene) {
            scene->onExit();
            scene->cleanup();
            scene = nullptr;
        }
        CCBReader::setResolutionScale(1);
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCFileUtils::purgeFileUtils();
        DrawTest::TearDown();
    }

    // Reads a layout from its bytes with a fresh reader over the library (the default one
    // with Probe added when none is given).
    CCNode* read(const std::string& bytes, CCObject* owner = nullptr, CCSize parentSize = CCSize(640, 960),
                 CCBMemberVariableAssigner* assigner = nullptr, CCNodeLoaderListener* listener = nullptr)
    {
        CCRefPtr<CCData> data = CCRefPtr<CCData>::adopt(
            new CCData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
        CCRefPtr<CCBReader> reader =
            CCRefPtr<CCBReader>::adopt(new CCBReader(library(), assigner, nullptr, listener));
        return reader->readNodeGraphFromData(data.get(), owner, parentSize);
    }
    CCNode* read(const lw::Document& doc, CCObject* owner = nullptr, CCSize parentSize = CCSize(640, 960))
    {
        return read(lw::write(doc), owner, parentSize);
    }

    // Reads a layout file below the resource root.
    CCNode* readFile(const char* name, CCObject* owner = nullptr, CCSize parentSize = CCSize(640, 960))
    {
        CCRefPtr<CCBReader> reader = CCRefPtr<CCBReader>::adopt(new CCBReader(library()));
        return reader->readNodeGraphFromFile(name, owner, parentSize);
    }

    void writeLayout(const std::string& name, const lw::Document& doc) { folders.writeResource(name, lw::write(doc)); }

    CCNodeLoaderLibrary* library()
    {
        if (!m_library) {
            m_library.reset(CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary());
            m_library->registerCCNodeLoader("Probe", ProbeLoader::loader());
            m_library->registerCCNodeLoader("ShyProbe", ProbeLoader::loader(true));
            m_library->registerCCNodeLoader("TickingProbe", ProbeLoader::loader(false, true));
        }
        return m_library.get();
    }

    void writeSheet()
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 8; ++y)
            for (const SheetSquare& s : sheetSquares())
                for (int x = 0; x < 8; ++x)
                    rgba.insert(rgba.end(), {s.r, s.g, s.b, 255});
        folders.writeResource("ui/sheet.png", fixtures::encodeRgbaPng(32, 8, rgba));
        std::string frames;
        int x = 0;
        for (const SheetSquare& s : sheetSquares()) {
            frames += std::string("<key>") + s.name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
                      ",0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key>"
                      "<string>{8,8}</string></dict>";
            x += 8;
        }
        folders.writeResource("ui/sheet.plist",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key>"
                              "<dict>" + frames + "</dict><key>metadata</key><dict><key>format</key>"
                              "<integer>1</integer><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
    }

    // A solid image file.
    void writeImage(const std::string& name, unsigned width, unsigned height, std::vector<uint8_t> rgba)
    {
        folders.writeResource(name, fixtures::encodeRgbaPng(width, height, fixtures::solid(width, height, rgba)));
    }

    // "ui/digits.fnt": the glyphs '1' and '2', each 6 x 10, white.
    void writeFont()
    {
        const std::vector<fixtures::FontGlyph> glyphs{{'1', 0, 0, 6, 10, 0, 0, 7, {255, 255, 255, 255}},
                                                      {'2', 8, 0, 6, 10, 0, 0, 7, {255, 255, 255, 255}}};
        folders.writeResource("ui/digits.fnt", fixtures::fntDescription("digits.png", 10, glyphs, {}, 16, 16));
        folders.writeResource("ui/digits.png", fixtures::fontPagePng(16, 16, glyphs));
    }

    // Puts the node in a running scene, so its actions run when the scheduler ticks.
    void stage(CCNode* node)
    {
        if (!scene) {
            scene.reset(CCScene::create());
            scene->onEnter();
        }
        scene->addChild(node);
    }
    static void tick(float dt) { CCDirector::sharedDirector()->getScheduler()->update(dt); }

    // How many captured lines contain the text.
    int logged(const std::string& text) const
    {
        int count = 0;
        for (const std::string& line : lines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    testsupport::TempFolders folders;
    std::vector<std::string> lines;
    CCRefPtr<CCScene> scene;

private:
    CCRefPtr<CCNodeLoaderLibrary> m_library;
};

inline CCBAnimationManager* managerOf(CCNode* root)
{
    return dynamic_cast<CCBAnimationManager*>(root->getUserObject());
}

inline CCNode* child(CCNode* node, unsigned int index)
{
    return static_cast<CCNode*>(node->getChildren()->objectAtIndex(index));
}

} // namespace ccbtest
