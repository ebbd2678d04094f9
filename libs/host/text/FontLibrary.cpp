/*
 * Keeps the process's FreeType and fontconfig state. A font is resolved by name, as the default
 * sans-serif, or per character from a sorted fallback list, and each resolution ends in a FileKey
 * that faceFor turns into a sized FT_Face. Faces are cached by file, index and 26.6 size and
 * stamped from a use counter, and the faces of one file share a single read-only mapping counted
 * by openFace and closeFace. Renderers bracket their calls with hold and release, and only the
 * last release trims the cache, so a face handed out during a call stays open until that call
 * ends.
 */
#include "host/text/FontLibrary.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace host {
namespace {

// Lowers each byte with tolower to build the cache key; the fontconfig queries still use the name
// exactly as given.
std::string lowerCase(const std::string& s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool sameName(const FcChar8* a, const std::string& b)
{
    // A null string never matches; otherwise fontconfig compares the two ignoring case.
    return a && FcStrCmpIgnoreCase(a, reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// Does the font carry the name as one of its families, full names or PostScript names?
bool carriesName(FcPattern* font, const std::string& name)
{
    // Each property may hold several values, so every index is tried until fontconfig stops
    // returning a match.
    static const char* const properties[] = {FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME};
    for (const char* property : properties) {
        FcChar8* value = nullptr;
        for (int i = 0; FcPatternGetString(font, property, i, &value) == FcResultMatch; ++i) {
            if (sameName(value, name))
                return true;
        }
    }
    return false;
}

} // namespace

FontLibrary& FontLibrary::instance()
{
    // Allocated and never deleted, so no destructor runs at exit; a function-local static is
    // initialised once.
    static FontLibrary* library = new FontLibrary;  // kept until exit, like fontconfig's own state
    return *library;
}

FontLibrary::FontLibrary()
{
    // If either init fails, m_library or m_config stays null, and ready() then makes every lookup
    // return null.
    if (FT_Init_FreeType(&m_library) != 0)
        m_library = nullptr;
    if (FcInit())
        m_config = FcConfigGetCurrent();
}

bool FontLibrary::fileOf(FcPattern* pattern, FileKey& out)
{
    FcChar8* file = nullptr;
    int index = 0;
    // A pattern without a file cannot be opened; a missing index means the first face in the file.
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file)
        return false;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) != FcResultMatch)
        index = 0;
    out = FileKey(reinterpret_cast<const char*>(file), index);
    return true;
}

FT_Face FontLibrary::faceFor(const FileKey& file, float pixelSize)
{
    // The negated comparison also rejects NaN, along with zero, negative sizes and sizes above
    // 4096.
    if (!ready() || !(pixelSize > 0) || pixelSize > 4096)
        return nullptr;
    // Converts to 26.6 fixed point, so 12.5 px becomes 800; sizes that round to the same value
    // share one face.
    const long size64 = std::lround(pixelSize * 64.0f);
    auto key = std::make_pair(file, size64);
    auto found = m_faces.find(key);
    if (found != m_faces.end()) {
        // Every hit and every new face takes the next counter value, so stamps are unique and trim
        // can rank faces by recency.
        found->second.lastUse = ++m_uses;
        return found->second.face;
    }
    FT_Face face = openFace(file);
    if (!face)
        return nullptr;
    // Only scalable fonts are used. A bitmap-only face, or a face whose size cannot be set, is
    // closed again so its file's face count stays correct.
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, size64, 72, 72) != 0) {
        closeFace(face, file.first);
        return nullptr;
    }
    m_faces.emplace(key, CachedFace{face, ++m_uses});
    return face;
}

FT_Face FontLibrary::openFace(const FileKey& file)
{
    // operator[] creates an empty entry the first time a path is seen. The entry is erased again
    // if mapping fails, so a stored entry always has a base.
    MappedFile& mapped = m_files[file.first];
    if (!mapped.base) {
        const int fd = ::open(file.first.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info;
        // Directories, devices and empty files are refused. The mapping stays valid after the
        // descriptor is closed.
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* base = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (base != MAP_FAILED) {
                mapped.base = base;
                mapped.size = size_t(info.st_size);
            }
        }
        if (fd >= 0)
            ::close(fd);
        if (!mapped.base) {
            m_files.erase(file.first);
            return nullptr;
        }
    }
    FT_Face face = nullptr;
    // FreeType reads the face from the shared mapping, so the mapping must outlive every face on
    // it. If the open fails, the mapping is dropped only when no other face uses it.
    if (FT_New_Memory_Face(m_library, static_cast<const FT_Byte*>(mapped.base), FT_Long(mapped.size), file.second,
                           &face) != 0) {
        if (mapped.faces == 0) {
            ::munmap(mapped.base, mapped.size);
            m_files.erase(file.first);
        }
        return nullptr;
    }
    ++mapped.faces;
    return face;
}

void FontLibrary::closeFace(FT_Face face, const std::string& path)
{
    // The face is released before the mapping it reads from can be unmapped.
    FT_Done_Face(face);
    auto mapped = m_files.find(path);
    if (mapped != m_files.end() && --mapped->second.faces == 0) {
        ::munmap(mapped->second.base, mapped->second.size);
        m_files.erase(mapped);
    }
}

