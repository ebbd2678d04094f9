#pragma once

// The game's screens over the sample set, for a benchmark program: the director on the
// offscreen window at the game's 640 x 960, the sample resource set written to a scratch
// folder and read as the resource root, the design tables and settings loaded, the UI kit's
// services installed and the interface sheets in the frame cache (warm caches, as a player
// who has been at the home menu has them).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Helper/QuvUtils.h"
#include "host/Device.h"
#include "host/Paths.h"
#include "host/Window.h"
#include "OffscreenGL.h"
#include "platform/CCFileUtils.h"
#include "Player/GameDataManager.h"
#include "SampleSetFolder.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "UI/UIServices.h"

namespace bench {

struct SampleSetWorld {
    static constexpr int kPlatformIPhone = 4;

    host::Window window;
    std::string root;
    bool ok = false;

    // `name` marks the scratch folder; `sheets` are cached besides the interface's own.
    SampleSetWorld(const char* name, std::initializer_list<const char*> sheets)
    {
        if (!openOffscreenDirector(window))
            return;
        host::Device::setDisplayDPI(160);
        root = writeSampleSetFolder(name);
        if (root.empty())
            return;
        host::Paths::setResourceRoot(root);
        cc::CCFileUtils::purgeFileUtils();
        QuvUtils::initResourceScale(kPlatformIPhone, nullptr);
        ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
        if (!tables->loadNpcBase("NpcBase.obj") || !tables->loadEquipBase("EquipBase.obj") ||
            !tables->loadDataModel("DataModel.obj")) {
            std::fprintf(stderr, "the sample set's design tables cannot be read\n");
            return;
        }
        GameDataManager::sharedManager()->loadScriptConfig();
        UIServices::install();
        for (const char* sheet : {"QUV_Texture_UI.plist", "QUV_Texture_UI_2.plist", "QUV_Texture_Cards_1.plist"})
            cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        for (const char* sheet : sheets)
            cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        ok = true;
    }

    ~SampleSetWorld()
    {
        if (!root.empty())
            std::filesystem::remove_all(root);
    }
};

} // namespace bench
