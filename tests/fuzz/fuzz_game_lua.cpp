// Data-script loaders: any text, run as every data script, loads or fails cleanly
// (within the instruction and memory limits) and never reaches the process.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "cocoa/CCAutoreleasePool.h"
#include "Data/AITable.h"
#include "Data/ChapterTable.h"
#include "Data/GameLevel.h"
#include "Data/GgzjMission.h"
#include "Data/GroupTable.h"
#include "Data/GuideInfo.h"
#include "Data/HeroLevel.h"
#include "Data/ItemTable.h"
#include "Data/Jwc.h"
#include "Data/LuaEngine.h"
#include "Data/LuaSysConfig.h"
#include "Data/NmrqInfo.h"
#include "Data/OpenInfo.h"
#include "Data/ResourceManage.h"
#include "Data/SkillAttribute.h"
#include "Data/XtdwInfo.h"
#include "host/Paths.h"
#include "platform/CCFileUtils.h"

namespace {

// Makes the scratch folder once per process and points the resource root at it, so every loader
// below finds "script.lua" there; callers join the file name straight onto the returned string.
const std::string& folder()
{
    // The lambda runs only on the first call. Later calls return the same string without touching
    // the paths again.
    static const std::string dir = [] {
        const std::string root = fuzz::scratchFolder("lua");
        host::Paths::setResourceRoot(root);
        // Drops the shared file utility, so the one made next starts from the new root rather than
        // a root cached earlier.
        cc::CCFileUtils::purgeFileUtils();
        return root;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = folder() + "script.lua";
    // The input is rewritten over the same file on each run. If the file cannot be opened, the
    // loaders read whatever the previous run left there.
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    LuaEngine* engine = ResourceManage::sharedResourceMange()->getLuaEngine();
    // Objects autoreleased while the scripts load collect in this pool and are released by the pop
    // after the block.
    cc::CCPoolManager::sharedPoolManager()->push();
    {
        // Each target lives only inside this block, so every destructor runs before the pool pop
        // below.
        LuaSysConfig config;
        // All fourteen loaders read the same text, each as its own kind of table, so one input
        // exercises every loader's handling of missing or mistyped fields.
        engine->loadSysConfigScriptFile("script.lua", &config);
        GameLevel level(0);
        engine->loadLevelScriptFile("script.lua", level);
        SkillAttribute skill(1);
        engine->loadSkillAttribute("script.lua", skill);
        ItemTable items;
        engine->loadItemScriptFile("script.lua", items);
        AITable ai;
        engine->loadAITableScriptFile("script.lua", ai);
        HeroLevel growth;
        engine->loadAbilityScriptFile("script.lua", growth);
        ChapterTable chapters;
        engine->loadChapterScriptFile("script.lua", chapters);
        GgzjMission ladder;
        engine->loadGgzjMissionScriptFile("script.lua", ladder);
        Jwc arena;
        engine->loadJwcScriptFile("script.lua", arena);
        NmrqInfo invasion;
        engine->loadNmrqScriptFile("script.lua", invasion);
        XtdwInfo hunt;
        engine->loadXtdwScriptFile("script.lua", hunt);
        GroupTable groups;
        engine->loadWjzhScriptFile("script.lua", groups);
        OpenInfo open;
        engine->loadOpenScriptFile("script.lua", open);
        GuideInfo guide;
        engine->loadGuideScriptFile("script.lua", guide);
    }
    cc::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
