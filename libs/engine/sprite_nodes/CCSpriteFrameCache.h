#pragma once

#include <map>
#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "host/FileStamp.h"

namespace cc {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

// The process-wide store of sprite frames by name, filled from sprite sheets: property
// lists (layout versions 0 to 3) naming each image of one texture with its rectangle,
// rotation and trimming. The first sheet to define a name keeps it.
//
// Sheets are outside bytes: a sheet that cannot be read, has no frames, is malformed or
// names its texture outside its own folder adds nothing and leaves one log line naming
// the file and why.
class CCSpriteFrameCache : public CCObject {
public:
    CCSpriteFrameCache();
    ~CCSpriteFrameCache() override;

    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    bool init();

    // Adds the frames of the sheet and its texture (the metadata's "textureFileName"
    // beside the sheet, else the sheet's name with ".png"), once per sheet name.
    void addSpriteFramesWithFile(const char* plist);
    // Adds the frames of a sheet already read, all or none; false when it is malformed.
    bool addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);

    // The frame under the name or under an alias of it; null when there is none.
    CCSpriteFrame* spriteFrameByName(const char* name);

    // Removes the sheet's frames (not its aliases) and forgets that it was loaded; what
    // was read of it is kept, so adding it again reads the file only if it changed.
    void removeSpriteFramesFromFile(const char* plist);
    // Reads the sheet now, for a later addSpriteFramesWithFile to take unless the file
    // changes meanwhile; false when it is loaded already or, with the reason logged,
    // cannot be used.
    bool readSpriteFramesAhead(const char* plist);
    // Removes the sheet's frames (not its aliases).
    void removeSpriteFramesFromDictionary(CCDictionary* dictionary);

private:
    CCSpriteFrameCache(const CCSpriteFrameCache&) = delete;
    CCSpriteFrameCache& operator=(const CCSpriteFrameCache&) = delete;

    struct SheetEntry {
        std::string name;
        CCRect rect;
        bool rotated = false;
        CCPoint offset;
        CCSize originalSize;
        std::vector<std::string> aliases;
    };
    // Reads every entry of the sheet; false, with the reason logged against `source`,
    // when the sheet is malformed.
    static bool readSheet(CCDictionary* sheet, const char* source, std::vector<SheetEntry>& entries);
    void addEntries(const std::vector<SheetEntry>& entries, CCTexture2D* texture);
    // A sheet as read from its file, kept while the file stays as it was.
    struct ReadSheet {
        std::vector<SheetEntry> entries;
        std::string texturePath;
        host::FileStamp stamp;  // taken before the read
    };
    // Reads a sheet not loaded yet, or takes it as read before, and finds its texture's
    // path; null, with the reason logged, when it is loaded already or cannot be used.
    const ReadSheet* readSheetFile(const char* plist);
    // Adds the frames of a sheet read by readSheetFile over its texture (logged when null).
    void addSheetFrames(const char* plist, const std::vector<SheetEntry>& entries, const std::string& texturePath,
                        CCTexture2D* texture);

    CCRefPtr<CCDictionary> m_pSpriteFrames;
    CCRefPtr<CCDictionary> m_pSpriteFramesAliases;
    // Each sheet loaded, with the names of its frames: removing a sheet's frames needs
    // no second read of its file.
    std::map<std::string, std::vector<std::string>> m_loadedSheets;
    // Each sheet read, by name, loaded or not.
    std::map<std::string, ReadSheet> m_readSheets;

    // Loads sheets in slices with the steps above.
    friend class CCSpriteSheetLoad;
};

} // namespace cc
