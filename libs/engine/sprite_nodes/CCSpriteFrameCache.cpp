/*
 * Turns sprite sheet dictionaries into named CCSpriteFrame objects held in one shared cache.
 * readSheet validates a sheet and parses its frames, in any of formats 0 to 3, into SheetEntry
 * values without touching textures. readSheetFile keeps those results per sheet name along with
 * the file's stamp. That lets readSpriteFramesAhead parse early, and addSpriteFramesWithFile
 * reuses the work while the file is unchanged. addEntries creates the frames and aliases, and
 * m_loadedSheets records each loaded file's frame names, which both blocks a second load and lets
 * removeSpriteFramesFromFile undo it.
 */
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <cmath>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCNS.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace cc {

namespace {

// Created on first use by sharedSpriteFrameCache.
CCSpriteFrameCache* s_sharedSpriteFrameCache = NULL;

// Log label for sheets given as dictionaries, which have no file name.
const char* const kNoSource = "sprite sheet";

// A missing key reads as an empty text, so as 0 or false.
const char* text(CCDictionary* dict, const char* key) { return dict->valueForKey(key)->getCString(); }
float floatOf(CCDictionary* dict, const char* key) { return dict->valueForKey(key)->floatValue(); }
bool boolOf(CCDictionary* dict, const char* key) { return dict->valueForKey(key)->boolValue(); }

// The texture of a sheet without "textureFileName": the sheet's name with ".png" for
// its extension (a dot in a folder name is not an extension).
std::string defaultTexturePath(const std::string& plist)
{
    // For example, "sheets/hero.plist" gives "sheets/hero.png". In "data.d/hero" the last dot
    // comes before the last slash, so the result is "data.d/hero.png".
    const size_t slash = plist.rfind('/');
    const size_t dot = plist.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

} // namespace

CCSpriteFrameCache::CCSpriteFrameCache() {}

CCSpriteFrameCache::~CCSpriteFrameCache() {}

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache()
{
    if (!s_sharedSpriteFrameCache) {
        s_sharedSpriteFrameCache = new CCSpriteFrameCache();
        s_sharedSpriteFrameCache->init();
    }
    return s_sharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache()
{
    // The pointer is cleared before the release, so a later call builds a new cache instead of
    // returning the released one.
    CCSpriteFrameCache* cache = s_sharedSpriteFrameCache;
    s_sharedSpriteFrameCache = NULL;
    if (cache)
        cache->release();
}

bool CCSpriteFrameCache::init()
{
    // This also resets a cache that is initialised again: old frames, aliases, loaded-sheet
    // records and kept parses are all dropped.
    m_pSpriteFrames = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    m_pSpriteFramesAliases = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    m_loadedSheets.clear();
    m_readSheets.clear();
    return true;
}

bool CCSpriteFrameCache::readSheet(CCDictionary* sheet, const char* source, std::vector<SheetEntry>& entries)
{
    CCObject* metadataObject = sheet->objectForKey("metadata");
    CCDictionary* metadata = dynamic_cast<CCDictionary*>(metadataObject);
    CCDictionary* frames = dynamic_cast<CCDictionary*>(sheet->objectForKey("frames"));
    // A missing metadata entry is allowed and means format 0. One of the wrong type refuses the
    // sheet.
    if (metadataObject && !metadata) {
        CCLogRefusal(source, "\"metadata\" is not a dictionary");
        return false;
    }
    if (!frames || frames->count() == 0) {
        CCLogRefusal(source, "no \"frames\" dictionary with frames in it");
        return false;
    }
    // A missing "format" key reads as 0.
    const int format = metadata ? metadata->valueForKey("format")->intValue() : 0;
    if (format < 0 || format > 3) {
        CCLogRefusal(source, "unknown sprite sheet format %d", format);
        return false;
    }

    // Any refused frame below returns false with entries holding only part of the sheet; callers
    // discard them on false.
    entries.clear();
    entries.reserve(frames->count());
    CCDictElement* element = NULL;
    CCDICT_FOREACH(frames, element)
    {
        CCDictionary* frame = dynamic_cast<CCDictionary*>(element->getObject());
        if (!frame) {
            CCLogRefusal(source, "frame \"%s\" is not a dictionary", element->getStrKey());
            return false;
        }
        SheetEntry entry;
        entry.name = element->getStrKeyString();
        // Format 0 stores each number under its own key. Formats 1 and 2 write rect, offset and
        // size as strings, and only format 2 may mark a frame as rotated.
        if (format == 0) {
            entry.rect = CCRect(floatOf(frame, "x"), floatOf(frame, "y"), floatOf(frame, "width"), floatOf(frame, "height"));
            entry.offset = CCPoint(floatOf(frame, "offsetX"), floatOf(frame, "offsetY"));
            // Some packers write the sizes negative; their magnitude is meant. Taken as
            // float, so the most negative integer has a magnitude too.
            entry.originalSize =
                CCSize(std::fabs(static_cast<float>(frame->valueForKey("originalWidth")->intValue())),
                       std::fabs(static_cast<float>(frame->valueForKey("originalHeight")->intValue())));
        } else if (format == 1 || format == 2) {
            entry.rect = CCRectFromString(text(frame, "frame"));
            entry.rotated = format == 2 && boolOf(frame, "rotated");
            entry.offset = CCPointFromString(text(frame, "offset"));
            entry.originalSize = CCSizeFromString(text(frame, "sourceSize"));
        } else {
            // Format 3 takes the rect's origin from textureRect but its size from spriteSize.
            const CCSize spriteSize = CCSizeFromString(text(frame, "spriteSize"));
            const CCRect textureRect = CCRectFromString(text(frame, "textureRect"));
            entry.rect = CCRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
            entry.rotated = boolOf(frame, "textureRotated");
            entry.offset = CCPointFromString(text(frame, "spriteOffset"));
            entry.originalSize = CCSizeFromString(text(frame, "spriteSourceSize"));
            // Aliases are optional, but when present they must be an array of strings. One bad
            // item refuses the whole sheet.
            if (CCObject* aliasesObject = frame->objectForKey("aliases")) {
                CCArray* aliases = dynamic_cast<CCArray*>(aliasesObject);
                if (!aliases) {
                    CCLogRefusal(source, "the aliases of \"%s\" are not an array", entry.name.c_str());
                    return false;
                }
                CCObject* item = NULL;
                CCARRAY_FOREACH(aliases, item)
                {
                    CCString* alias = dynamic_cast<CCString*>(item);
                    if (!alias) {
                        CCLogRefusal(source, "an alias of \"%s\" is not a string", entry.name.c_str());
                        return false;
                    }
                    entry.aliases.push_back(alias->m_sString);
                }
            }
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

void CCSpriteFrameCache::addEntries(const std::vector<SheetEntry>& entries, CCTexture2D* texture)
{
    for (const SheetEntry& entry : entries) {
        // The first sheet to define a name keeps it, aliases included.
        if (m_pSpriteFrames->objectForKey(entry.name))
            continue;
        // Each alias maps to the frame's name as a string, which spriteFrameByName resolves again
        // on every lookup.
        for (const std::string& alias : entry.aliases)
            m_pSpriteFramesAliases->setObject(CCString::create(entry.name), alias);
        // The local reference ends with this iteration; the dictionary entry is what keeps the
        // frame alive.
        CCRefPtr<CCSpriteFrame> frame = CCRefPtr<CCSpriteFrame>::adopt(new CCSpriteFrame());
        frame->initWithTexture(texture, entry.rect, entry.rotated, entry.offset, entry.originalSize);
        m_pSpriteFrames->setObject(frame.get(), entry.name);
    }
}

bool CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture)
{
    std::vector<SheetEntry> entries;
    // A null or unreadable dictionary adds nothing. Frames added this way are tied to no file, so
    // only removeSpriteFramesFromDictionary takes them out.
    if (!dictionary || !readSheet(dictionary, kNoSource, entries))
        return false;
    addEntries(entries, texture);
    return true;
}

const CCSpriteFrameCache::ReadSheet* CCSpriteFrameCache::readSheetFile(const char* plist)
{
    // A sheet already loaded is not parsed again; a null return here also means there is nothing
    // to add.
    if (!plist || m_loadedSheets.count(plist))
        return NULL;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(plist);
    const host::FileStamp stamp = host::FileStamp::of(fullPath);
    auto kept = m_readSheets.find(plist);
    if (kept != m_readSheets.end()) {
        // A kept parse is reused only while the file's stamp is unchanged. Otherwise it is dropped
        // before reading again, so a failed re-read leaves nothing kept.
        if (kept->second.stamp.unchangedAt(stamp))
            return &kept->second;
        m_readSheets.erase(kept);
    }
    CCRefPtr<CCDictionary> sheet = CCRefPtr<CCDictionary>::adopt(CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str()));
    if (!sheet) {
        CCLogRefusal(plist, "cannot be read as a sprite sheet");
        return NULL;
    }
    ReadSheet read;
    if (!readSheet(sheet.get(), plist, read.entries))
        return NULL;

    if (CCDictionary* metadata = dynamic_cast<CCDictionary*>(sheet->objectForKey("metadata")))
        read.texturePath = metadata->valueForKey("textureFileName")->m_sString;
    if (read.texturePath.empty()) {
        read.texturePath = defaultTexturePath(plist);
    } else {
        // The name comes from the file: it may not lead out of the resource root.
        const std::string name = read.texturePath;
        // The name is resolved against the sheet's own name; an empty result means refusal.
        read.texturePath = files->resolveNameInDataFile(name, plist);
        if (read.texturePath.empty()) {
            CCLogRefusal(plist, "texture name \"%s\" leaves the resource root", name.c_str());
            return NULL;
        }
    }
    read.stamp = stamp;
    // Returns a pointer into m_readSheets, valid until that entry is erased or replaced.
    return &(m_readSheets[plist] = std::move(read));
}

bool CCSpriteFrameCache::readSpriteFramesAhead(const char* plist)
{
    CCRefusalCap cap(plist ? plist : kNoSource);
    // Parses and keeps the sheet, but loads no texture and adds no frames.
    return readSheetFile(plist) != NULL;
}

void CCSpriteFrameCache::addSheetFrames(const char* plist, const std::vector<SheetEntry>& entries,
                                        const std::string& texturePath, CCTexture2D* texture)
{
    // Loaded meanwhile by another way in: the frames are there already.
    if (m_loadedSheets.count(plist))
        return;
    // With no texture, nothing is added and the sheet is not marked as loaded, so a later call can
    // try again.
    if (!texture) {
        CCLogRefusal(plist, "cannot load its texture %s", texturePath.c_str());
        return;
    }
    addEntries(entries, texture);
    // The names recorded here are exactly what removeSpriteFramesFromFile removes later.
    std::vector<std::string>& names = m_loadedSheets[plist];
    names.reserve(entries.size());
    for (const SheetEntry& entry : entries)
        names.push_back(entry.name);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist)
{
    CCRefusalCap cap(plist ? plist : kNoSource);
    // The texture is loaded through addImage only after the sheet has parsed.
    if (const ReadSheet* read = readSheetFile(plist))
        addSheetFrames(plist, read->entries, read->texturePath,
                       CCTextureCache::sharedTextureCache()->addImage(read->texturePath.c_str()));
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name)
{
    if (!name)
        return NULL;
    // A frame name wins over an alias with the same text.
    if (CCSpriteFrame* frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(name)))
        return frame;
    // An alias whose frame was removed finds nothing and returns null.
    if (CCString* frameName = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name)))
        return static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(frameName->m_sString));
    return NULL;
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const char* plist)
{
    if (!plist)
        return;
    auto loaded = m_loadedSheets.find(plist);
    if (loaded != m_loadedSheets.end()) {
        // Aliases stay in place, and so does the kept parse in m_readSheets. Loading the sheet
        // again can skip the parse if the file is unchanged.
        for (const std::string& name : loaded->second)
            m_pSpriteFrames->removeObjectForKey(name);
        m_loadedSheets.erase(loaded);
        return;
    }
    // Sheets never loaded by file, such as ones added as dictionaries, are read from disk and
    // their frame keys removed.
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    CCRefPtr<CCDictionary> sheet = CCRefPtr<CCDictionary>::adopt(CCDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str()));
    if (sheet)
        removeSpriteFramesFromDictionary(sheet.get());
    else
        CCLogRefusal(plist, "cannot be read as a sprite sheet");
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(CCDictionary* dictionary)
{
    CCDictionary* frames = dictionary ? dynamic_cast<CCDictionary*>(dictionary->objectForKey("frames")) : NULL;
    if (!frames)
        return;
    // Only keys present in the cache are collected, then removed in one call; aliases are not
    // touched.
    CCArray* keysToRemove = CCArray::create();
    CCDictElement* element = NULL;
    CCDICT_FOREACH(frames, element)
    {
        if (m_pSpriteFrames->objectForKey(element->getStrKeyString()))
            keysToRemove->addObject(CCString::create(element->getStrKeyString()));
    }
    m_pSpriteFrames->removeObjectsForKeys(keysToRemove);
}

} // namespace cc
