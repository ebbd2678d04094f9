// Sprite sheets and animation lists of arbitrary bytes, read from a file as the game reads
// them: each reader either refuses the file with a log line or adds what it describes.
// The same bytes go through the sheet reader (by file, and as a dictionary with a texture
// that needs no GL) and the animation-list reader, whose frames then come from that sheet.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzScratch.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"

namespace {

std::string g_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string root = fuzz::scratchFolder("sprite_sheet");
    host::Paths::makeDirs(root + "art");
    host::Paths::setResourceRoot(root);
    g_path = root + "art/sheet.plist";
    host::Log::setSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen(g_path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    cc::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    cc::CCSpriteFrameCache* frames = cc::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile("art/sheet.plist");

    if (cc::CCDictionary* sheet = cc::CCDictionary::createWithContentsOfFile(g_path.c_str())) {
        cc::CCTexture2D* texture = new cc::CCTexture2D();
        if (frames->addSpriteFramesWithDictionary(sheet, texture)) {
            cc::CCDictionary* names = dynamic_cast<cc::CCDictionary*>(sheet->objectForKey("frames"));
            cc::CCDictElement* element = nullptr;
            CCDICT_FOREACH(names, element)
            {
                if (cc::CCSpriteFrame* frame = frames->spriteFrameByName(element->getStrKey()))
                    frame->getRectInPixels();
            }
        }
        texture->release();
    }

    cc::CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("art/sheet.plist");
    cc::CCAnimationCache::purgeSharedAnimationCache();
    cc::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    cc::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
