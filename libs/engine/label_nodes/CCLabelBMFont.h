#pragma once

#include <string>
#include <vector>

#include "CCProtocols.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCRefPtr.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSpriteBatchNode.h"

namespace cc {

class CCBMFontConfiguration;

// The width that turns line breaking off.
inline constexpr float kCCLabelAutomaticWidth = -1;

// A text drawn from a bitmap font: every character with a glyph becomes a glyph sprite
// (tag and z-order = its index in the laid-out text) of this batch node, so the whole
// label draws in one call. Lines can be broken at a width, between words or anywhere,
// and aligned left, centred or right. Glyph sprites are created once per index and
// reused; a shorter text hides the surplus ones.
class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    CCLabelBMFont();
    ~CCLabelBMFont() override;

    // Empties the cache of font descriptions.
    static void purgeCachedData();

    // Each returns an autoreleased label, or null when its init fails.
    static CCLabelBMFont* create();
    static CCLabelBMFont* create(const char* str, const char* fntFile);
    static CCLabelBMFont* create(const char* str, const char* fntFile, float width,
                                 CCTextAlignment alignment = kCCTextAlignmentLeft, CCPoint imageOffset = CCPointZero);

    // An empty label without a font, to be given one with setFntFile.
    bool init() override;
    // False when the description or its page image cannot be loaded.
    bool initWithString(const char* str, const char* fntFile, float width = kCCLabelAutomaticWidth,
                        CCTextAlignment alignment = kCCTextAlignmentLeft, CCPoint imageOffset = CCPointZero);

    // Lays out the display text: glyph positions, reused glyph sprites, content size.
    void createFontChars();

    // The text as UTF-8; ill-formed UTF-8 shows as an empty text.
    void setString(const char* newString) override;
    // With needUpdateLabel the text becomes the label's text and is broken and aligned;
    // without, it only replaces the laid-out text.
    virtual void setString(const char* newString, bool needUpdateLabel);
    virtual void setString(const unsigned short* newString, bool needUpdateLabel);
    // The text as last set with an update, without inserted line breaks.
    const char* getString() override { return m_sInitialStringUTF8.c_str(); }
    virtual void setCString(const char* label);

    // Lays out the text again, breaks its lines at the width and aligns them.
    virtual void updateLabel();
    virtual void setAlignment(CCTextAlignment alignment);
    virtual void setWidth(float width);
    virtual void setLineBreakWithoutSpace(bool breakWithoutSpace);
    using CCSpriteBatchNode::setScale;
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setAnchorPoint(const CCPoint& point) override;

    // A font that cannot be loaded leaves the label as it was.
    void setFntFile(const char* fntFile);
    const char* getFntFile() { return m_sFntFile.c_str(); }
    CCBMFontConfiguration* getConfiguration() const { return m_pConfiguration.get(); }

    // 0 when the pair has no kerning.
    int kerningAmountForFirst(unsigned short first, unsigned short second);

    // Colour and opacity, passed down to the glyph sprites.
    bool isOpacityModifyRGB() override { return m_bIsOpacityModifyRGB; }
    void setOpacityModifyRGB(bool isOpacityModifyRGB) override;
    GLubyte getOpacity() override { return m_cRealOpacity; }
    GLubyte getDisplayedOpacity() override { return m_cDisplayedOpacity; }
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    bool isCascadeOpacityEnabled() override { return m_bCascadeOpacityEnabled; }
    void setCascadeOpacityEnabled(bool cascadeOpacityEnabled) override { m_bCascadeOpacityEnabled = cascadeOpacityEnabled; }
    const ccColor3B& getColor() override { return m_tRealColor; }
    const ccColor3B& getDisplayedColor() override { return m_tDisplayedColor; }
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    bool isCascadeColorEnabled() override { return m_bCascadeColorEnabled; }
    void setCascadeColorEnabled(bool cascadeColorEnabled) override { m_bCascadeColorEnabled = cascadeColorEnabled; }

protected:
    // Makes text the label's text (with needUpdateLabel) or the laid-out text, hides
    // every glyph sprite and lays out again.
    void replaceText(std::vector<unsigned short> text, bool needUpdateLabel);
    // Room in the atlas for the glyph sprites the laid-out text still lacks.
    void reserveGlyphs(const std::vector<CCSprite*>& glyphs);
    // Glyph sprites by tag (null where there is none), from the children.
    std::vector<CCSprite*> glyphsByTag();
    // Breaks the display text at the width, between words or anywhere.
    void breakLines();
    // Moves each line of the display text by its share of the label's width.
    void alignLines();

    // The laid-out text, with the line breaks inserted by line breaking.
    std::vector<unsigned short> m_sString;
    std::string m_sFntFile;
    // The text as set, without inserted line breaks.
    std::vector<unsigned short> m_sInitialString;
    std::string m_sInitialStringUTF8;
    CCTextAlignment m_pAlignment;
    float m_fWidth;
    CCRefPtr<CCBMFontConfiguration> m_pConfiguration;
    bool m_bLineBreakWithoutSpaces;
    CCPoint m_tImageOffset;

    GLubyte m_cDisplayedOpacity;
    GLubyte m_cRealOpacity;
    ccColor3B m_tDisplayedColor;
    ccColor3B m_tRealColor;
    bool m_bCascadeColorEnabled;
    bool m_bCascadeOpacityEnabled;
    bool m_bIsOpacityModifyRGB;

    friend class CCLabelBMFontTestPeer;
};

} // namespace cc
