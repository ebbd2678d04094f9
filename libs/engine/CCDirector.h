#pragma once

#include <cstdint>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/TypeInfo.h"
#include "math/kmMat4.h"
#include "platform/CCTime.h"
#include "platform/EGLViewObserver.h"

namespace cc {

class CCAccelerometer;
class CCActionManager;
class CCArray;
class CCEGLView;
class CCEGLViewProtocol;
class CCKeypadDispatcher;
class CCLabelAtlas;
class CCNode;
class CCScene;
class CCScheduler;
class CCTouchDispatcher;

// Program-wide count of GL draw calls; every drawing node adds its calls.
extern unsigned int g_uNumberOfDraws;

enum ccDirectorProjection {
    kCCDirectorProjection2D = 0,
    kCCDirectorProjection3D = 1,
    kCCDirectorProjectionCustom = 2,
    kCCDirectorProjectionDefault = kCCDirectorProjection3D
};

// Loads the projection and model-view matrices of the custom projection.
class CCDirectorDelegate {
public:
    virtual ~CCDirectorDelegate() {}
    virtual void updateProjection() = 0;
};

// The process-wide owner of the frame: the running scene, the scheduler, the action
// manager, the dispatchers, the projection and the pause state. Once per frame its main
// loop measures the time step, ticks the scheduler, draws the running scene and drains
// the frame's autorelease pool.
class CCDirector : public CCObject, public TypeInfo, public EGLViewObserver {
public:
    // Made (as a CCDisplayLinkDirector) and initialised on the first call.
    static CCDirector* sharedDirector();

    CCDirector();
    ~CCDirector() override;

    virtual bool init();
    uint32_t getClassTypeInfo() override;

    CCScene* getRunningScene() { return m_pRunningScene.get(); }

    double getAnimationInterval() const { return m_dAnimationInterval; }
    virtual void setAnimationInterval(double interval) = 0;

    bool isDisplayStats() const { return m_bDisplayStats; }
    void setDisplayStats(bool displayStats) { m_bDisplayStats = displayStats; }
    float getSecondsPerFrame() const { return m_fSecondsPerFrame; }

    CCEGLView* getOpenGLView() { return m_pobOpenGLView; }
    // Takes the view's design size as the window size and sets the GL defaults. The view
    // is not owned: it is the program's one shared view.
    void setOpenGLView(CCEGLView* openGLView);

    bool isPaused() const { return m_bPaused; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }

    ccDirectorProjection getProjection() const { return m_eProjection; }
    void setProjection(ccDirectorProjection projection);
    void setViewport();

    CCDirectorDelegate* getDelegate() const { return m_pProjectionDelegate; }
    void setDelegate(CCDirectorDelegate* delegate) { m_pProjectionDelegate = delegate; }

    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }

    // The design resolution size, in points.
    CCSize getWinSize() const { return m_obWinSizeInPoints; }
    CCSize getWinSizeInPixels() const;
    float getContentScaleFactor() const { return m_fContentScaleFactor; }
    // Tests only: the factor stays 1.0 in the program, but some cases need 2.
    void setContentScaleFactorForTesting(float scaleFactor) { m_fContentScaleFactor = scaleFactor; }

    // From UI coordinates (origin top-left) to GL coordinates (origin bottom-left); the
    // touches convert through it (EGLViewObserver).
    CCPoint convertToGL(const CCPoint& uiPoint) override;
    // The current projection times the current model-view matrix.
    void GLToClipTransform(kmMat4* transformOut);

    // The first scene: it becomes the running scene at the start of the next frame.
    void runWithScene(CCScene* scene);

    // Draws at 4 frames per second without ticking, until resume().
    void pause();
    void resume();

    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;

    // One frame. The main loop drains the autorelease pool after it; a direct call
    // (after a surface resize) does not.
    void drawScene();
    virtual void mainLoop() = 0;

    // Asks the next main-loop turn to tear the director down instead of drawing.
    void end() { m_bPurgeDirectorInNextLoop = true; }

