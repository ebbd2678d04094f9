#pragma once

#include <string>

#include "CCProtocols.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSprite.h"

namespace cc {

// A text rendered with a system font: a sprite whose texture is the whole text,
// rendered again, synchronously, whenever the text or a layout setting changes. The
// text is white; the sprite's colour and opacity tint it.
class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    CCLabelTTF();
    ~CCLabelTTF() override;

    // Each returns an autoreleased label, or null when its init fails.
    static CCLabelTTF* create();
    // Centred, top-aligned, no box.
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize);
    static CCLabelTTF* create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                              CCTextAlignment hAlignment,
                              CCVerticalTextAlignment vAlignment = kCCVerticalTextAlignmentTop);

    // An empty, left-aligned label in "Helvetica" 12.
    bool init() override;
    // Sizes are in points; a dimension of 0 takes the text's own extent.
    bool initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);

    // Renders only when the text differs from the current one.
    void setString(const char* string) override;
    const char* getString() override { return m_string.c_str(); }

    // Each setter renders again only for a changed value and a non-empty text.
    CCTextAlignment getHorizontalAlignment() const { return m_hAlignment; }
    void setHorizontalAlignment(CCTextAlignment alignment);
    CCVerticalTextAlignment getVerticalAlignment() const { return m_vAlignment; }
    void setVerticalAlignment(CCVerticalTextAlignment verticalAlignment);
    const CCSize& getDimensions() const { return m_tDimensions; }
    void setDimensions(const CCSize& dimensions);
    float getFontSize() const { return m_fFontSize; }
    void setFontSize(float fontSize);
    const char* getFontName() const { return m_pFontName.c_str(); }
    void setFontName(const char* fontName);

    // Renders the text into a new texture and shows all of it. False when a non-empty
    // text could not be rendered; the label then shows nothing.
    bool updateTexture();
    // The rendering settings; with adjustForResolution, lengths in pixels.
    ccFontDefinition _prepareTextDefinition(bool adjustForResolution);

protected:
    // Stores a changed setting and renders the text again, if there is one.
    template <class T>
    void changeSetting(T& setting, const T& value);

    CCSize m_tDimensions;
    CCTextAlignment m_hAlignment;
    CCVerticalTextAlignment m_vAlignment;
    std::string m_pFontName;
    float m_fFontSize;
    std::string m_string;

    // No operation switches these on: every label renders plain white text.
    bool m_shadowEnabled;
    CCSize m_shadowOffset;
    float m_shadowOpacity;
    float m_shadowBlur;
    bool m_strokeEnabled;
    ccColor3B m_strokeColor;
    float m_strokeSize;
    ccColor3B m_textFillColor;
};

} // namespace cc
