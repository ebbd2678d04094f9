/*
 * Finds resource files and reads their bytes. A relative name is first mapped through an optional
 * lookup dictionary. It is then tried under each search path in turn and, within it, each
 * resolution folder; the first existing path is cached per name until the paths, folders or lookup
 * change. Plain reads accept read-only modes and found absolute paths, loading the whole file
 * through a caller-chosen allocator, while zip entries are bounded by the archive's own sizes.
 * Names from data files are resolved so that '..' never climbs above the folder they start from.
 */
#include "platform/CCFileUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <typeinfo>
#include <unzip.h>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "host/AtomicFile.h"
#include "host/Memory.h"
#include "host/ReadError.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/ccLog.h"
#include "support/zip_support/InflateLimit.h"
#include "support/zip_support/ZipUtils.h"

namespace cc {
namespace {

// False silences the not-found refusals; a file that exists but cannot be opened is logged either
// way.
bool g_popupNotify = true;


unsigned long long fileSize(const std::string& path)
{
    struct stat info;
    // 0 when stat fails.
    return stat(path.c_str(), &info) == 0 ? static_cast<unsigned long long>(info.st_size) : 0;
}

} // namespace

CCFileUtils* CCFileUtils::s_sharedFileUtils = nullptr;

CCFileUtils::CCFileUtils() : m_uClassTypeInfo(0) {}

CCFileUtils::~CCFileUtils() {}

uint32_t CCFileUtils::getClassTypeInfo()
{
    // Computed on the first call and kept, with 0 meaning not yet computed.
    if (m_uClassTypeInfo == 0)
        m_uClassTypeInfo = hashOfType<CCFileUtils>();
    return m_uClassTypeInfo;
}

CCFileUtils* CCFileUtils::sharedFileUtils()
{
    if (!s_sharedFileUtils) {
        // init runs right after construction, so the default search path and the empty resolution
        // folder exist before the first lookup.
        s_sharedFileUtils = new CCFileUtilsLinux();
        s_sharedFileUtils->init();
    }
    return s_sharedFileUtils;
}

void CCFileUtils::purgeFileUtils()
{
    // The next sharedFileUtils call builds a fresh instance with the default paths.
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

bool CCFileUtils::init()
{
    // The default root and the empty resolution folder are the entries every lookup can fall back
    // to.
    m_searchPathArray.push_back(m_strDefaultResRootPath);
    m_searchResolutionsOrderArray.push_back("");
    return true;
}

void CCFileUtils::purgeCachedEntries() { m_fullPathCache.clear(); }

unsigned char* CCFileUtils::getFileData(const char* pszFileName, const char* pszMode, unsigned long* pSize)
{
    // Allocated with nothrow new[], so a failed allocation returns null and the caller releases
    // the buffer with delete[].
    return getFileDataInto(pszFileName, pszMode, pSize,
                           [](size_t length) { return new (std::nothrow) unsigned char[length]; });
}

unsigned char* CCFileUtils::getFileDataInto(const char* pszFileName, const char* pszMode, unsigned long* pSize,
                                            const std::function<unsigned char*(size_t length)>& allocate)
{
    // Zeroed first so every failing return leaves a size of 0.
    if (pSize)
        *pSize = 0;
    // Reading only: a write mode would truncate the file.
    if (!pszFileName || !pszMode || pszMode[0] != 'r' || std::strchr(pszMode, '+'))
        return nullptr;

    std::string fullPath = fullPathForFilename(pszFileName);
    // A name found nowhere comes back relative; opening it would read from whatever
    // the working folder happens to be. A directory or device is not a file.
    // A caller with a fallback of its own (an image embedded in a list) asks for no line.
    if (!isAbsolutePath(fullPath)) {
        if (g_popupNotify)
            CCLogRefusal(fullPath, "not found");
        return nullptr;
    }
    // Read in one piece: one open whose status tells a regular file, one read into the
    // caller's buffer. A stream would also allocate its own buffer and seek to find the size.
    host::RegularFileReader file;
    if (!file.open(fullPath, SIZE_MAX)) {
        // A file that exists but fails to open is reported even with notifications off.
        if (host::readError() == "cannot be opened")
            CCLogRefusal(fullPath, "cannot be opened");
        else if (g_popupNotify)
            CCLogRefusal(fullPath, "not found or not a regular file");
        return nullptr;
    }
    // If the allocator returns null, the call returns null with the size still 0.
    unsigned char* buffer = allocate(file.size());
    if (!buffer)
        return nullptr;
    // Fresh pages mapped in one call rather than one fault each as the read fills them.
    host::Memory::prepareForWriting(buffer, file.size());
    // A file that shrank meanwhile gives what was there.
    const size_t read = file.read(buffer, file.size());
    // The size reported is the number of bytes actually read, which can be less than the
    // allocation.
    if (pSize)
        *pSize = read;
    return buffer;
}

unsigned char* CCFileUtils::getFileDataFromZip(const char* pszZipFilePath, const char* pszFileName,
                                               unsigned long* pSize)
{
    if (pSize)
        *pSize = 0;
    // An empty entry name passes here and fails at the archive lookup.
    if (!pszZipFilePath || !pszFileName || !*pszZipFilePath)
        return nullptr;
    if (!host::isRegularFile(pszZipFilePath)) {
        CCLogRefusal(pszZipFilePath, "not found or not a regular file");
        return nullptr;
    }

    unzFile archive = unzOpen(pszZipFilePath);
    if (!archive) {
        CCLogRefusal(pszZipFilePath, "not a zip archive");
        return nullptr;
    }
    // Names the last stage reached, so the single log line at the end says why the entry was
    // refused.
    const char* failure = "no such entry";

    unsigned char* buffer = nullptr;
    unz_file_info info;
    char entryName[260];
    // The flag 1 asks for a case-sensitive name match; entryName only gives the info call
    // somewhere to write.
    if (unzLocateFile(archive, pszFileName, 1) == UNZ_OK &&
        unzGetCurrentFileInfo(archive, &info, entryName, sizeof(entryName), nullptr, 0, nullptr, 0) == UNZ_OK &&
        unzOpenCurrentFile(archive) == UNZ_OK) {
        // The sizes come from the archive's own records: allocate only what the
        // compressed bytes could really produce, within the inflation cap.
        unsigned long long expected = info.uncompressed_size;
        // The compressed size is capped by the archive file's real size, so a record claiming more
        // data than the file holds cannot raise the bound.
        unsigned long long possible = ccMostInflatableFrom(
            std::min<unsigned long long>(info.compressed_size, fileSize(pszZipFilePath)));
        failure = "entry claims more bytes than its data can hold";
        // An entry claiming 10 MB whose compressed bytes could yield at most 1 MB is refused
        // before any allocation.
        if (expected <= ZipUtils::getMaxInflatedLength() && expected <= possible) {
            failure = "entry is corrupt or truncated";
            size_t capacity = static_cast<size_t>(expected);
            // One byte for an empty entry, so a non-null buffer still means success.
            buffer = new (std::nothrow) unsigned char[capacity > 0 ? capacity : 1];
            size_t total = 0;
            bool ok = buffer != nullptr;
            while (ok && total < capacity) {
                // Reads may return fewer bytes than asked, so the loop repeats until the buffer is
                // full or a read returns 0 or an error.
                int read = unzReadCurrentFile(archive, buffer + total, static_cast<unsigned int>(capacity - total));
                if (read <= 0) {
                    ok = false;
                    break;
                }
                total += static_cast<size_t>(read);
            }
            // Closing checks the entry's CRC once all of it has been read.
            if (unzCloseCurrentFile(archive) != UNZ_OK)
                ok = false;
            // Short data or a failed close discards the whole buffer; a partial entry is never
            // returned.
            if (!ok || total != capacity) {
                delete[] buffer;
                buffer = nullptr;
            } else if (pSize) {
                *pSize = total;
            }
        } else {
            // The entry was opened, so it is closed even when its sizes are refused.
            unzCloseCurrentFile(archive);
        }
    }
    unzClose(archive);
    // Logged once, whichever stage failed.
    if (!buffer)
        CCLogRefusal(std::string(pszZipFilePath) + "/" + pszFileName, "%s", failure);
    return buffer;
}

std::string CCFileUtils::getNewFilename(const std::string& filename)
{
    // Without a lookup dictionary, names pass through unchanged.
    if (m_pFilenameLookupDict) {
        CCString* mapped = dynamic_cast<CCString*>(m_pFilenameLookupDict->objectForKey(filename));
        // An empty mapping counts as no mapping.
        if (mapped && mapped->length() != 0) {
            // The lookup comes from a data file: it may rename, never lead out of the
            // folders searched.
            if (isSafeResourceName(mapped->m_sString))
                return mapped->m_sString;
            // The original name is used instead.
            CCLogRefusal(filename, "the filename lookup maps it to a name that is not a safe resource name");
        }
    }
    return filename;
}

std::string CCFileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                            const std::string& searchPath)
{
    std::string file = filename;
    std::string filePath;
    // Splits 'ui/btn.png' into 'ui/' and 'btn.png' so the resolution folder goes between them:
    // search path + 'ui/' + 'hd/' + 'btn.png'.
    size_t slash = filename.find_last_of('/');
    if (slash != std::string::npos) {
        filePath = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    std::string directory = searchPath + filePath + resolutionDirectory;
    return getFullPathForDirectoryAndFilename(directory, file);
}

std::string CCFileUtils::getFullPathForDirectoryAndFilename(const std::string& strDirectory,
                                                            const std::string& strFilename)
{
    std::string path = strDirectory + strFilename;
    // An empty string means absent, which fullPathForFilename takes as a cue to try the next
    // combination.
    return isFileExist(path) ? path : std::string();
}

std::string CCFileUtils::fullPathForFilename(const std::string& filename)
{
    // Absolute names skip the mapping and the cache.
    if (isAbsolutePath(filename))
        return filename;

    // Keyed by the name as asked, before mapping.
    auto cached = m_fullPathCache.find(filename);
    if (cached != m_fullPathCache.end())
        return cached->second;

    std::string newFilename = getNewFilename(filename);
    // Search paths are the outer loop, so every resolution folder of the first search path is
    // tried before the second path.
    for (const std::string& searchPath : m_searchPathArray) {
        for (const std::string& resolution : m_searchResolutionsOrderArray) {
            std::string fullPath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullPath.empty()) {
                m_fullPathCache.insert(std::make_pair(filename, fullPath));
                return fullPath;
            }
        }
    }
    // When nothing is found the relative name comes back, and the miss is not cached, so each call
    // searches again.
    return filename;
}

const char* CCFileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the directory is empty.
    std::string directory = relativeFile.substr(0, relativeFile.rfind('/') + 1);
    CCString* path = CCString::create(directory + getNewFilename(filename));
    return path->getCString();
}

void CCFileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    // Cached paths depend on the folder order, so the cache is dropped first.
    m_fullPathCache.clear();
    m_searchResolutionsOrderArray.clear();
    bool sawEmpty = false;
    for (std::string folder : searchResolutionsOrder) {
        // An empty entry means the search path itself; any other entry gets a trailing slash so
        // names join onto it directly.
        if (folder.empty())
            sawEmpty = true;
        else if (folder.back() != '/')
            folder += '/';
        m_searchResolutionsOrderArray.push_back(folder);
    }
    // The empty folder is always present: appended last unless the caller placed it.
    if (!sawEmpty)
        m_searchResolutionsOrderArray.push_back("");
}

// Appended as given, without the trailing slash or cache clearing that setSearchResolutionsOrder
// applies.
void CCFileUtils::addSearchResolutionsOrder(const std::string& order) { m_searchResolutionsOrderArray.push_back(order); }

const std::vector<std::string>& CCFileUtils::getSearchResolutionsOrder() { return m_searchResolutionsOrderArray; }

std::string CCFileUtils::normalizeSearchPath(const std::string& path)
{
    // Relative paths go under the default resource root, so 'dlc' becomes the root followed by
    // 'dlc/'.
    std::string result = isAbsolutePath(path) ? path : m_strDefaultResRootPath + path;
    if (!result.empty() && result.back() != '/')
        result += '/';
    return result;
}

void CCFileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    m_fullPathCache.clear();
    m_searchPathArray.clear();
    bool sawRoot = false;
    for (const std::string& path : searchPaths) {
        std::string normalized = normalizeSearchPath(path);
        // The default root is added at the end unless the caller already listed it.
        if (normalized == m_strDefaultResRootPath)
            sawRoot = true;
        m_searchPathArray.push_back(normalized);
    }
    if (!sawRoot)
        m_searchPathArray.push_back(m_strDefaultResRootPath);
}

void CCFileUtils::addSearchPath(const std::string& path) { m_searchPathArray.push_back(normalizeSearchPath(path)); }

void CCFileUtils::removeSearchPath(const std::string& path)
{
    std::string normalized = normalizeSearchPath(path);
    // Only the first matching entry is removed.
    auto found = std::find(m_searchPathArray.begin(), m_searchPathArray.end(), normalized);
    if (found != m_searchPathArray.end())
        m_searchPathArray.erase(found);
}

const std::vector<std::string>& CCFileUtils::getSearchPaths() { return m_searchPathArray; }

void CCFileUtils::setFilenameLookupDictionary(CCDictionary* pFilenameLookupDict)
{
    m_fullPathCache.clear();
    // A null argument clears the lookup, so names pass through unmapped.
    m_pFilenameLookupDict.reset(pFilenameLookupDict);
}

void CCFileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename)
{
    CCRefusalCap cap(filename);
    std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty())
        return;
    CCDictionary* dict = createCCDictionaryWithContentsOfFile(fullPath);
    if (!dict)
        return;
    dict->autorelease();

    // Missing metadata or a missing version leaves 0, which is refused below.
    int version = 0;
    if (CCDictionary* metadata = dynamic_cast<CCDictionary*>(dict->objectForKey("metadata"))) {
        if (CCString* text = dynamic_cast<CCString*>(metadata->objectForKey("version")))
            version = text->intValue();
    }
    if (version != 1) {
        CCLogRefusal(fullPath, "filename lookup ignored: its metadata version is not 1");
        return;
    }
    // A missing or non-dictionary 'filenames' entry gives null, which clears the lookup.
    setFilenameLookupDictionary(dynamic_cast<CCDictionary*>(dict->objectForKey("filenames")));
}

// Only a leading '/' counts as absolute.
bool CCFileUtils::isAbsolutePath(const std::string& strPath) { return !strPath.empty() && strPath[0] == '/'; }

void CCFileUtils::setPopupNotify(bool bNotify) { g_popupNotify = bNotify; }

bool CCFileUtils::isPopupNotify() { return g_popupNotify; }

// The base versions return null or false.
CCDictionary* CCFileUtils::createCCDictionaryWithContentsOfFile(const std::string&) { return nullptr; }

bool CCFileUtils::writeToFile(CCDictionary*, const std::string&) { return false; }

CCArray* CCFileUtils::createCCArrayWithContentsOfFile(const std::string&) { return nullptr; }

