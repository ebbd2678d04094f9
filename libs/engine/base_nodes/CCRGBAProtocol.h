#pragma once

#include <GLES2/gl2.h>

namespace cc {

// A colour of three unsigned bytes.
struct _ccColor3B {
    GLubyte r;
    GLubyte g;
    GLubyte b;
};
typedef _ccColor3B ccColor3B;

inline constexpr ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) { return ccColor3B{r, g, b}; }
inline bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

inline constexpr ccColor3B ccWHITE{255, 255, 255};

// Colour and opacity of a node, with cascading to its children. The displayed values
// are the node's own ones combined with what the parent passes down.
class CCRGBAProtocol {
public:
    virtual void setColor(const ccColor3B& color) = 0;
    virtual const ccColor3B& getColor() = 0;
    virtual const ccColor3B& getDisplayedColor() = 0;
    virtual GLubyte getDisplayedOpacity() = 0;
    virtual GLubyte getOpacity() = 0;
    virtual void setOpacity(GLubyte opacity) = 0;
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() = 0;
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled) = 0;
    virtual void updateDisplayedColor(const ccColor3B& color) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) = 0;
    virtual void updateDisplayedOpacity(GLubyte opacity) = 0;

protected:
    // Objects are never deleted through the protocol.
    ~CCRGBAProtocol() = default;
};

} // namespace cc
