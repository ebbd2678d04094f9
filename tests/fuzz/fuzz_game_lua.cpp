// Data-script loaders: any text, run as every data script, loads or fails cleanly
// (within the instruction and memory limits) and never reaches the process.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AITable.h"
#include "ChapterTable.h"
#include "GameLevel.h"
#include "GgzjMission.h"
#include "GroupTable.h"
#include "GuideInfo.h"
#include "HeroLevel.h"
#include "ItemTable.h"
#include "Jwc.h"
#include "LuaEngine.h"
#include "LuaSysConfig.h"
#include "NmrqInfo.h"
#include "OpenInfo.h"
#include "host/Paths.h"
#include "ResourceManage.h"
#include "SkillAttribute.h"
#include "XtdwInfo.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCFileUtils.h"

namespace {

const std::string& folder()
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/orvandel-fuzz-lua-XXXXXX";
        const std::string root = std::string(mkdtemp(pattern)) + "/";
        host::Paths::setResourceRoot(root);
        cc::CCFileUtils::purgeFileUtils();
        return root;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = folder() + "script.lua";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    LuaEngine* engine = ResourceManage::sharedResourceMange()->getLuaEngine();
    cc::CCPoolManager::sharedPoolManager()->push();
    {
        LuaSysConfig config;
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
