#pragma once

// The background music of the one scene, as the game data switches it. The scene
// manager implements it.
class IBackgroundMusicPlayer {
public:
    virtual ~IBackgroundMusicPlayer() {}

    // Stops the current music, remembers the id and plays it when music is on.
    virtual void playBackgroundMusic(int id, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
};
