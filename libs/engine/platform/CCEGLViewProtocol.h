#pragma once

#include <string>

#include "cocoa/CCGeometry.h"

namespace cc {

class CCSet;
class EGLTouchDelegate;

// Fingers the views follow at once; further fingers are ignored until one lifts.
constexpr int kCCMaxTouches = 5;

enum ResolutionPolicy {
    // The whole design area fills the frame; the picture may stretch.
    kResolutionExactFit = 0,
    // The frame is filled without distortion; one dimension is cropped.
    kResolutionNoBorder = 1,
    // The whole design area is visible without distortion; bars on two sides.
    kResolutionShowAll = 2,
    // The design height fills the frame; the design width follows the frame.
    kResolutionFixedHeight = 3,
    // The design width fills the frame; the design height follows the frame.
    kResolutionFixedWidth = 4,
    // No design resolution set yet.
    kResolutionUnKnown = 5
};

// The drawing surface as the engine sees it: its size in pixels (the frame), the size
// the game is laid out for (the design resolution), and how one maps onto the other
// (scale X, scale Y and a viewport in pixels).
class CCEGLViewProtocol {
public:
    CCEGLViewProtocol();
    virtual ~CCEGLViewProtocol();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual const CCSize& getFrameSize() const;
    // Sets the frame size and the design resolution size.
    virtual void setFrameSize(float width, float height);
    virtual CCSize getVisibleSize() const;
    virtual CCPoint getVisibleOrigin() const;

    // A zero width or height is ignored. Tells the frame's owner (EGLViewObserver) the new size.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const CCSize& getDesignResolutionSize() const;

    // The receiver of touches (the touch dispatcher); not owned.
    virtual void setTouchDelegate(EGLTouchDelegate* delegate);
    EGLTouchDelegate* getTouchDelegate() const { return m_pDelegate; }

    // glViewport and glScissor with a rectangle in design units.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    // The scissor box in design units: the inverse of setScissorInPoints.
    virtual CCRect getScissorRect();

    // Keeps at most the first 50 characters; null or empty names are ignored.
    virtual void setViewName(const char* pszViewName);
    const char* getViewName() const { return m_szViewName.c_str(); }

    // The touches of one platform event: ids are the platform's finger identities,
    // positions surface pixels with y growing downwards. Each finger gets the lowest
    // free slot while it is down; its touch reaches the delegate in design units.
    virtual void handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]);
    // True while the platform finger holds a slot.
    static bool isTouchDown(int id);

    // Moves everything drawn, and where fingers land on it, up by that many pixels of
    // the surface (the view slid clear of the keyboard); 0 is the normal place.
    void setFrameShift(float pixelsUp);
    float getFrameShift() const { return m_fFrameShiftY; }

    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }

protected:
    // A surface pixel (y down) in design units.
    float viewX(float x) const;
    float viewY(float y) const;
    // Frees the slots of the ended or cancelled fingers; their touches go into the set.
    void getSetOfTouchesEndOrCancel(CCSet& set, int num, const int ids[], const float xs[], const float ys[]);

    EGLTouchDelegate* m_pDelegate;
    CCSize m_obScreenSize;
    CCSize m_obDesignResolutionSize;
    CCRect m_obViewPortRect;
    float m_fScaleX;
    float m_fScaleY;
    ResolutionPolicy m_eResolutionPolicy;
    std::string m_szViewName;
    float m_fFrameShiftY;
    // The last viewport asked for, applied again when the frame shifts.
    CCRect m_obViewPortInPoints;
    bool m_bHasViewPortInPoints;

private:
    CCEGLViewProtocol(const CCEGLViewProtocol&) = delete;
    CCEGLViewProtocol& operator=(const CCEGLViewProtocol&) = delete;
};

} // namespace cc
