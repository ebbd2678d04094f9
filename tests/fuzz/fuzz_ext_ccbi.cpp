// Layouts of arbitrary bytes, read as the game reads them: the reader either refuses the
// file or builds a tree, whose timelines then play for a few frames. The input is the
// layout "fuzz.ccbi" among small resources of every kind a layout names (a sprite sheet,
// a bitmap font, an image, embedded layouts), so mutations reach the loaders, the
// embedding of itself and of others, and the timeline player. The embedded layouts
// include ones that reach the read's bounds when named a few times: 2,000 nodes, 30,000
// keyframes, an emitter of 16,384 particles, a fan of ten of the 2,000-node layout, and
// a chain nine layouts deep ("parts/d1" to "parts/d9"). Each input checks what a read may
// make: a tree within the node budget and a few dozen log lines at most. A real GL
// context is made, as textures and labels need one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <png.h>
#include <sanitizer/lsan_interface.h>

#include "FuzzScratch.h"
#include "CCBReader/CCBReader.h"
#include "LayoutWriter.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "cocoa/CCAutoreleasePool.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCFileUtils.h"
#include "support/ccLog.h"

namespace {

std::string g_root;

void writeFile(const std::string& name, const std::string& bytes)
{
    const std::string path = g_root + name;
    host::Paths::makeDirs(path.substr(0, path.rfind('/')));
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// A solid white RGBA image.
std::string whitePng(unsigned width, unsigned height)
{
    std::vector<uint8_t> rows(size_t(width) * height * 4, 255);
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, &out[0], &size, 0, rows.data(), 0, nullptr);
    out.resize(size);
    return out;
}

namespace lw = layoutwriter;

// The layout "parts/badge.ccbi": a node with one child.
std::string badgeLayout()
{
    lw::Document badge;
    badge.root = lw::Node("CCNode");
    badge.root.withChild(lw::Node("CCNode"));
    return lw::write(badge);
}

lw::Node embedding(const std::string& name) { return lw::Node("CCBFile").with(lw::ccbFile("ccbFile", name)); }

// Layouts that reach the read's budgets when named a few times.
void writeBudgetLayouts()
{
    lw::Document wide;  // 2,000 nodes: ten of them fill the node budget
    wide.root = lw::Node("CCNode");
    for (int i = 0; i < 1999; ++i)
        wide.root.withChild(lw::Node("CCNode"));
    writeFile("parts/wide.ccbi", lw::write(wide));

    lw::Document fan;  // ten of "parts/wide" and itself: past the node budget
    fan.root = lw::Node("CCNode");
    for (int i = 0; i < 10; ++i)
        fan.root.withChild(embedding("parts/wide"));
    writeFile("parts/fan.ccbi", lw::write(fan));

    lw::Document keys;  // 30,000 keyframes played on load: four of them pass the budget
    keys.sequences = {lw::sequence(0, "run", 30000)};
    keys.autoPlaySequenceId = 0;
    lw::AnimatedProperty path{"position", lw::kPosition, {}};
    for (int i = 0; i < 30000; ++i)
        path.keyframes.push_back(lw::pairAt(float(i), float(i % 7), float(i % 5)));
    keys.root = lw::Node("CCNode");
    keys.root.animate(0, path);
    writeFile("parts/keys.ccbi", lw::write(keys));

    lw::Document sparks;  // an emitter at its cap: seven of them pass the particle budget
    sparks.root = lw::Node("CCParticleSystemQuad");
    sparks.root.with(lw::integer("totalParticles", 16384))
        .with(lw::floatVar("life", 1, 0.5f))
        .with(lw::texture("texture", "fx/spark.png"));
    writeFile("parts/sparks.ccbi", lw::write(sparks));

    // "parts/d1" embeds "parts/d2" and so on to "parts/d9": named from the input, "parts/d2"
    // is 8 levels below it (accepted) and "parts/d1" 9 (refused).
    for (int level = 1; level <= 9; ++level) {
        lw::Document chain;
        chain.root = lw::Node("CCNode");
        if (level < 9)
            chain.root.withChild(embedding("parts/d" + std::to_string(level + 1)));
        writeFile("parts/d" + std::to_string(level) + ".ccbi", lw::write(chain));
    }
}

int countNodes(cc::CCNode* node)
{
    int count = 1;
    if (cc::CCArray* children = node->getChildren())
        for (unsigned i = 0; i < children->count(); ++i)
            count += countNodes(static_cast<cc::CCNode*>(children->objectAtIndex(i)));
    return count;
}

// Log lines of the input being run.
size_t g_logLines = 0;

// The window system's and the font lookup's libraries keep what they allocate when they
// start, some of it where no suppression can name it: they start here, unwatched.
bool glReady()
{
    static bool ready = [] {
        __lsan_disable();
        static host::Window window;
        host::Window::Options options;
        options.hidden = true;
        options.width = 64;
        options.height = 64;
        const bool made = window.create(options) && window.makeCurrent();
        if (made) {
            cc::CCLabelTTF::create("12", "Helvetica", 12);
            cc::CCPoolManager::sharedPoolManager()->pop();
        }
        __lsan_enable();
        return made;
    }();
    return ready;
}

} // namespace

