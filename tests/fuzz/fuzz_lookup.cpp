// The filename lookup dictionary from a file: whatever it maps, a name resolved
// through it is read from inside the resource folder or not at all. The resources hold
// "a.png" and "art/b.png"; beside them lies a secret nothing may read through a name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "FuzzScratch.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "host/Log.h"
#include "host/Paths.h"
#include "platform/CCFileUtils.h"

namespace {

const char kSecret[] = "SECRET";

const std::string& root() { return fuzz::scratchFolder("lookup"); }

void write(const std::string& path, const std::string& bytes)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

void prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    host::Log::setSink([](std::string_view) {});
    host::Paths::makeDirs(root() + "res/art");
    write(root() + "res/a.png", "a");
    write(root() + "res/art/b.png", "b");
    write(root() + "secret.txt", kSecret);
    host::Paths::setResourceRoot(root() + "res");
}

// Reads the name through file lookup; its bytes must never be the secret's.
void readThrough(cc::CCFileUtils* files, const std::string& name)
{
    unsigned long size = 0;
    unsigned char* data = files->getFileData(name.c_str(), "rb", &size);
    if (data && size == sizeof(kSecret) - 1 && std::memcmp(data, kSecret, size) == 0)
        std::abort();
    delete[] data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepare();
    write(root() + "res/lookup.plist", std::string(reinterpret_cast<const char*>(data), size));
    cc::CCFileUtils::purgeFileUtils();
    cc::CCFileUtils* files = cc::CCFileUtils::sharedFileUtils();
    files->loadFilenameLookupDictionaryFromFile("lookup.plist");

    // Every name the lookup knows that code could ask for (names from data pass the
    // safe-name check first), and the ones the resources hold.
    readThrough(files, "a.png");
    readThrough(files, "art/b.png");
    cc::CCDictionary* loaded = cc::CCDictionary::createWithContentsOfFile("lookup.plist");
    cc::CCDictionary* names =
        loaded ? dynamic_cast<cc::CCDictionary*>(loaded->objectForKey("filenames")) : nullptr;
    if (names) {
        cc::CCDictElement* element = nullptr;
        CCDICT_FOREACH(names, element)
        {
            if (element->getStrKey() && cc::CCFileUtils::isSafeResourceName(element->getStrKey()))
                readThrough(files, element->getStrKey());
        }
    }
    cc::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