namespace {

// Walks the parts of a relative name, "." staying and ".." climbing, onto the parts above
// it (only counted when `parts` is null, for a verdict without the resolved name). False
// when ".." climbs above the root; `namesFolder` tells whether the last part was no file.
bool walkResourceName(const std::string& text, std::vector<std::string>* parts, size_t& depth, bool& namesFolder)
{
    // Each pass takes the text up to the next '/' or the end. Looping while start <= size lets a
    // trailing slash yield a final empty part.
    size_t start = 0;
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        if (slash == std::string::npos)
            slash = text.size();
        const size_t length = slash - start;
        const bool dot = length == 1 && text[start] == '.';
        const bool dotDot = length == 2 && text[start] == '.' && text[start + 1] == '.';
        // Empty, '.' and '..' parts name no file; only the last part's value is left when the loop
        // ends.
        namesFolder = length == 0 || dot || dotDot;
        if (dotDot) {
            // For 'a/../../b', depth goes to 1 and then 0, and the second '..' at depth 0 fails.
            if (depth == 0)
                return false;
            --depth;
            if (parts)
                parts->pop_back();
        } else if (!namesFolder) {
            ++depth;
            if (parts)
                parts->push_back(text.substr(start, length));
        }
        start = slash + 1;
    }
    return true;
}

bool isRelativeName(const std::string& name)
{
    // An embedded NUL would cut the name short in C file calls, so such a name is refused.
    return !name.empty() && name[0] != '/' && name.find('\0') == std::string::npos;
}

} // namespace

std::string CCFileUtils::resolveResourceName(const std::string& name, const std::string& folder)
{
    if (!isRelativeName(name))
        return std::string();
    std::vector<std::string> parts;
    size_t depth = 0;
    bool namesFolder = false;
    // The folder is walked first, so the name's '..' can climb through the folder but not above
    // it. Folder 'ui/' with '../x.png' gives 'x.png', and with '../../x.png' gives empty. Names
    // ending in '/', '.' or '..', or leaving no parts, are refused.
    if (!walkResourceName(folder, &parts, depth, namesFolder) || !walkResourceName(name, &parts, depth, namesFolder) ||
        namesFolder || parts.empty())
        return std::string();
    // Parts are joined with single slashes, so 'a//./b' comes out as 'a/b'.
    std::string resolved = parts.front();
    for (size_t i = 1; i < parts.size(); ++i)
        resolved += "/" + parts[i];
    return resolved;
}

// The same verdict as resolveResourceName(name) without building the resolved name: readers
// check every name a layout or list holds.
bool CCFileUtils::isSafeResourceName(const std::string& name)
{
    size_t depth = 0;
    bool namesFolder = false;
    // With no folder, depth starts at 0: 'a/../b' passes and '../b' fails.
    return isRelativeName(name) && walkResourceName(name, nullptr, depth, namesFolder) && !namesFolder;
}

std::string CCFileUtils::fullPathOfSearchPath(const std::string& searchPath)
{
    // Relative search paths give empty, and the caller skips them.
    return isAbsolutePath(searchPath) ? searchPath : std::string();
}

std::string CCFileUtils::resolveNameInDataFile(const std::string& name, const std::string& dataFile)
{
    // The data file's folder including its slash; a bare file name gives an empty folder.
    const std::string folder = dataFile.substr(0, dataFile.rfind('/') + 1);
    std::string root;
    // Only an absolute folder gets a root; a relative folder is resolved with an empty root.
    if (isAbsolutePath(folder)) {
        root = folder;
        for (const std::string& searchPath : m_searchPathArray) {
            const std::string full = fullPathOfSearchPath(searchPath);
            // Keeps the shortest search path that prefixes the folder, so '..' may climb up to
            // that search path but not out of it. For '/res/ui/a.plist' with search path '/res/',
            // the root is '/res/' and the walk starts at 'ui/'.
            if (!full.empty() && full.size() < root.size() && folder.compare(0, full.size(), full) == 0)
                root = full;
        }
    }
    const std::string resolved = resolveResourceName(getNewFilename(name), folder.substr(root.size()));
    // Empty when refused; otherwise the root followed by the resolved name, such as '/res/' +
    // 'x.png'.
    return resolved.empty() ? resolved : root + resolved;
}

} // namespace cc
