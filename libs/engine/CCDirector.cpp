/*
 * Runs the engine's frames. The shared director is made once as a display-link director; it reads
 * the configured frame rate, projection and texture format, and takes the GL view's design size as
 * the window size for the viewport and matrices. Each firing of the frame driver enters mainLoop.
 * After end(), that call tears everything down. Otherwise it calls drawScene, which measures the
 * time step, ticks the scheduler, swaps in a pending scene, visits the running scene and
 * statistics labels, swaps buffers, and then drains the autorelease pool. Pausing switches to a
 * slow interval and stops ticking, but frames are still drawn. init pushes a pool and registers as
 * view observer; the destructor undoes both.
 */
#include "CCDirector.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

#include "CCConfiguration.h"

#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelBMFont.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "math/kmGL.h"
#include "math/kmVec3.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCImage.h"
#include "platform/CCImage_fps.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCNotificationCenter.h"
#include "support/user_default/CCUserDefault.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace cc {

// showStats reads this into the draws label and sets it back to zero, so the label shows one
// frame's draw calls. showStats runs only while statistics are shown.
unsigned int g_uNumberOfDraws = 0;

namespace {

// Null until sharedDirector() first runs, and null again once the destructor clears it.
CCDirector* s_sharedDirector = NULL;

// Used when the configuration has no engine.fps entry, giving an interval of 1/60 s.
constexpr double kDefaultFPS = 60;

// The paused frame rate: 4 frames per second.
constexpr double kPausedAnimationInterval = 1.0 / 4;

// The statistics texts change at most this often, in seconds.
constexpr float kStatsRefreshInterval = 0.5f;

// The texture-cache key of the statistics digits.
const char* const kFPSImagesKey = "cc_fps_images";

} // namespace

// init() runs right after construction, so the returned director already has its scheduler,
// dispatchers and pushed pool.
CCDirector* CCDirector::sharedDirector()
{
    if (!s_sharedDirector) {
        s_sharedDirector = new CCDisplayLinkDirector();
        s_sharedDirector->init();
    }
    return s_sharedDirector;
}

// Holds only plain defaults: the reference-counted members start empty and are made in init(),
// which must run before any frame. setDefaultValues replaces the 1/60 intervals with the
// configured rate.
CCDirector::CCDirector()
    : m_pAccelerometer(NULL),
      m_fDeltaTime(0.0f),
      m_bPurgeDirectorInNextLoop(false),
      m_pobOpenGLView(NULL),
      m_dAnimationInterval(1.0 / 60),
      m_dOldAnimationInterval(1.0 / 60),
      m_bDisplayStats(false),
      m_fAccumDt(0.0f),
      m_fFrameRate(0.0f),
      m_bPaused(false),
      m_uTotalFrames(0),
      m_uFrames(0),
      m_fSecondsPerFrame(0.0f),
      m_pNextScene(NULL),
      m_bSendCleanupToScene(false),
      m_sLastUpdate{0, 0},
      m_eProjection(kCCDirectorProjectionDefault),
      m_fContentScaleFactor(1.0f),
      m_szFPS{},
      m_pProjectionDelegate(NULL)
{
}

CCDirector::~CCDirector()
{
    // Nothing in the program destroys the director; when a teardown does, it leaves no
    // pool or singleton pointing at it.
    m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
    // Clearing the smart pointers drops the director's references to the scene, stack, scheduler,
    // action manager and dispatchers.
    m_pRunningScene = nullptr;
    m_pobScenesStack = nullptr;
    m_pScheduler = nullptr;
    m_pActionManager = nullptr;
    m_pTouchDispatcher = nullptr;
    m_pKeypadDispatcher = nullptr;
    delete m_pAccelerometer;
    m_pAccelerometer = NULL;
    // Balances the push in init() before the pool manager itself is purged.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::purgePoolManager();
    // The observer and singleton are cleared only if they still point at this director, so a newer
    // registration is left alone.
    if (EGLViewObserver::shared() == this)
        EGLViewObserver::setShared(NULL);
    if (s_sharedDirector == this)
        s_sharedDirector = NULL;
}

