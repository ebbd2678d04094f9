/*
 * Parses a BMFont text description into uthash tables of glyphs and kerning pairs, under limits on
 * counts and sizes. create and createWithString run initWithString, which makes a fresh character
 * set and hands the text to parseText; that splits it into lines and sends each one, by its
 * prefix, to a parser. A parser returns false to refuse the whole font, while a line missing its
 * key is skipped. After the last line glyphsInsidePage checks the glyphs against the declared page
 * size. FNTConfigLoadFile keeps loaded configurations in a dictionary keyed by file name.
 */
#include "label_nodes/CCBMFontConfiguration.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <uthash.h>

#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace cc {

// Glyph table entry keyed by character id; hh links it into m_pFontDefDictionary.
struct CCBMFontConfiguration::FontDefEntry {
    unsigned int key;
    ccBMFontDef fontDef;
    UT_hash_handle hh;
};

// Kerning table entry keyed by kerningKey(first, second).
struct CCBMFontConfiguration::KerningEntry {
    unsigned int key;
    int amount;
    UT_hash_handle hh;
};

namespace {

// Made on first load; FNTConfigRemoveCache releases it and sets it back to null.
CCDictionary* s_pConfigurations = NULL;

// A line shorter than the prefix is cut to its own length and compares unequal.
bool startsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

// The text after the first "key=" of the line, up to the next space; null data when
// the line has no such key.
std::string_view valueText(std::string_view line, std::string_view keyWithEquals)
{
    // For "char id=65 x=3 y=0" and "x=", the value is "3".
    const size_t at = line.find(keyWithEquals);
    if (at == std::string_view::npos)
        return std::string_view();
    std::string_view value = line.substr(at + keyWithEquals.size());
    return value.substr(0, value.find(' '));
}

enum class Read { Missing, Ok, Bad };

// A number at the start of text, the rest ignored (a trailing carriage return included).
// Bad when it overflows its type or is not finite.
template <class T>
Read readNumberAt(std::string_view text, T& out, const char** end = nullptr)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // A key that was not found gives a view with null data; a key followed by nothing gives
    // non-null empty data, which from_chars reports as invalid_argument.
    if (!first)
        return Read::Missing;
    // from_chars accepts no leading space or '+', and an unsigned target rejects '-', so "id=-1"
    // reads as Missing rather than Bad.
    const std::from_chars_result r = std::from_chars(first, last, out);
    if (r.ec == std::errc::invalid_argument)
        return Read::Missing;
    if (r.ec == std::errc::result_out_of_range)
        return Read::Bad;
    // "inf" and "nan" parse without error for floats, so they are refused here.
    if constexpr (std::is_floating_point<T>::value) {
        if (!std::isfinite(out))
            return Read::Bad;
    }
    if (end)
        *end = r.ptr;
    return Read::Ok;
}

template <class T>
Read readNumber(std::string_view line, std::string_view keyWithEquals, T& out)
{
    return readNumberAt(valueText(line, keyWithEquals), out);
}

// The glyph and kerning tables are uthash tables keyed by an unsigned code.
template <class Entry>
Entry* findEntry(Entry* head, unsigned int key)
{
    Entry* entry = NULL;
    HASH_FIND(hh, head, &key, sizeof(key), entry);
    return entry;
}

// The entry under key, added when new; null when a new one would pass the cap.
template <class Entry>
Entry* findOrAddEntry(Entry*& head, unsigned int key, unsigned int cap)
{
    Entry* entry = findEntry(head, key);
    if (!entry && HASH_COUNT(head) < cap) {
        entry = new Entry();
        entry->key = key;
        HASH_ADD(hh, head, key, sizeof(entry->key), entry);
    }
    return entry;
}

template <class Entry>
void deleteEntries(Entry*& head)
{
    Entry* entry = NULL;
    Entry* next = NULL;
    // HASH_ITER saves the next entry before the body runs, so deleting the current one keeps the
    // walk going.
    HASH_ITER(hh, head, entry, next) {
        HASH_DEL(head, entry);
        delete entry;
    }
}

// 40000 fails; -32768 and 32767 fit.
bool fitsShort(long value)
{
    return value >= std::numeric_limits<short>::min() && value <= std::numeric_limits<short>::max();
}

} // namespace

