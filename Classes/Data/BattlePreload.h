#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
class CCTMXMapInfo;
class CCTexture2D;
class CCTextureLoad;
}

class GameLevel;

// What the battle of a campaign stage reads, loaded ahead while the player is on the way
// to it (the reinforcement picker, the wait for the server's answer), one item a frame:
// the stage's level script, its tile map read from the file, the map's tile pictures and
// the light mask, the music's first buffers, then the battle atlases, inflated and
// uploaded in slices. The frame
// that builds the battle takes what is ready, the textures made included
// (handOverTextures), and loads the rest itself, as a battle started any other way does.
// Another stage picked, or the player walking away, drops it all, with the textures it
// made.
// Once a battle's outcome is decided, the same slices load the menus' atlases while the
// finish banner plays, for the frame after the battle to find them.
class BattlePreload : public cc::CCObject {
public:
    BattlePreload();
    ~BattlePreload() override;

    // The flow controller's, or null.
    static BattlePreload* current();
    static void install(BattlePreload* preload);

    // Starts on the stage unless it already works on that one; another stage's is dropped.
    // The stage's music is prepared too when it is to be heard.
    void startStage(int chapter, int stage, bool withMusic = false);
    // The player has started the stage: a picker leaving the screen no longer drops it.
    // Another stage than the one picked drops what was loaded for that one.
    void commit(int chapter, int stage);
    bool isCommitted() const { return m_Committed; }
    // Textures to load too, after what is queued (file names as addImage takes them);
    // one queued or loaded already is not loaded twice.
    void addTextures(const std::vector<std::string>& files);
    // Stops loading, keeping what is loaded: the battle's frame comes next.
    void pause();
    // Holds nothing more. The textures it made and finished itself leave the texture cache
    // (not those cached before it, nor one loaded in one go meanwhile): nothing was built
    // with them. One taken from the cache meanwhile, by a sprite made of its file, stays
    // alive with its holder; the cache reads the file again when next asked for it.
    void drop();
    // What is built now (the battle, or the menus after it) takes the textures loaded so
    // far: it holds them no more, and a drop leaves them in the cache as if that had made
    // them.
    void handOverTextures();

    // The stage's level script read ahead, once; null for another stage or when not read.
    std::unique_ptr<GameLevel> takeLevel(int chapter, int stage);
    // The tile map read ahead from this file, once (autoreleased); null otherwise.
    cc::CCTMXMapInfo* takeMap(const std::string& tmxFile);

    // Nothing left to load.
    bool isDone() const { return m_Steps.empty() && !m_Load; }
    // The textures finished so far, by the names asked for; not one still loading.
    std::vector<std::string> loadedTextures() const;

    void update(float) override;

private:
    enum Step { kLevel, kMap, kTexture, kMusic };
    struct Item {
        Step step;
        std::string file;  // a texture's or the music's
    };
    void schedule();
    // One frame's work on the first item; true once it is done.
    bool work(const Item& item);
    // A texture queued to come next, unless it is queued or loaded already.
    void queueTexture(const std::string& name);
    bool hasTexture(const std::string& name) const;
    void dropMusic();

    int m_Chapter = 0;
    int m_Stage = 0;
    bool m_Committed = false;
    std::deque<Item> m_Steps;
    std::unique_ptr<GameLevel> m_Level;
    std::string m_MapFile;
    bool m_WithMusic = false;
    bool m_MusicAhead = false;
    cc::CCRefPtr<cc::CCTMXMapInfo> m_Map;
    std::unique_ptr<cc::CCTextureLoad> m_Load;  // the texture of the first item, part loaded
    struct Held {
        std::string name;
        cc::CCRefPtr<cc::CCTexture2D> texture;
        bool made;  // filed in the cache by this preload's load
    };
    std::vector<Held> m_Textures;
};