// What the system libraries behind GL, text and sound keep for the life of the process is
// not the reader's leak (the same list as the test suites' lsan.supp).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\n"
           "leak:libEGL.so\nleak:libGLdispatch\nleak:libSDL2\nleak:libfontconfig\nleak:libdbus\nleak:libopenal\n"
           "leak:libX11\n";
}

// Leaks are checked input by input. At exit the GL driver, loaded by the window system,
// has been unloaded before the check, and what its globals held reads as leaked from a
// module without a name.
extern "C" const char* __asan_default_options()
{
    return "leak_check_at_exit=0";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    g_root = fuzz::scratchFolder("ext_ccbi");
    host::Paths::makeDirs(g_root);
    host::Paths::setResourceRoot(g_root);
    writeFile("ui/sheet.png", whitePng(32, 8));
    std::string frames;
    for (int i = 0; i < 4; ++i)
        frames += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(i * 8) +
                  ",0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{8,8}"
                  "</string></dict>";
    writeFile("ui/sheet.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames"
                                "</key><dict>" + frames + "</dict><key>metadata</key><dict><key>format</key><integer>"
                                "1</integer><key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
    writeFile("ui/digits.png", whitePng(16, 16));
    writeFile("ui/digits.fnt", "info face=\"F\" size=10\ncommon lineHeight=10 base=10 scaleW=16 scaleH=16 pages=1\n"
                               "page id=0 file=\"digits.png\"\nchars count=2\n"
                               "char id=49 x=0 y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0\n"
                               "char id=50 x=8 y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0\n");
    writeFile("fx/spark.png", whitePng(4, 4));
    writeFile("parts/badge.ccbi", badgeLayout());
    writeBudgetLayouts();
    host::Log::setSink([](std::string_view) { ++g_logLines; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16) || !glReady())
        return 0;
    writeFile("fuzz.ccbi", std::string(reinterpret_cast<const char*>(data), size));
    cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    g_logLines = 0;

    cc::extension::CCBReader* reader =
        new cc::extension::CCBReader(cc::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    cc::CCNode* root = reader->readNodeGraphFromFile("fuzz", nullptr, cc::CCSize(320, 480));
    reader->release();
    // However many files it names or refuses, a read logs a few lines, and its tree stays
    // within the budget (the scene adds nothing to it).
    if (g_logLines > 3 * cc::CCRefusalCap::kShownLines) {
        std::fprintf(stderr, "a layout read logged %zu lines\n", g_logLines);
        std::abort();
    }
    if (root && countNodes(root) > int(cc::extension::CCBReader::kMaxNodes)) {
        std::fprintf(stderr, "a layout read made %d nodes\n", countNodes(root));
        std::abort();
    }
    if (root) {
        cc::CCScene* scene = cc::CCScene::create();
        scene->addChild(root);
        scene->onEnter();
        cc::CCScheduler* scheduler = cc::CCDirector::sharedDirector()->getScheduler();
        for (float dt : {0.0f, 0.25f, 1.0f / 60, 1.0f, 2.5f})
            scheduler->update(dt);
        scene->visit();
        scene->onExit();
        scene->cleanup();
    }
    cc::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