CCBMFontConfiguration::CCBMFontConfiguration()
    : m_pFontDefDictionary(NULL),
      m_nCommonHeight(0),
      m_tPadding{0, 0, 0, 0},
      m_pKerningDictionary(NULL),
      m_pCharacterSet(NULL),
      m_nPageWidth(0),
      m_nPageHeight(0)
{
}

CCBMFontConfiguration::~CCBMFontConfiguration()
{
    purgeFontDefDictionary();
    purgeKerningDictionary();
    m_sAtlasName.clear();
    delete m_pCharacterSet;
}

CCBMFontConfiguration* CCBMFontConfiguration::create(const char* fntFile)
{
    CCBMFontConfiguration* configuration = new CCBMFontConfiguration();
    // A failed init releases the new object, so the caller gets null and nothing leaks.
    return configuration->autoreleasedIf(configuration->initWithFNTfile(fntFile));
}

CCBMFontConfiguration* CCBMFontConfiguration::createWithString(std::string_view text, const char* fntFile)
{
    CCBMFontConfiguration* configuration = new CCBMFontConfiguration();
    return configuration->autoreleasedIf(configuration->initWithString(text, fntFile));
}

CCBMFontConfiguration* CCBMFontConfiguration::autoreleasedIf(bool initialised)
{
    if (!initialised) {
        release();
        return NULL;
    }
    autorelease();
    return this;
}

bool CCBMFontConfiguration::initWithFNTfile(const char* fntFile)
{
    CCRefusalCap cap(fntFile ? fntFile : "");
    m_pCharacterSet = parseConfigFile(fntFile);
    return m_pCharacterSet != NULL;
}

bool CCBMFontConfiguration::initWithString(std::string_view text, const char* fntFile)
{
    CCRefusalCap cap(fntFile ? fntFile : "");
    // Each parse begins with an empty character set; the glyph and kerning tables are not cleared
    // here.
    delete m_pCharacterSet;
    m_pCharacterSet = new std::set<unsigned int>();
    // On refusal the set is deleted, but entries already in the tables stay until the destructor
    // purges them.
    if (!parseText(text, fntFile)) {
        delete m_pCharacterSet;
        m_pCharacterSet = NULL;
        return false;
    }
    return true;
}

std::set<unsigned int>* CCBMFontConfiguration::parseConfigFile(const char* fntFile)
{
    // The whole file is read into one string and parsed through initWithString.
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile);
    CCString* contents = CCString::createWithContentsOfFile(fullPath.c_str());
    if (!contents)
        return NULL;
    if (!initWithString(contents->m_sString, fntFile))
        return NULL;
    return m_pCharacterSet;
}

bool CCBMFontConfiguration::parseText(std::string_view text, const char* fntFile)
{
    while (!text.empty()) {
        // Lines split on line feeds only; a carriage return stays at the end of the line, where
        // number reading ignores it.
        const size_t lineFeed = text.find('\n');
        const std::string_view line = text.substr(0, lineFeed);
        // A final line without a line feed empties the text and ends the loop.
        text = lineFeed == std::string_view::npos ? std::string_view() : text.substr(lineFeed + 1);

        bool ok = true;
        // Order matters: "chars count=" also starts with "char", so the "chars c" test has to come
        // before the "char" test. Lines with other prefixes are ignored.
        if (startsWith(line, "info face"))
            ok = parseInfoArguments(line, fntFile);
        else if (startsWith(line, "common lineHeight"))
            ok = parseCommonArguments(line, fntFile);
        else if (startsWith(line, "page id"))
            ok = parseImageFileName(line, fntFile);
        else if (startsWith(line, "chars c"))
            continue;
        else if (startsWith(line, "char"))
            ok = parseCharacterDefinition(line, fntFile);
        else if (startsWith(line, "kerning first"))
            ok = parseKerningEntry(line, fntFile);
        if (!ok)
            return false;
    }
    // Run after every line so that glyphs listed before the common line are checked too.
    return glyphsInsidePage(fntFile);
}

