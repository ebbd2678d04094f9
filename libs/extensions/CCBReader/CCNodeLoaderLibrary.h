#pragma once

#include <map>
#include <string>

#include "cocoa/CCObject.h"

namespace cc {
namespace extension {

class CCNodeLoader;

// The loaders by class name that the reader asks for each node record. The library holds
// one reference on each loader it stores.
class CCNodeLoaderLibrary : public CCObject {
public:
    CCNodeLoaderLibrary();
    ~CCNodeLoaderLibrary() override;

    // An empty library.
    static CCNodeLoaderLibrary* library();
    // A library with the default loaders.
    static CCNodeLoaderLibrary* newDefaultCCNodeLoaderLibrary();
    // One library with the default loaders for the whole process, made on first use.
    static CCNodeLoaderLibrary* sharedCCNodeLoaderLibrary();

    // The loaders of the engine's classes and of the controls.
    void registerDefaultCCNodeLoaders();
    // A name that has a loader keeps it: unregister first to replace one.
    void registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader);
    void unregisterCCNodeLoader(const char* pClassName);
    // Case-sensitive; null for a name without a loader.
    CCNodeLoader* getCCNodeLoader(const char* pClassName);
    // Empties the library, releasing the loaders when asked.
    void purge(bool releaseCCNodeLoaders);

private:
    CCNodeLoaderLibrary(const CCNodeLoaderLibrary&) = delete;
    CCNodeLoaderLibrary& operator=(const CCNodeLoaderLibrary&) = delete;

    // Found by the class name as read, without making a string of it.
    std::map<std::string, CCNodeLoader*, std::less<>> m_loaders;
};

} // namespace extension
} // namespace cc
