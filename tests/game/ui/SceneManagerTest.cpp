/*
 * Tests the scene manager's shared main scene, its menu layer, pausing, and music and button-sound
 * playback, each over a fresh game world. The plain fixture checks three things: startMenu runs
 * the main scene only once, the scene keeps a single menu layer, and each new menu replaces the
 * layer's current one. The sound fixture writes short WAV fixtures under the game's sound names
 * and sends music to a loopback output, so renderMusic moves playback on by hand. It installs the
 * UI services before each test and restores the default device afterwards.
 */
#include "UITestSupport.h"
#include "host/audio/MusicOutput.h"
#include "host/audio/MusicPlayer.h"
#include "platform/CDAudioManager.h"
#include "platform/CDBufferManager.h"
#include "platform/SimpleAudioEngine.h"
#include "UI/GameMenu.h"
#include "UI/MenuScene.h"
#include "UI/UIServices.h"
#include "WavFixtures.h"

using namespace cc;
using namespace uitest;
using PlatformAudio = ccaudio::platform::SimpleAudioEngine;

namespace {

// Counts how often it enters the stage.
class EnterCounter : public CCNode {
public:
    // Uses the usual create pattern of init and then autorelease, so the node lives past the pool
    // only if a parent retains it.
    static EnterCounter* create()
    {
        EnterCounter* node = new EnterCounter();
        node->init();
        node->autorelease();
        return node;
    }
    void onEnter() override
    {
        CCNode::onEnter();
        // Counted after the base onEnter; a second entry of the scene would raise the count to 2.
        ++enters;
    }
    int enters = 0;
};

class SceneManagerTest : public UITest {
protected:
    SceneManager* manager() { return SceneManager::sharedManager(); }
};

TEST_F(SceneManagerTest, StartMenuShowsOneMenuInTheOneScene)
{
    CCScene* main = manager()->getMainScene();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(manager()->getMainScene(), main);
    ASSERT_EQ(director->getRunningScene(), nullptr);
    // TearDown ends the director only when this flag is set, and startMenu runs the scene itself,
    // so the flag is set here by hand.
    m_SceneRunning = true;  // startMenu runs it

    // The weak reference shows whether the first menu is freed once it is replaced.
    CCWeakRef<GameMenu> first(GameMenu::create());
    manager()->startMenu(first.get());
    director->drawScene();
    EXPECT_EQ(director->getRunningScene(), main);
    MenuScene* layer = manager()->getMenuScene();
    EXPECT_EQ(layer->getParent(), main);
    EXPECT_EQ(layer->getCurrentMenu(), first.get());
    EXPECT_EQ(first.get()->getParent(), layer);

    // The second menu takes the first one's place; the scene is neither run again
    // nor given the layer twice.
    EnterCounter* probe = EnterCounter::create();
    main->addChild(probe);
    GameMenu* second = GameMenu::create();
    manager()->startMenu(second);
    director->drawScene();
    // Popping the pool drops the autorelease references, so a replaced menu held by nothing else
    // is freed and the weak reference reads null.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(layer->getCurrentMenu(), second);
    // Two children, the menu layer and the probe, show that the layer was not added a second time.
    EXPECT_EQ(main->getChildrenCount(), 2u);
    // The probe entered once, when it was added to the running scene; running the scene again
    // would have entered it a second time.
    EXPECT_EQ(probe->enters, 1);
    EXPECT_EQ(director->getRunningScene(), main);
}

// A layer held elsewhere comes back into the main scene; a menu that left the layer
// by itself is not removed twice.
TEST_F(SceneManagerTest, MenuLayerReturnsToTheMainScene)
{
    runMainScene();
    MenuScene* layer = manager()->getMenuScene();
    CCRefPtr<CCNode> elsewhere(CCNode::create());
    // Reparents the layer away from the main scene, so startMenu has to move it back and leave the
    // other node empty.
    elsewhere->addChild(layer);
    CCWeakRef<GameMenu> left(GameMenu::create());
    manager()->startMenu(left.get());
    EXPECT_EQ(layer->getParent(), manager()->getMainScene());
    EXPECT_EQ(elsewhere->getChildrenCount(), 0u);

    // The menu leaves the layer by itself, so the layer's current menu must clear and the next
    // startMenu must not remove it again.
    left.get()->removeFromParent();
    CCPoolManager::sharedPoolManager()->pop();
    ASSERT_EQ(left.get(), nullptr);
    EXPECT_EQ(layer->getCurrentMenu(), nullptr);
    GameMenu* next = GameMenu::create();
    manager()->startMenu(next);
    EXPECT_EQ(layer->getCurrentMenu(), next);
}

TEST_F(SceneManagerTest, PauseAndResumeTheDirector)
{
    manager()->pauseGame();
    EXPECT_TRUE(director->isPaused());
    manager()->resumeGame();
    EXPECT_FALSE(director->isPaused());
}

class SceneManagerSoundTest : public SceneManagerTest {
protected:
    void SetUp() override
    {
        SceneManagerTest::SetUp();
        // The loopback output at 44100 Hz needs no device, and renderMusic pulls its frames.
        ASSERT_TRUE(host::MusicOutput::useLoopback(44100));
        fixtures::WavHeader header;
        const std::string tenthOfASecond(1600, '\x10');  // 800 frames at 8 kHz
        // Every name receives the same WAV bytes, the .mp3 names included.
        for (const char* name : {"QUV_Sound_Main.mp3", "QUV_Sound_Login.mp3", "QUV_Sound_Button.wav"})
            write(name, fixtures::wavBytes(header, tenthOfASecond));
        UIServices::install();
    }
    void TearDown() override
    {
        // The engine is ended while the loopback output is still current, and only then is the
        // default device restored.
        PlatformAudio::end();
        host::MusicOutput::useDefaultDevice();
        SceneManagerTest::TearDown();
    }