bool CCBMFontConfiguration::parseInfoArguments(std::string_view line, const char*)
{
    // "padding=top,right,bottom,left"; kept whole or not at all.
    std::string_view text = valueText(line, "padding=");
    // "padding=1,2,3,4" sets top 1, right 2, bottom 3, left 4; "padding=1,2" stops at the missing
    // comma and keeps the old padding.
    int values[4];
    for (int i = 0; i < 4; ++i) {
        const char* end = nullptr;
        if (readNumberAt(text, values[i], &end) != Read::Ok)
            return true;
        // Moves past the digits just read, onto the comma.
        text.remove_prefix(size_t(end - text.data()));
        if (i < 3) {
            if (text.empty() || text.front() != ',')
                return true;
            text.remove_prefix(1);
        }
    }
    m_tPadding.top = values[0];
    m_tPadding.right = values[1];
    m_tPadding.bottom = values[2];
    m_tPadding.left = values[3];
    return true;
}

bool CCBMFontConfiguration::parseCommonArguments(std::string_view line, const char* fntFile)
{
    int height = 0;
    const Read read = readNumber(line, "lineHeight=", height);
    // A missing height keeps the old one; an unreadable or out-of-range height refuses the font.
    if (read == Read::Bad || (read == Read::Ok && (height < 0 || height > kMaxLineHeight))) {
        CCLogRefusal(fntFile, "bitmap font refused: line height out of range");
        return false;
    }
    if (read == Read::Ok)
        m_nCommonHeight = height;

    // The declared page size only bounds the glyph rectangles.
    int pageWidth = 0, pageHeight = 0;
    // Both sides must read and lie between 1 and kMaxPageSide, or the earlier page size is kept;
    // while it stays at 0, glyphsInsidePage checks nothing.
    if (readNumber(line, "scaleW=", pageWidth) == Read::Ok && pageWidth > 0 && pageWidth <= kMaxPageSide &&
        readNumber(line, "scaleH=", pageHeight) == Read::Ok && pageHeight > 0 && pageHeight <= kMaxPageSide) {
        m_nPageWidth = pageWidth;
        m_nPageHeight = pageHeight;
    }
    return true;
}

bool CCBMFontConfiguration::parseImageFileName(std::string_view line, const char* fntFile)
{
    const size_t open = line.find('"');
    const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    // The name lies between the first two quotes; with fewer than two quotes it is empty.
    const std::string name = close == std::string_view::npos ? std::string() : std::string(line.substr(open + 1, close - open - 1));
    // The name comes from the file: it must stay inside the resource root.
    m_sAtlasName = CCFileUtils::sharedFileUtils()->resolveNameInDataFile(name, fntFile);
    // An empty resolved name refuses the font.
    if (m_sAtlasName.empty()) {
        CCLogRefusal(fntFile, "bitmap font refused: page file name \"%s\" is missing or leaves the resource root",
                     name.c_str());
        return false;
    }
    return true;
}

bool CCBMFontConfiguration::parseCharacterDefinition(std::string_view line, const char* fntFile)
{
    unsigned int charID = 0;
    const Read idRead = readNumber(line, "id=", charID);
    // A line whose id does not read, such as "id=-1", is skipped; an id too big for unsigned
    // refuses the font through ok below.
    if (idRead == Read::Missing)
        return true;

    float x = 0, y = 0, width = 0, height = 0;
    long xOffset = 0, yOffset = 0, xAdvance = 0;
    bool ok = idRead == Read::Ok;
    // Missing fields stay 0; only Bad ones refuse.
    ok = ok && readNumber(line, "x=", x) != Read::Bad && readNumber(line, "y=", y) != Read::Bad;
    ok = ok && readNumber(line, "width=", width) != Read::Bad && readNumber(line, "height=", height) != Read::Bad;
    ok = ok && readNumber(line, "xoffset=", xOffset) != Read::Bad && fitsShort(xOffset);
    ok = ok && readNumber(line, "yoffset=", yOffset) != Read::Bad && fitsShort(yOffset);
    ok = ok && readNumber(line, "xadvance=", xAdvance) != Read::Bad && fitsShort(xAdvance);
    if (!ok) {
        CCLogRefusal(fntFile, "bitmap font refused: a glyph number is out of range");
        return false;
    }
    const float side = float(kMaxPageSide);
    // Every glyph must lie in a square of side kMaxPageSide whether or not a page size was
    // declared; x = side - 1 with width 2 is refused.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > side || y + height > side) {
        CCLogRefusal(fntFile, "bitmap font refused: glyph %u lies outside any page", charID);
        return false;
    }

    // A repeated id finds its existing entry, so it does not count against kMaxGlyphs.
    FontDefEntry* entry = findOrAddEntry(m_pFontDefDictionary, charID, kMaxGlyphs);
    if (!entry) {
        CCLogRefusal(fntFile, "bitmap font refused: more than %u glyphs", kMaxGlyphs);
        return false;
    }
    // A repeated id replaces the earlier definition.
    entry->fontDef.charID = charID;
    entry->fontDef.rect = CCRect(x, y, width, height);
    entry->fontDef.xOffset = short(xOffset);
    entry->fontDef.yOffset = short(yOffset);
    entry->fontDef.xAdvance = short(xAdvance);
    // The set keeps one copy of each id, however often it is defined.
    m_pCharacterSet->insert(charID);
    return true;
}

