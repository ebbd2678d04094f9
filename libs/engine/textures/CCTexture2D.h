#pragma once

#include <GLES2/gl2.h>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "platform/CCImage.h"

namespace cc {

class CCGLProgram;
class CCTexturePVR;

// Pixel formats of textures.
typedef enum {
    kCCTexture2DPixelFormat_RGBA8888,
    kCCTexture2DPixelFormat_RGB888,
    kCCTexture2DPixelFormat_RGB565,
    kCCTexture2DPixelFormat_A8,
    kCCTexture2DPixelFormat_I8,
    kCCTexture2DPixelFormat_AI88,
    kCCTexture2DPixelFormat_RGBA4444,
    kCCTexture2DPixelFormat_RGB5A1,
    kCCTexture2DPixelFormat_PVRTC4,
    kCCTexture2DPixelFormat_PVRTC2,

    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
} CCTexture2DPixelFormat;

// One GL 2D texture and what renderers need to know of it: name, pixel format, size
// in pixels, the size of its content and the fraction of the texture that content
// covers (maxS, maxT), premultiplied alpha, mipmaps, and the program to draw it with.
class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    virtual ~CCTexture2D();

    // Creates and fills the GL texture from pixels of the format (PVRTC formats are
    // created without pixel data). Always true.
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    // Converts the image to the default alpha pixel format (or RGB for opaque images)
    // and uploads it; false for a null image or one larger than the GPU's largest
    // texture.
    bool initWithImage(CCImage* uiImage);
    // Renders the text as the definition says and uploads the result.
    bool initWithString(const char* text, ccFontDefinition* textDefinition);
    bool initWithPVRFile(const char* file);
    // Takes over the GL texture of a PVR loader that has finished loading.
    void initWithLoadedPVR(CCTexturePVR* pvr);
    // ETC files are not supported on this platform: always false.
    bool initWithETCFile(const char* file);

    // Nearest-neighbour sampling (nearest mipmap too when the texture has mipmaps).
    void setAliasTexParameters();

    const CCSize& getContentSizeInPixels() { return m_tContentSize; }
    bool hasPremultipliedAlpha() { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() { return m_bHasMipmaps; }

    virtual CCTexture2DPixelFormat getPixelFormat() { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() { return m_uPixelsHigh; }
    virtual GLuint getName() { return m_uName; }
    virtual GLfloat getMaxS() { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    // In points: the content size in pixels over the director's content scale factor.
    virtual CCSize getContentSize();
    virtual CCGLProgram* getShaderProgram() { return m_pShaderProgram.get(); }
    // Retains the new program before releasing the old one.
    virtual void setShaderProgram(CCGLProgram* program);

    // Format that images with alpha are converted to (RGBA8888 at start).
    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();
    // Whether PVR textures are taken as premultiplied (false at start).
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);

private:
    CCTexture2D(const CCTexture2D&) = delete;
    CCTexture2D& operator=(const CCTexture2D&) = delete;

    bool initPremultipliedATextureWithImage(CCImage* image, unsigned int pixelsWide, unsigned int pixelsHigh);
    // Forgets a previous texture before a new init.
    void releaseGLTexture();
    // Takes over a whole-texture GL name made by a file loader.
    void adoptGLTexture(GLuint name, unsigned int width, unsigned int height, bool premultiplied);

    CCTexture2DPixelFormat m_ePixelFormat;
    unsigned int m_uPixelsWide;
    unsigned int m_uPixelsHigh;
    GLuint m_uName;
    GLfloat m_fMaxS;
    GLfloat m_fMaxT;
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha;
    bool m_bHasMipmaps;
    CCRefPtr<CCGLProgram> m_pShaderProgram;
};

} // namespace cc