    void setGLDefaultValues();
    void setDefaultValues();

    virtual CCScheduler* getScheduler() { return m_pScheduler.get(); }
    virtual void setScheduler(CCScheduler* scheduler);
    virtual CCActionManager* getActionManager() { return m_pActionManager.get(); }
    virtual void setActionManager(CCActionManager* actionManager);
    // The receiver of the GL view's touches.
    virtual CCTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher.get(); }
    virtual void setTouchDispatcher(CCTouchDispatcher* touchDispatcher);
    virtual CCKeypadDispatcher* getKeypadDispatcher() { return m_pKeypadDispatcher.get(); }
    virtual void setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher);
    virtual CCAccelerometer* getAccelerometer() { return m_pAccelerometer; }
    virtual void setAccelerometer(CCAccelerometer* accelerometer);
    virtual float getDeltaTime() const { return m_fDeltaTime; }

    // EGLViewObserver: the view's design size becomes the window size; a laid-out
    // surface gets a frame at once; each firing of the frame driver runs the main loop.
    void viewDidChangeDesignResolution(const CCSize& size) override;
    void viewNeedsDisplay() override { drawScene(); }
    void frameDriverDidFire() override { mainLoop(); }

protected:
    // Ends the running scene, empties every engine cache, ends the GL view and
    // releases the director itself.
    void purgeDirector();
    // Builds (again) the three statistics labels over the digits image, sized to the
    // view's design resolution.
    void createStatsLabel();
    // Counts the frame; with statistics on, refreshes the texts twice a second and draws
    // the labels. Resets the draw counter.
    void showStats();
    void setNextScene();
    void calculateDeltaTime();
    void calculateMPF();

    CCRefPtr<CCScheduler> m_pScheduler;
    CCRefPtr<CCActionManager> m_pActionManager;
    CCRefPtr<CCTouchDispatcher> m_pTouchDispatcher;
    CCRefPtr<CCKeypadDispatcher> m_pKeypadDispatcher;
    // Owned, not reference counted.
    CCAccelerometer* m_pAccelerometer;

    float m_fDeltaTime;
    // Set by end(): the next main-loop call tears the director down.
    bool m_bPurgeDirectorInNextLoop;
    CCEGLView* m_pobOpenGLView;
    double m_dAnimationInterval;
    double m_dOldAnimationInterval;

    bool m_bDisplayStats;
    float m_fAccumDt;
    float m_fFrameRate;
    // The statistics labels: frames per second, seconds per frame, draw calls.
    CCRefPtr<CCLabelAtlas> m_pFPSLabel;
    CCRefPtr<CCLabelAtlas> m_pSPFLabel;
    CCRefPtr<CCLabelAtlas> m_pDrawsLabel;

    bool m_bPaused;
    unsigned int m_uTotalFrames;
    unsigned int m_uFrames;
    float m_fSecondsPerFrame;

    CCRefPtr<CCScene> m_pRunningScene;
    // Held by the scene stack, not here.
    CCScene* m_pNextScene;
    bool m_bSendCleanupToScene;
    CCRefPtr<CCArray> m_pobScenesStack;

    cc_timeval m_sLastUpdate;
    ccDirectorProjection m_eProjection;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor;
    char m_szFPS[10];
    CCDirectorDelegate* m_pProjectionDelegate;

private:
    friend class CCDirectorTestPeer;

    CCDirector(const CCDirector&) = delete;
    CCDirector& operator=(const CCDirector&) = delete;
};

// The director that is actually made: its frames come from the display's frame driver.
class CCDisplayLinkDirector : public CCDirector {
public:
    CCDisplayLinkDirector() : m_bInvalid(false) {}

    void mainLoop() override;
    void setAnimationInterval(double interval) override;
    void startAnimation() override;
    // The frame driver keeps firing; the main loop then draws nothing.
    void stopAnimation() override;

    bool isAnimationStopped() const { return m_bInvalid; }

protected:
    bool m_bInvalid;
};

} // namespace cc
