#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace cc {

// One glyph of a bitmap font: where it sits in the page texture and how it is placed.
typedef struct _BMFontDef {
    unsigned int charID;
    CCRect rect;  // pixels of the page texture
    short xOffset;
    short yOffset;
    short xAdvance;
} ccBMFontDef;

typedef struct _BMFontPadding {
    int left;
    int top;
    int right;
    int bottom;
} ccBMFontPadding;

// A parsed .fnt description (the text form): glyphs, kerning pairs, line height and the
// one page texture. Shared through the configuration cache by every label of the font.
class CCBMFontConfiguration : public CCObject {
public:
    // The outside-bytes limits: a description beyond them is refused.
    static const unsigned int kMaxGlyphs = 65536;
    static const unsigned int kMaxKerningPairs = 65536;
    static const int kMaxPageSide = 16384;
    static const int kMaxLineHeight = 16384;

    CCBMFontConfiguration();
    virtual ~CCBMFontConfiguration();

    // Autoreleased; null when the file cannot be read or is refused.
    static CCBMFontConfiguration* create(const char* fntFile);
    // The same from text already read; fntFile only places the page file.
    static CCBMFontConfiguration* createWithString(std::string_view text, const char* fntFile);

    bool initWithFNTfile(const char* fntFile);
    bool initWithString(std::string_view text, const char* fntFile);

    // Null when the file cannot be read or is refused; else the character set.
    std::set<unsigned int>* parseConfigFile(const char* fntFile);

    const ccBMFontDef* fontDefForCharacter(unsigned int charID) const;
    // False when the pair has no entry.
    bool kerningAmountForKey(unsigned int key, int* amount) const;
    static unsigned int kerningKey(unsigned int first, unsigned int second) { return (first << 16) | (second & 0xFFFF); }

    int getCommonHeight() const { return m_nCommonHeight; }
    const ccBMFontPadding& getPadding() const { return m_tPadding; }
    const std::string& getAtlasName() const { return m_sAtlasName; }
    const std::set<unsigned int>* getCharacterSet() const { return m_pCharacterSet; }
    unsigned int glyphCount() const;
    unsigned int kerningCount() const;

    void purgeFontDefDictionary();
    void purgeKerningDictionary();

private:
    CCBMFontConfiguration(const CCBMFontConfiguration&) = delete;
    CCBMFontConfiguration& operator=(const CCBMFontConfiguration&) = delete;

    struct FontDefEntry;
    struct KerningEntry;

    // A new configuration after its init: autoreleased, or destroyed when init failed.
    CCBMFontConfiguration* autoreleasedIf(bool initialised);

    // Each false return is a refusal; the reason is logged.
    bool parseText(std::string_view text, const char* fntFile);
    bool parseInfoArguments(std::string_view line, const char* fntFile);
    bool parseCommonArguments(std::string_view line, const char* fntFile);
    bool parseImageFileName(std::string_view line, const char* fntFile);
    bool parseCharacterDefinition(std::string_view line, const char* fntFile);
    bool parseKerningEntry(std::string_view line, const char* fntFile);
    bool glyphsInsidePage(const char* fntFile) const;

    FontDefEntry* m_pFontDefDictionary;
    int m_nCommonHeight;
    ccBMFontPadding m_tPadding;
    std::string m_sAtlasName;
    KerningEntry* m_pKerningDictionary;
    std::set<unsigned int>* m_pCharacterSet;
    // The page size the common line declares (0 when absent), to bound the glyphs.
    int m_nPageWidth;
    int m_nPageHeight;
};

// The configuration cached under fntFile (the name exactly as given), parsed on first
// use; null, and nothing cached, when the file cannot be read or is refused.
CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile);
// Empties the cache; configurations still used by labels live on.
void FNTConfigRemoveCache();

} // namespace cc