void FontLibrary::release()
{
    // Releases beyond the holds are ignored. Only the step from one holder to none trims, so no
    // face closes while any renderer is in the middle of a call.
    if (m_holders > 0 && --m_holders == 0)
        trim();
}

void FontLibrary::trim()
{
    if (m_faces.size() <= kKeptFaces)
        return;
    std::vector<uint64_t> uses;
    uses.reserve(m_faces.size());
    for (const auto& entry : m_faces)
        uses.push_back(entry.second.lastUse);
    // Faces used before the kKeptFaces-th most recent use go.
    std::nth_element(uses.begin(), uses.end() - kKeptFaces, uses.end());
    // For example, with a limit of 8 and 12 faces, nth_element puts the eighth largest stamp here,
    // and the four faces stamped below it are closed. Because stamps are unique, exactly the limit
    // remains.
    const uint64_t oldestKept = *(uses.end() - kKeptFaces);
    for (auto it = m_faces.begin(); it != m_faces.end();) {
        if (it->second.lastUse < oldestKept) {
            closeFace(it->second.face, it->first.first.first);
            it = m_faces.erase(it);
            // Counted so that renderers can tell when a face pointer may since have been reused.
            ++m_closed;
        } else {
            ++it;
        }
    }
}

FT_Face FontLibrary::namedFace(const std::string& name, float pixelSize)
{
    if (!ready() || name.empty())
        return nullptr;
    // Both hits and misses are cached under the lower-cased name, so each name reaches fontconfig
    // at most once.
    const std::string key = lowerCase(name);
    auto known = m_named.find(key);
    if (known != m_named.end())
        return faceFor(known->second, pixelSize);
    if (m_missing.count(key))
        return nullptr;

    // Best style of the family first (fontconfig prefers the regular face), then
    // any font listed under the name as full or PostScript name.
    FileKey file;
    bool found = false;
    if (FcPattern* pattern = FcPatternCreate()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcConfigSubstitute(m_config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(m_config, pattern, &result)) {
            // FcFontMatch returns its nearest font even for an unknown family, so the match counts
            // only if it really carries the name.
            found = carriesName(match, name) && fileOf(match, file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    static const char* const properties[] = {FC_FULLNAME, FC_POSTSCRIPT_NAME};
    for (const char* property : properties) {
        if (found)
            break;
        FcPattern* pattern = FcPatternCreate();
        // Only file and index are listed, which is all fileOf needs.
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        if (pattern && objects) {
            FcPatternAddString(pattern, property, reinterpret_cast<const FcChar8*>(name.c_str()));
            if (FcFontSet* set = FcFontList(m_config, pattern, objects)) {
                for (int i = 0; i < set->nfont && !found; ++i)
                    found = fileOf(set->fonts[i], file);
                FcFontSetDestroy(set);
            }
        }
        if (objects)
            FcObjectSetDestroy(objects);
        if (pattern)
            FcPatternDestroy(pattern);
    }
    if (!found) {
        // A miss is remembered, so later calls with this name return null at once.
        m_missing.insert(key);
        return nullptr;
    }
    m_named.emplace(key, file);
    return faceFor(file, pixelSize);
}

FT_Face FontLibrary::systemFace(float pixelSize)
{
    if (!ready())
        return nullptr;
    // The default font's file is resolved once. A failure is not stored, so each later call tries
    // the query again.
    if (!m_haveSystem) {
        if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"))) {
            FcConfigSubstitute(m_config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(m_config, pattern, &result)) {
                m_haveSystem = fileOf(match, m_system);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
        if (!m_haveSystem)
            return nullptr;
    }
    return faceFor(m_system, pixelSize);
}

FT_Face FontLibrary::fallbackFace(uint32_t codepoint, float pixelSize)
{
    if (!ready())
        return nullptr;
    // Each character's result is cached, including a miss, which is stored as an empty file name.
    auto known = m_fallbackFor.find(codepoint);
    if (known != m_fallbackFor.end())
        return known->second.first.empty() ? nullptr : faceFor(known->second, pixelSize);

    if (!m_fallbacks) {
        // Sans-serif fonts for Simplified Chinese first, then everything else.
        if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"))) {
            FcConfigSubstitute(m_config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            // The sorted list is built once and kept. Passing FcFalse keeps fonts that add no new
            // coverage, so every font stays a candidate.
            m_fallbacks = FcFontSort(m_config, pattern, FcFalse, nullptr, &result);
            FcPatternDestroy(pattern);
        }
    }
    FileKey file;
    if (m_fallbacks) {
        for (int i = 0; i < m_fallbacks->nfont; ++i) {
            FcCharSet* charset = nullptr;
            // Fonts without a charset are skipped.
            if (FcPatternGetCharSet(m_fallbacks->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch)
                continue;
            if (FcCharSetHasChar(charset, codepoint) && fileOf(m_fallbacks->fonts[i], file))
                break;
            // Makes sure the key is empty when the loop ends without a font, which the cache reads
            // as none.
            file = FileKey();
        }
    }
    m_fallbackFor.emplace(codepoint, file);
    return file.first.empty() ? nullptr : faceFor(file, pixelSize);
}

} // namespace host
