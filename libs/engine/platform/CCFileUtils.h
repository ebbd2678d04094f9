#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cocoa/CCRefPtr.h"
#include "cocoa/TypeInfo.h"

namespace cc {

class CCDictionary;
class CCArray;

// Turns resource names into full paths of existing files (search paths x resolution
// folders, after the filename lookup dictionary; hits cached by requested name) and
// reads files whole. The shared instance is the platform subclass.
class CCFileUtils : public TypeInfo {
public:
    // Hash of the run-time type name of CCFileUtils, computed once.
    uint32_t getClassTypeInfo() override;

    static CCFileUtils* sharedFileUtils();
    // Deletes the shared instance; the next sharedFileUtils() builds a fresh one.
    static void purgeFileUtils();

    virtual ~CCFileUtils();

    virtual void purgeCachedEntries();

    // The whole file (buffer for delete[]; no terminating zero) and its length, or
    // null with size 0. Only files that were found are opened, and only regular files
    // in a read mode.
    virtual unsigned char* getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize);
    // The same into a block from `allocate`, asked for the file's length (it may hand out a
    // larger one), for a reader that keeps its blocks; the block is the caller's even when
    // the read comes up short. Null with size 0 when the file cannot be read or allocate
    // gives no block.
    unsigned char* getFileDataInto(const char* pszFileName, const char* pszMode, unsigned long* pSize,
                                   const std::function<unsigned char*(size_t length)>& allocate);
    // One entry of a zip archive (buffer for delete[]), or null with size 0.
    virtual unsigned char* getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                              unsigned long* pSize);

    // The full path of the file, or the name unchanged when it is found nowhere.
    virtual std::string fullPathForFilename(const std::string& filename);

    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    // Retains the dictionary (requested name -> name to search for); null removes it.
    virtual void setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict);

    // The directory of relativeFile followed by the (translated) name; no search. The
    // text lives until the current autorelease pool drains.
    virtual const char* fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const std::string& order);
    virtual const std::vector<std::string>& getSearchResolutionsOrder();

    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual void addSearchPath(const std::string& path);
    virtual void removeSearchPath(const std::string& path);
    virtual const std::vector<std::string>& getSearchPaths();

    // The writable folder, ending with "/".
    virtual std::string getWritablePath() = 0;
    virtual bool isFileExist(const std::string& strFilePath) = 0;
    virtual bool isAbsolutePath(const std::string& strPath);

    virtual void setPopupNotify(bool bNotify);
    virtual bool isPopupNotify();

    virtual bool init();

    // Steps of the resolution, replaceable by a platform.
    virtual std::string getNewFilename(const std::string& filename);
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                           const std::string& strFilename);

    // Property-list bridge. The dictionary and array are owned by the caller
    // (reference count 1, not autoreleased).
    virtual CCDictionary* createCCDictionaryWithContentsOfFile(const std::string& filename);
    virtual bool writeToFile(CCDictionary* dict, const std::string& fullPath);
    virtual CCArray* createCCArrayWithContentsOfFile(const std::string& filename);

    // A name read from inside a data file (a texture named by a sheet, a tileset named
    // by a map), taken inside folder (relative, ending with "/", or empty) with "." and
    // ".." worked out; empty when the name is empty, absolute, holds a zero byte, names
    // no file or climbs above the folder's root.
    static std::string resolveResourceName(const std::string& name, const std::string& folder = std::string());
    // True when resolveResourceName(name) is not empty: the name stays inside the folder it
    // is joined to. Readers check such names with it before resolving them.
    static bool isSafeResourceName(const std::string& name);
    // The path a name read from dataFile leads to (after the filename lookup): taken from
    // dataFile's folder, ".." allowed while it stays inside the resource root. The root of
    // a relative dataFile is the search paths (the result stays relative); of a full path,
    // the widest search path holding it, else its own folder. Empty when refused.
    std::string resolveNameInDataFile(const std::string& name, const std::string& dataFile);

protected:
    CCFileUtils();

    // Absolute paths are kept; relative ones get the default root prefixed; a
    // non-empty result ends with "/".
    std::string normalizeSearchPath(const std::string& path);
    // The folder a search path stands for as a full path, or empty when it has none.
    virtual std::string fullPathOfSearchPath(const std::string& searchPath);

    CCRefPtr<CCDictionary> m_pFilenameLookupDict;
    std::vector<std::string> m_searchResolutionsOrderArray;
    std::vector<std::string> m_searchPathArray;
    std::string m_strDefaultResRootPath;
    std::map<std::string, std::string> m_fullPathCache;

    static CCFileUtils* s_sharedFileUtils;

private:
    CCFileUtils(const CCFileUtils&) = delete;
    CCFileUtils& operator=(const CCFileUtils&) = delete;

    unsigned int m_uClassTypeInfo;
};

} // namespace cc
