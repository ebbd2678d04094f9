#pragma once

// Shared by the tile-map tests: fresh resource folders, the engine's log lines, and
// readers of the string dictionaries the map describes itself with.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Log.h"
#include "TempFolders.h"
#include "TmxFixtures.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCFileUtils.h"

namespace tilemaptest {

// The text under key, or "<absent>".
inline std::string text(cc::CCDictionary* dict, const char* key)
{
    if (!dict)
        return "<no dictionary>";
    cc::CCString* value = dynamic_cast<cc::CCString*>(dict->objectForKey(std::string(key)));
    return value ? value->getCString() : "<absent>";
}

// Resource folders of its own, the file lookup made afresh, log lines collected.
class Folders {
public:
    Folders()
    {
        cc::CCFileUtils::purgeFileUtils();
        host::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    ~Folders()
    {
        host::Log::setSink({});
        cc::CCPoolManager::sharedPoolManager()->pop();
        cc::CCFileUtils::purgeFileUtils();
    }

    std::string write(const std::string& name, const std::string& bytes) { return folders.writeResource(name, bytes); }

    // Whether one log line holds every one of the parts.
    bool logged(const std::vector<std::string>& parts) const
    {
        for (const std::string& line : logLines) {
            bool all = true;
            for (const std::string& part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

    testsupport::TempFolders folders;
    std::vector<std::string> logLines;
};

} // namespace tilemaptest