// setDefaultValues runs first. The resets below leave untouched the interval, projection and
// statistics flag that it sets from the configuration.
bool CCDirector::init()
{
    setDefaultValues();

    m_pRunningScene = nullptr;
    m_pNextScene = NULL;
    // The stack keeps the scenes given to runWithScene; the capacity of 10 is only the starting
    // size.
    m_pobScenesStack = CCRefPtr<CCArray>::adopt(new CCArray(10));
    m_pProjectionDelegate = NULL;

    m_fAccumDt = 0.0f;
    m_fFrameRate = 0.0f;
    m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
    m_uTotalFrames = m_uFrames = 0;
    m_fSecondsPerFrame = 0.0f;
    for (char& c : m_szFPS)
        c = '\0';
    m_sLastUpdate = cc_timeval{0, 0};

    m_bPaused = false;
    m_obWinSizeInPoints = CCSizeZero;
    m_pobOpenGLView = NULL;
    m_fContentScaleFactor = 1.0f;

    m_pScheduler = CCRefPtr<CCScheduler>::adopt(new CCScheduler());
    m_pActionManager = CCRefPtr<CCActionManager>::adopt(new CCActionManager());
    // The action manager ticks as a per-frame update at the system priority, so actions advance on
    // each unpaused scheduler tick.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager.get(), kCCPrioritySystem, false);
    m_pTouchDispatcher = CCRefPtr<CCTouchDispatcher>::adopt(new CCTouchDispatcher());
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = CCRefPtr<CCKeypadDispatcher>::adopt(new CCKeypadDispatcher());
    // Deleting first means a repeated init leaves no earlier accelerometer behind; delete on null
    // does nothing.
    delete m_pAccelerometer;
    m_pAccelerometer = new CCAccelerometer();

    // The main loop pops this pool after every drawn frame, and the destructor pops it once more.
    CCPoolManager::sharedPoolManager()->push();
    // The platform reports the view's size, surface layouts and frames here.
    EGLViewObserver::setShared(this);
    return true;
}

uint32_t CCDirector::getClassTypeInfo()
{
    // Computed on the first call and reused afterwards.
    static const uint32_t id = TypeInfo::hashOfType<CCDirector>();
    return id;
}

// A projection or pixel-format name that matches none of the cases leaves the current setting
// unchanged. A null string from the configuration is treated as empty, which also matches none.
void CCDirector::setDefaultValues()
{
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();

    const double fps = conf->getNumber("engine.fps", kDefaultFPS);
    // For example, an engine.fps of 30 gives an interval of 1/30 ≈ 0.0333 s. The saved interval
    // for resume() starts equal to it.
    m_dOldAnimationInterval = m_dAnimationInterval = 1.0 / fps;

    m_bDisplayStats = conf->getBool("engine.display_fps", false);

    const char* projectionName = conf->getCString("engine.gl.projection", "3d");
    const std::string projection = projectionName ? projectionName : "";
    if (projection == "3d")
        m_eProjection = kCCDirectorProjection3D;
    else if (projection == "2d")
        m_eProjection = kCCDirectorProjection2D;
    else if (projection == "custom")
        m_eProjection = kCCDirectorProjectionCustom;

    const char* pixelFormatName = conf->getCString("engine.texture.pixel_format_for_png", "rgba8888");
    const std::string pixelFormat = pixelFormatName ? pixelFormatName : "";
    if (pixelFormat == "rgba8888")
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
    else if (pixelFormat == "rgba4444")
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    else if (pixelFormat == "rgba5551")
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGB5A1);

    CCTexture2D::PVRImagesHavePremultipliedAlpha(
        conf->getBool("engine.texture.pvrv2_has_alpha_premultiplied", false));
}