    // Reads the live config, so writing these fields changes the switches directly and skips the
    // setters' side effects.
    static SystemConfig& settings() { return GameDataManager::sharedManager()->m_GameConfig->m_SystemConfig; }
    static PlatformAudio* audio() { return PlatformAudio::sharedEngine(); }
    std::string playingFile() const
    {
        // The source path of the current background track, used to tell which file an id played.
        return ccaudio::platform::CDAudioManager::sharedManager()->backgroundMusic()->audioSourceFilePath();
    }
};

// The track id is kept while music is off, so switching it on plays that track, looping.
TEST_F(SceneManagerSoundTest, MusicSwitchedOnLaterPlaysTheLastTrack)
{
    // A direct write, so switching music off starts or stops nothing; playBackgroundMusic then
    // only records the id.
    settings().m_BackgroundMusicEnable = false;
    manager()->playBackgroundMusic(10, true);
    EXPECT_EQ(settings().m_BackgroundMusicID, 10);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    // Unlike the direct write, the setter starts the recorded track.
    GameDataManager::sharedManager()->setBackgroundMusicEnable(true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(playingFile(), m_Folders->resources() + "QUV_Sound_Main.mp3");
    // renderMusic pulls 441 frames per step, so 22050 frames take 50 steps.
    renderMusic(44100 / 2);  // five times the track's length
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    // Not looping, so the 0.1 s track has ended well before half a second has played.
    manager()->playBackgroundMusic(9, false);
    EXPECT_EQ(playingFile(), m_Folders->resources() + "QUV_Sound_Login.mp3");
    renderMusic(44100 / 2);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    // An id without a track stops the music and plays nothing.
    manager()->playBackgroundMusic(9, true);
    manager()->playBackgroundMusic(16, true);
    EXPECT_EQ(settings().m_BackgroundMusicID, 16);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    // Restarts a looping track so that switching music off has something to stop.
    manager()->playBackgroundMusic(10, true);
    GameDataManager::sharedManager()->setBackgroundMusicEnable(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(SceneManagerSoundTest, ButtonSoundHonoursTheEffectsSwitch)
{
    const std::string button = m_Folders->resources() + "QUV_Sound_Button.wav";
    ASSERT_NE(audio(), nullptr);  // made before its buffers are asked about
    // The check is whether a buffer exists for the file afterwards: none while effects are off,
    // one once they are on.
    settings().m_GameSoundEffectEnable = false;
    manager()->playButtonSoundEffect();
    EXPECT_EQ(PlatformAudio::bufferManager()->bufferForFile(button, false), ccaudio::platform::CDBufferManager::kCDNoBuffer);
    settings().m_GameSoundEffectEnable = true;
    manager()->playButtonSoundEffect();
    EXPECT_NE(PlatformAudio::bufferManager()->bufferForFile(button, false), ccaudio::platform::CDBufferManager::kCDNoBuffer);
}

} // namespace
