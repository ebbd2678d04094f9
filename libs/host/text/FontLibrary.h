#pragma once

// Internal to the text renderer: FreeType faces found through fontconfig.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include <fontconfig/fontconfig.h>

#include "host/text/TextRenderer.h"

namespace host {

// The process's fonts: one FreeType library, faces cached per file and pixel size
// (the faces of one file read it through one shared mapping), and a fallback chain for characters the chosen font lacks (the game's text is
// Simplified Chinese). Main thread only.
class FontLibrary {
public:
    // A face costs a few hundred KB and text may come in any size (a layout's labels):
    // once no renderer holds the library, only the faces used last are kept open.
    static constexpr size_t kKeptFaces = TextRenderer::kKeptFaces;

    static FontLibrary& instance();

    // A renderer holds the library while a call uses faces from it: no face is closed
    // until the last holder lets go, so faces stay valid within a call only.
    void hold() { ++m_holders; }
    void release();
    size_t faceCount() const { return m_faces.size(); }
    // How many faces were closed so far.
    uint64_t closedFaces() const { return m_closed; }

    // The face of an installed font whose family, full or PostScript name is
    // `name` (letter case ignored); null when none is installed.
    FT_Face namedFace(const std::string& name, float pixelSize);
    // The default sans-serif face; null when fontconfig knows no font at all.
    FT_Face systemFace(float pixelSize);
    // A face with a glyph for the character, or null when no installed font has one.
    FT_Face fallbackFace(uint32_t codepoint, float pixelSize);

private:
    FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    using FileKey = std::pair<std::string, int>;  // file, face index

    bool ready() const { return m_library && m_config; }
    FT_Face faceFor(const FileKey& file, float pixelSize);
    // A face of the file at the font index, read from the file's one mapping (made for its
    // first face); null when it cannot be read.
    FT_Face openFace(const FileKey& file);
    // Closes a face from openFace, and the file's mapping with the last of its faces.
    void closeFace(FT_Face face, const std::string& path);
    static bool fileOf(FcPattern* pattern, FileKey& out);
    // Closes all but the kKeptFaces faces used last.
    void trim();

    struct CachedFace {
        FT_Face face;
        uint64_t lastUse;
    };

    FT_Library m_library = nullptr;
    FcConfig* m_config = nullptr;
    std::map<std::pair<FileKey, long>, CachedFace> m_faces;  // by 26.6 pixel size
    // Each file's mapping with the count of faces open on it. A face per size, each mapping
    // the file for itself, would count the pages read of a large CJK font once per face.
    struct MappedFile {
        void* base = nullptr;
        size_t size = 0;
        int faces = 0;
    };
    std::map<std::string, MappedFile> m_files;
    uint64_t m_uses = 0;
    uint64_t m_closed = 0;
    int m_holders = 0;
    std::map<std::string, FileKey> m_named;                  // lower-case name -> file
    std::set<std::string> m_missing;                          // names known not to be installed
    FcFontSet* m_fallbacks = nullptr;                        // sorted by preference
    std::unordered_map<uint32_t, FileKey> m_fallbackFor;     // character -> file ("" = none)
    bool m_haveSystem = false;
    FileKey m_system;
};

} // namespace host