// Sets premultiplied-alpha blending, no depth test, the current projection (which also sets the
// viewport) and an opaque black clear colour. This needs a current GL context, so it runs from
// setOpenGLView and after a design-resolution change.
void CCDirector::setGLDefaultValues()
{
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    setProjection(m_eProjection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setOpenGLView(CCEGLView* openGLView)
{
    // Passing the same view again returns at once, so the GPU query, labels and GL defaults are
    // set up only when the view changes.
    if (m_pobOpenGLView == openGLView)
        return;

    // The view is the program's one shared view and lives to the end, so a replaced
    // view is forgotten, not deleted.
    m_pobOpenGLView = openGLView;
    // A null view is stored and nothing else is done.
    if (!m_pobOpenGLView)
        return;

    // The view's GL context is current: the GPU facts can be read.
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    conf->gatherGPUInfo();
    conf->dumpInfo();

    // This must come before setGLDefaultValues, whose projection reads the window size.
    m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();
    createStatsLabel();
    setGLDefaultValues();

    // Touches reach the dispatcher only once the view hands them over and dispatching is switched
    // on.
    m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher.get());
    m_pTouchDispatcher->setDispatchEvents(true);
}

// Repeats setOpenGLView's size-dependent steps without the GPU query or touch hookup: new window
// size, rebuilt labels, and projection and viewport redone for the new size.
void CCDirector::viewDidChangeDesignResolution(const CCSize& size)
{
    m_obWinSizeInPoints = size;
    createStatsLabel();
    setGLDefaultValues();
}

void CCDirector::setViewport()
{
    // Covers the whole window in points. With no view, the viewport is left as it was.
    if (m_pobOpenGLView)
        m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width, m_obWinSizeInPoints.height);
}

void CCDirector::setProjection(ccDirectorProjection projection)
{
    const CCSize size = m_obWinSizeInPoints;

    setViewport();

    switch (projection) {
    case kCCDirectorProjection2D: {
        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 orthoMatrix;
        // Maps x 0..width and y 0..height onto the screen with depth from -1024 to 1024, so one
        // unit is one point.
        kmMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1024, 1024);
        kmGLMultMatrix(&orthoMatrix);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        break;
    }
    case kCCDirectorProjection3D: {
        // The eye distance at which a 60-degree vertical field of view spans the window height.
        // For height 320, zeye ≈ 276.7, and 2·tan(30°)·276.7 ≈ 319.5.
        const float zeye = size.height / 1.1566f;
        kmMat4 matrixPerspective;
        kmMat4 matrixLookup;
        kmMat4Identity(&matrixPerspective);
        kmMat4Identity(&matrixLookup);

        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        // The far plane sits at twice the eye distance, so the z = 0 plane lies midway between the
        // eye and the far plane.
        kmMat4PerspectiveProjection(&matrixPerspective, 60, size.width / size.height, 0.1f, zeye * 2);
        kmGLMultMatrix(&matrixPerspective);

        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        kmVec3 eye;
        kmVec3 center;
        kmVec3 up;
        kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
        kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
        kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
        kmMat4LookAt(&matrixLookup, &eye, &center, &up);
        kmGLMultMatrix(&matrixLookup);
        break;
    }
    // Without a delegate the matrices stay as they were, but the mode is still recorded below.
    case kCCDirectorProjectionCustom:
        if (m_pProjectionDelegate)
            m_pProjectionDelegate->updateProjection();
        break;
    }

    m_eProjection = projection;
    // Flags the projection matrix as changed for the GL state code.
    ccSetProjectionMatrixDirty();
}