bool CCBMFontConfiguration::parseKerningEntry(std::string_view line, const char* fntFile)
{
    int first = 0, second = 0, amount = 0;
    const Read reads[] = {readNumber(line, "first=", first), readNumber(line, "second=", second),
                          readNumber(line, "amount=", amount)};
    // Checked in the order first, second, amount: an earlier Missing skips the line even when a
    // later number is Bad.
    for (Read read : reads) {
        if (read == Read::Bad) {
            CCLogRefusal(fntFile, "bitmap font refused: a kerning number is out of range");
            return false;
        }
        if (read == Read::Missing)
            return true;
    }

    // Negative values are cast to unsigned before they make the key.
    KerningEntry* entry = findOrAddEntry(m_pKerningDictionary, kerningKey(unsigned(first), unsigned(second)), kMaxKerningPairs);
    if (!entry) {
        CCLogRefusal(fntFile, "bitmap font refused: more than %u kerning pairs", kMaxKerningPairs);
        return false;
    }
    // A repeated pair overwrites the earlier amount.
    entry->amount = amount;
    return true;
}

bool CCBMFontConfiguration::glyphsInsidePage(const char* fntFile) const
{
    if (m_nPageWidth <= 0 || m_nPageHeight <= 0)
        return true;
    // Walks the table in insertion order through the uthash links.
    for (const FontDefEntry* entry = m_pFontDefDictionary; entry; entry = static_cast<const FontDefEntry*>(entry->hh.next)) {
        const CCRect& r = entry->fontDef.rect;
        // Tighter than the kMaxPageSide test: the glyph must fit the declared page.
        if (r.origin.x + r.size.width > float(m_nPageWidth) || r.origin.y + r.size.height > float(m_nPageHeight)) {
            CCLogRefusal(fntFile, "bitmap font refused: glyph %u lies outside its page", entry->key);
            return false;
        }
    }
    return true;
}

const ccBMFontDef* CCBMFontConfiguration::fontDefForCharacter(unsigned int charID) const
{
    FontDefEntry* entry = findEntry(m_pFontDefDictionary, charID);
    return entry ? &entry->fontDef : NULL;
}

// When the pair is unknown, *amount is left as it was.
bool CCBMFontConfiguration::kerningAmountForKey(unsigned int key, int* amount) const
{
    const KerningEntry* entry = findEntry(m_pKerningDictionary, key);
    if (!entry)
        return false;
    *amount = entry->amount;
    return true;
}

unsigned int CCBMFontConfiguration::glyphCount() const { return HASH_COUNT(m_pFontDefDictionary); }

unsigned int CCBMFontConfiguration::kerningCount() const { return HASH_COUNT(m_pKerningDictionary); }

void CCBMFontConfiguration::purgeFontDefDictionary() { deleteEntries(m_pFontDefDictionary); }

void CCBMFontConfiguration::purgeKerningDictionary() { deleteEntries(m_pKerningDictionary); }

// Looks up by file name first; a failed load is not stored, so the next call tries the file again.
CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile)
{
    if (!s_pConfigurations)
        s_pConfigurations = new CCDictionary();
    CCBMFontConfiguration* configuration = static_cast<CCBMFontConfiguration*>(s_pConfigurations->objectForKey(fntFile));
    if (!configuration) {
        configuration = CCBMFontConfiguration::create(fntFile);
        // Stored under the file name, so later calls get the same configuration.
        if (configuration)
            s_pConfigurations->setObject(configuration, fntFile);
    }
    return configuration;
}

void FNTConfigRemoveCache()
{
    if (s_pConfigurations) {
        s_pConfigurations->removeAllObjects();
        s_pConfigurations->release();
        // Nulled so that the next load makes a new dictionary.
        s_pConfigurations = NULL;
    }
}

} // namespace cc
