#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "host/FileStamp.h"

namespace cc {
class CCDictionary;
class CCSpriteSheetLoad;
}

// Preloads the game's sprite sheets, animation lists, design tables and start-up scripts
// over several frames, so the splash keeps drawing: one sheet at a time, then one
// animation list per frame, then all the data in one frame. After each of these steps the
// game data manager reports the progress ("quvevent_game_resource_loading_progress"), 1
// after the data. Then, one a frame and reporting nothing, the sound effects the skills
// play (with the skill and item scripts read, which the script engine keeps), the
// battle's animation lists and its atlases' lists read (the frame that builds a battle
// would otherwise decode and read them); a later frame than the last of them posts
// "quvevent_game_resource_load_complete". Around battles it swaps the
// menu atlases for the battle's and back. The flow controller owns the one instance.
//
// A sheet whose texture is large (a 1024 x 1024 atlas is 4 MB to inflate and upload)
// is loaded in slices of kSheetSliceMicros a frame and counts as done in the frame
// it completes; a small one starts and completes in one frame.
class GameResourceLoader : public cc::CCObject {
public:
    // The time one frame spends on a sheet, leaving the rest of an 8 ms frame to the
    // splash; work goes in chunks of about a millisecond, so a frame may overrun it by one.
    static constexpr int64_t kSheetSliceMicros = 4000;

    GameResourceLoader();
    // Other lists than the game's, for measuring the preloading of larger sets.
    GameResourceLoader(std::vector<std::string> spriteFrameFiles, std::vector<std::string> animationFiles);
    ~GameResourceLoader() override;

    // Starts the preloading; once everything is loaded it only posts the completion again.
    void startLoading();
    bool isLoaded() const { return m_Loaded; }
    int getTotalSteps() const { return m_TotalSteps; }
    int getFinishedSteps() const { return m_FinishedSteps; }

    // The scheduled stages.
    void updateLoadSpriteFrames(float dt);
    void udpateLoadAnimations(float dt);
    void updateLoadConfigs(float dt);
    void updatePrepareBattle(float dt);
    void loadComplete(float dt);
    // Run once on the frame after the battle's atlases are released.
    void giveBackFreedHeap(float dt);

    // Menu atlases out before a battle, battle atlases in; the reverse afterwards.
    void releaseResourceForBattle();
    void loadResourceForBattle();
    void releaseResourceAfterBattle();
    void loadResourceAfterBattle();
    // The four hero ready-pose sheets whose textures are not cached.
    void forceLoadCharacterReadyTexture();
    // For each atlas name: its sprite frames and its ".pvr.ccz" texture leave the caches.
    void releaseTextures(const std::vector<std::string>& atlasNames);

    // Marks what loads within its life as planned: the preloading's steps, the battle swaps
    // and the loading views' frames, which exist to carry that work.
    class StagedLoad {
    public:
        StagedLoad();
        ~StagedLoad();
        StagedLoad(const StagedLoad&) = delete;
        StagedLoad& operator=(const StagedLoad&) = delete;
    };
    // True while a StagedLoad lives: the loads the road plans for, as against a sheet read
    // inside a screen's frame.
    static bool isLoadingStaged();

    // The files of the preloading, in load order.
    static const std::vector<std::string>& spriteFrameFiles();
    static const std::vector<std::string>& animationFiles();
    // The atlas groups swapped around battles (names without extension).
    static const std::vector<std::string>& menuAtlases();
    static const std::vector<std::string>& battleAtlases();
    static const std::vector<std::string>& battleAnimationFiles();
    // The texture files of these atlases, as addImage takes them.
    static std::vector<std::string> atlasTextures(const std::vector<std::string>& atlases);

private:
    void initFileNames(const std::vector<std::string>& spriteFrameFiles, const std::vector<std::string>& animationFiles);
    void reportProgress();
    // Works on the first file of the list; once it is loaded, counts it and reports the
    // progress. With none left, moves on to the next stage.
    void loadNextFile(std::deque<std::string>& files, bool (GameResourceLoader::*loadSome)(const std::string&),
                      cc::SEL_SCHEDULE nextStage);
    // One frame's slice of a sheet; true once it is loaded.
    bool loadSheetSlice(const std::string& plist);
    bool loadAnimationList(const std::string& plist);
    // Unschedules every stage, then schedules the next one every frame.
    void moveToStage(cc::SEL_SCHEDULE stage);

    bool m_Loaded = false;
    int m_TotalSteps = 0;
    int m_FinishedSteps = 0;
    std::deque<std::string> m_SpriteFrameFiles;
    std::deque<std::string> m_AnimationFiles;
    bool m_SkillSoundsListed = false;
    std::deque<std::string> m_SkillSounds;
    std::deque<std::string> m_BattleListsToRead;
    std::deque<std::string> m_BattleSheetsToRead;
    // A battle animation list as read, with its file's stamp taken before the read.
    struct KeptList {
        cc::CCRefPtr<cc::CCDictionary> list;
        host::FileStamp stamp;
    };
    // The list as kept while its file holds it, else read again and kept; null when it
    // cannot be read.
    cc::CCDictionary* battleList(const std::string& list);
    // The battle's animation lists as read ahead, by file name.
    std::map<std::string, KeptList> m_BattleLists;
    std::unique_ptr<cc::CCSpriteSheetLoad> m_SheetLoad;  // the first sheet, part loaded
};
