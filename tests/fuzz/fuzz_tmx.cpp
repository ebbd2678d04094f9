// TMX map reader: any bytes must give a map or null without touching memory outside
// what was decoded. A layer's tile array, when present, holds exactly width x height
// GIDs. A small tileset file sits beside the map so that external tilesets are read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"
#include "tilemap_parallax_nodes/CCTMXMapInfo.h"

namespace {

std::string g_root;
std::string g_mapPath;

void writeFile(const std::string& path, const std::string& bytes)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string root = fuzz::scratchFolder("tmx");
    g_root = root;
    host::Paths::makeDirs(root);
    host::Paths::setResourceRoot(root);
    writeFile(root + "t.tsx",
              "<tileset firstgid=\"3\" name=\"t\" tilewidth=\"8\" tileheight=\"8\"><image source=\"t.png\"/>"
              "<tile id=\"1\"><properties><property name=\"a\" value=\"b\"/></properties></tile></tileset>");
    g_mapPath = root + "map.tmx";
    host::Log::setSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    cc::CCTMXMapInfo* map =
        cc::CCTMXMapInfo::formatWithXML(reinterpret_cast<const char*>(data), unsigned(size), g_mapPath.c_str());
    if (map) {
        cc::CCObject* item = nullptr;
        CCARRAY_FOREACH(map->getLayers(), item)
        {
            cc::CCTMXLayerInfo* layer = static_cast<cc::CCTMXLayerInfo*>(item);
            if (!layer->m_pTiles)
                continue;
            const size_t cells = size_t(layer->m_tLayerSize.width) * size_t(layer->m_tLayerSize.height);
            uint32_t sum = layer->m_pTiles[0] + layer->m_pTiles[cells - 1];
            (void)sum;
        }
        CCARRAY_FOREACH(map->getTilesets(), item)
        {
            cc::CCTMXTilesetInfo* tileset = static_cast<cc::CCTMXTilesetInfo*>(item);
            // An image name either was refused or leads inside the resource root.
            const std::string& image = tileset->m_sSourceImage;
            if (!image.empty() &&
                (image.compare(0, g_root.size(), g_root) != 0 ||
                 cc::CCFileUtils::resolveResourceName(image.substr(g_root.size())) != image.substr(g_root.size())))
                std::abort();
            tileset->m_tImageSize = cc::CCSize(float(size % 97), float(size % 89));
            tileset->rectForGID(unsigned(size));
            tileset->tileCount();
        }
        CCARRAY_FOREACH(map->getObjectGroups(), item)
        {
            static_cast<cc::CCTMXObjectGroup*>(item)->objectNamed("BornPoint");
        }
    }
    cc::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