CCSize CCDirector::getWinSizeInPixels() const
{
    // Example: with a factor of 2, a 480x320 window in points is 960x640 in pixels.
    return CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor, m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

void CCDirector::GLToClipTransform(kmMat4* transformOut)
{
    kmMat4 projection;
    kmGLGetMatrix(KM_GL_PROJECTION, &projection);
    kmMat4 modelview;
    kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
    // Projection on the left, so the product first applies the model-view and then the projection.
    kmMat4Multiply(transformOut, &projection, &modelview);
}

// Unprojects through the inverse clip transform. The UI point becomes normalised device x and y in
// -1..1, with y flipped.
CCPoint CCDirector::convertToGL(const CCPoint& uiPoint)
{
    kmMat4 transform;
    GLToClipTransform(&transform);

    kmMat4 transformInv;
    kmMat4Identity(&transformInv);
    kmMat4Inverse(&transformInv, &transform);

    // The clip depth of the point (0, 0, 0), so the result lies on the z = 0 plane.
    const float zClip = transform.mat[14] / transform.mat[15];

    // Uses the view's design size, or the window size when no view is set.
    const CCSize glSize = m_pobOpenGLView ? m_pobOpenGLView->getDesignResolutionSize() : m_obWinSizeInPoints;
    kmVec3 clipCoord;
    // With a 480x320 size, UI point (0, 0) gives clip (-1, 1), the top-left corner, and (480, 320)
    // gives (1, -1).
    kmVec3Fill(&clipCoord, 2.0f * uiPoint.x / glSize.width - 1.0f, 1.0f - 2.0f * uiPoint.y / glSize.height, zClip);

    kmVec3 glCoord;
    kmVec3TransformCoord(&glCoord, &clipCoord, &transformInv);
    return CCPoint(glCoord.x, glCoord.y);
}

void CCDirector::runWithScene(CCScene* scene)
{
    // False means the outgoing scene, if any, gets no cleanup() call when this scene replaces it.
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(scene);
    // The swap happens in drawScene's setNextScene, not here.
    m_pNextScene = scene;
    // Starts the clock, so the first frame's delta is measured from this call.
    startAnimation();
}

void CCDirector::pause()
{
    // A second pause would overwrite the saved interval with the paused one; returning early keeps
    // the rate that resume() restores.
    if (m_bPaused)
        return;
    m_dOldAnimationInterval = m_dAnimationInterval;
    setAnimationInterval(kPausedAnimationInterval);
    m_bPaused = true;
}

void CCDirector::resume()
{
    if (!m_bPaused)
        return;
    setAnimationInterval(m_dOldAnimationInterval);
    // The clock restarts now, so the next delta covers only the time since resume and not the
    // paused stretch.
    CCTime::gettimeofdayEngine(&m_sLastUpdate, NULL);
    m_bPaused = false;
    // Zeroed for anyone reading the delta before the next frame measures it.
    m_fDeltaTime = 0.0f;
}

void CCDirector::calculateDeltaTime()
{
    cc_timeval now;
    CCTime::gettimeofdayEngine(&now, NULL);
    // Example: last update at 10 s 900000 µs and now at 11 s 16000 µs give 1 + (-884000 / 1e6) =
    // 0.116 s.
    m_fDeltaTime = static_cast<float>(now.tv_sec - m_sLastUpdate.tv_sec) +
                   static_cast<float>(now.tv_usec - m_sLastUpdate.tv_usec) / 1000000.0f;
    // A clock that moved backwards gives a zero step rather than a negative one.
    if (m_fDeltaTime < 0.0f)
        m_fDeltaTime = 0.0f;
    m_sLastUpdate = now;
}

void CCDirector::calculateMPF()
{
    cc_timeval now;
    CCTime::gettimeofdayEngine(&now, NULL);
    // Measured from m_sLastUpdate, which calculateDeltaTime set at the start of the frame, so this
    // is the time spent on the frame's tick, draw and swap.
    m_fSecondsPerFrame = static_cast<float>(now.tv_sec - m_sLastUpdate.tv_sec) +
                         static_cast<float>(now.tv_usec - m_sLastUpdate.tv_usec) / 1000000.0f;
}

void CCDirector::drawScene()
{
    calculateDeltaTime();

    // While paused nothing ticks, so no timers, updates or actions run, but the scene is still
    // drawn.
    if (!m_bPaused)
        m_pScheduler->update(m_fDeltaTime);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The swap comes after the tick and before the visit, so a scene given to runWithScene is
    // entered and drawn in the same frame.
    if (m_pNextScene)
        setNextScene();

    // The push and pop keep the model-view matrix unchanged across the scene and label visits.
    kmGLPushMatrix();
    if (m_pRunningScene)
        m_pRunningScene->visit();
    // The labels are visited after the scene, so they draw on top of it.
    if (m_bDisplayStats)
        showStats();
    kmGLPopMatrix();

    m_uTotalFrames++;

    if (m_pobOpenGLView)
        m_pobOpenGLView->swapBuffers();

    // Runs after the swap, so the measured time includes presentation.
    if (m_bDisplayStats)
        calculateMPF();
}

void CCDirector::setNextScene()
{
    // Exit callbacks run on the old scene while the director still points at it; enter callbacks
    // run on the new one only after the switch.
    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        if (m_bSendCleanupToScene)
            m_pRunningScene->cleanup();
    }

    m_pRunningScene.reset(m_pNextScene);
    m_pNextScene = NULL;

    if (m_pRunningScene) {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

void CCDirector::setScheduler(CCScheduler* scheduler)
{
    if (m_pScheduler.get() != scheduler)
        m_pScheduler.reset(scheduler);
}

void CCDirector::setActionManager(CCActionManager* actionManager)
{
    if (m_pActionManager.get() != actionManager)
        m_pActionManager.reset(actionManager);
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* touchDispatcher)
{
    if (m_pTouchDispatcher.get() != touchDispatcher)
        m_pTouchDispatcher.reset(touchDispatcher);
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* keypadDispatcher)
{
    // Sets the pointer even when it is the current one.
    m_pKeypadDispatcher.reset(keypadDispatcher);
}

void CCDirector::setAccelerometer(CCAccelerometer* accelerometer)
{
    // The director owns the accelerometer, so the old one is deleted. Passing the current one
    // keeps it.
    if (m_pAccelerometer != accelerometer) {
        delete m_pAccelerometer;
        m_pAccelerometer = accelerometer;
    }
}

void CCDirector::purgeDirector()
{
    // Removes all timers and updates, including the action manager's, before the scene exits.
    m_pScheduler->unscheduleAll();
    m_pTouchDispatcher->removeAllDelegates();

    if (m_pRunningScene) {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        // Here cleanup() is sent whatever m_bSendCleanupToScene says, unlike a normal scene
        // switch.
        m_pRunningScene->cleanup();
        m_pRunningScene = nullptr;
    }
    m_pNextScene = NULL;
    m_pobScenesStack->removeAllObjects();

    // Marks the display-link director invalid, so any later main-loop turn draws nothing.
    stopAnimation();
    m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;

    // Every engine cache lets go of what it holds.
    CCLabelBMFont::purgeCachedData();
    ccDrawFree();
    CCAnimationCache::purgeSharedAnimationCache();
    CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    CCTextureCache::purgeSharedTextureCache();
    CCShaderCache::purgeSharedShaderCache();
    CCFileUtils::purgeFileUtils();
    CCConfiguration::purgeConfiguration();
    CCUserDefault::purgeSharedUserDefault();
    CCNotificationCenter::purgeNotificationCenter();
    // Runs after the shader and texture caches are purged.
    ccGLInvalidateStateCache();

    if (m_pobOpenGLView) {
        // Ends the view. The pointer is only cleared, because the director does not own the view.
        m_pobOpenGLView->end();
        m_pobOpenGLView = NULL;
    }

    // The singleton's own reference: the destructor runs here.
    release();
}

void CCDirector::createStatsLabel()
{
    // Earlier labels and the cached digits texture are dropped first, so rebuilding after a
    // resolution change loads them anew.
    if (m_pFPSLabel && m_pSPFLabel) {
        m_pFPSLabel = m_pSPFLabel = m_pDrawsLabel = nullptr;
        CCTextureCache::sharedTextureCache()->removeTextureForKey(kFPSImagesKey);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    if (!m_pobOpenGLView)
        return;

    const CCTexture2DPixelFormat currentFormat = CCTexture2D::defaultAlphaPixelFormat();
    // The digits texture loads as RGBA4444; the previous default is restored at the end on every
    // path.
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
    CCTexture2D* texture = NULL;
    // A failed decode leaves texture null, and no labels are made.
    if (image->initWithImageData(const_cast<unsigned char*>(cc_fps_images_png), int(cc_fps_images_len()),
                                 CCImage::kFmtUnKnown))
        texture = CCTextureCache::sharedTextureCache()->addUIImage(image.get(), kFPSImagesKey);
    image = nullptr;

    if (texture) {
        // Scales the labels to the design height: a height of 640 gives a factor of 2.
        const float factor = m_pobOpenGLView->getDesignResolutionSize().height / 320.0f;
        auto makeLabel = [texture, factor](const char* text) {
            CCRefPtr<CCLabelAtlas> label = CCRefPtr<CCLabelAtlas>::adopt(new CCLabelAtlas());
            label->setIgnoreContentScaleFactor(true);
            // Glyph cells are 12x32, and '.' is the first character in the atlas. A failed init
            // returns an empty pointer, and that label is then skipped below.
            if (!label->initWithString(text, texture, 12, 32, '.'))
                return CCRefPtr<CCLabelAtlas>();
            label->setScale(factor);
            return label;
        };
        m_pFPSLabel = makeLabel("00.0");
        m_pSPFLabel = makeLabel("0.000");
        m_pDrawsLabel = makeLabel("000");

        const CCPoint origin = m_pobOpenGLView->getVisibleOrigin();
        // The labels stack up from the visible origin: FPS at the bottom, SPF at 17·factor and
        // draws at 34·factor, so at factor 1 the rows are 17 points apart.
        if (m_pDrawsLabel)
            m_pDrawsLabel->setPosition(origin + CCPoint(0, 34 * factor));
        if (m_pSPFLabel)
            m_pSPFLabel->setPosition(origin + CCPoint(0, 17 * factor));
        if (m_pFPSLabel)
            m_pFPSLabel->setPosition(origin);
    }
    CCTexture2D::setDefaultAlphaPixelFormat(currentFormat);
}

void CCDirector::showStats()
{
    m_uFrames++;
    // Frames and seconds add up between refreshes and are cleared at each refresh.
    m_fAccumDt += m_fDeltaTime;

    if (m_bDisplayStats && m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel) {
        if (m_fAccumDt > kStatsRefreshInterval) {
            // The buffer holds 9 characters: longer texts are cut.
            int written = std::snprintf(m_szFPS, sizeof m_szFPS, "%.3f", m_fSecondsPerFrame);
            m_pSPFLabel->setString(written < 0 ? "" : m_szFPS);

            // Example: 31 frames over 0.51 s give 31 / 0.51 ≈ 60.8 frames per second.
            m_fFrameRate = m_uFrames / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0;

            written = std::snprintf(m_szFPS, sizeof m_szFPS, "%.1f", m_fFrameRate);
            m_pFPSLabel->setString(written < 0 ? "" : m_szFPS);
            // %4lu pads to four columns, so 42 draws show as "  42".
            written = std::snprintf(m_szFPS, sizeof m_szFPS, "%4lu", static_cast<unsigned long>(g_uNumberOfDraws));
            m_pDrawsLabel->setString(written < 0 ? "" : m_szFPS);
        }
        m_pDrawsLabel->visit();
        m_pFPSLabel->visit();
        m_pSPFLabel->visit();
    }
    g_uNumberOfDraws = 0;
}

// ---- CCDisplayLinkDirector ----

void CCDisplayLinkDirector::mainLoop()
{
    // The flag is cleared before purging, because purgeDirector releases the director.
    if (m_bPurgeDirectorInNextLoop) {
        m_bPurgeDirectorInNextLoop = false;
        // The director is gone after this: nothing of it may be touched.
        purgeDirector();
    } else if (!m_bInvalid) {
        drawScene();
        // Objects autoreleased during the frame go only after the frame is presented.
        CCPoolManager::sharedPoolManager()->pop();
    }
}

// Only sets the flag; the frame driver itself is left running.
void CCDisplayLinkDirector::stopAnimation() { m_bInvalid = true; }

void CCDisplayLinkDirector::startAnimation()
{
    // The clock restarts, so the first delta after a stop does not include the stopped time.
    CCTime::gettimeofdayEngine(&m_sLastUpdate, NULL);
    m_bInvalid = false;
    // A new frame driver at the current interval.
    CCApplication::sharedApplication()->setAnimationInterval(m_dAnimationInterval);
}

void CCDisplayLinkDirector::setAnimationInterval(double interval)
{
    m_dAnimationInterval = interval;
    // While running, the frame driver restarts at the new interval. While stopped, only the value
    // is kept for the next startAnimation.
    if (!m_bInvalid) {
        stopAnimation();
        startAnimation();
    }
}

} // namespace cc
