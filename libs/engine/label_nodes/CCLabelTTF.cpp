/*
 * Keeps a text label as a sprite whose texture holds the rendered text. Each create allocates a
 * label, runs an init, and returns it autoreleased, or releases it and returns null when the init
 * fails. initWithString stores the layout settings and then calls setString, which renders through
 * updateTexture. The setters go through changeSetting, which stores only a changed value.
 * updateTexture builds a fresh texture from the settings that _prepareTextDefinition scales to
 * pixels, and sizes the sprite's texture rect to it.
 */
#include "label_nodes/CCLabelTTF.h"

#include "CCDirector.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "support/ccUtils.h"
#include "textures/CCTexture2D.h"

namespace cc {

// These values hold only until an init runs: initWithString overwrites the alignments, size and
// font, while shadow, stroke and fill keep what is set here.
CCLabelTTF::CCLabelTTF()
    : m_hAlignment(kCCTextAlignmentCenter),
      m_vAlignment(kCCVerticalTextAlignmentTop),
      m_fFontSize(0.0f),
      m_shadowEnabled(false),
      m_shadowOpacity(0.0f),
      m_shadowBlur(0.0f),
      m_strokeEnabled(false),
      m_strokeColor{0, 0, 0},
      m_strokeSize(0.0f),
      m_textFillColor(ccWHITE)
{
}

CCLabelTTF::~CCLabelTTF() {}

CCLabelTTF* CCLabelTTF::create()
{
    CCLabelTTF* label = new CCLabelTTF();
    // On failure the label is released rather than autoreleased, so the caller gets null and the
    // pool holds nothing.
    if (!label->init()) {
        label->release();
        return NULL;
    }
    label->autorelease();
    return label;
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize)
{
    return create(string, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

CCLabelTTF* CCLabelTTF::create(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                               CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment)
{
    CCLabelTTF* label = new CCLabelTTF();
    if (!label->initWithString(string, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->release();
        return NULL;
    }
    label->autorelease();
    return label;
}

bool CCLabelTTF::init()
{
    // Left-aligned, unlike the three-argument create, which centres.
    return initWithString("", "Helvetica", 12, CCSizeZero, kCCTextAlignmentLeft, kCCVerticalTextAlignmentTop);
}

bool CCLabelTTF::initWithString(const char* string, const char* fontName, float fontSize, const CCSize& dimensions,
                                CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment)
{
    if (!CCSprite::init())
        return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    m_tDimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    // fontName must not be null, since it is copied into a std::string.
    m_pFontName = fontName;
    m_fFontSize = fontSize;
    // m_string starts empty, so an empty text here renders nothing: init() passes "" and
    // updateTexture never runs.
    setString(string);
    return true;
}

void CCLabelTTF::setString(const char* string)
{
    // A null text is the empty text.
    if (!string)
        string = "";
    // Compares the text, not the pointer, so setting the same text again skips rendering.
    if (m_string != string) {
        m_string = string;
        updateTexture();
    }
}

namespace {

// This non-template overload wins for CCSize and compares width and height field by field.
bool sameValue(const CCSize& a, const CCSize& b) { return a.width == b.width && a.height == b.height; }
template <class T>
bool sameValue(const T& a, const T& b) { return a == b; }

} // namespace

template <class T>
void CCLabelTTF::changeSetting(T& setting, const T& value)
{
    // For example, setFontSize(12) on a 12-point label returns here without rendering again.
    if (sameValue(setting, value))
        return;
    setting = value;
    // With an empty text the value is only stored and is used by the next setString that changes
    // the text.
    if (!m_string.empty())
        updateTexture();
}

void CCLabelTTF::setHorizontalAlignment(CCTextAlignment alignment) { changeSetting(m_hAlignment, alignment); }

void CCLabelTTF::setVerticalAlignment(CCVerticalTextAlignment verticalAlignment)
{
    changeSetting(m_vAlignment, verticalAlignment);
}

void CCLabelTTF::setDimensions(const CCSize& dimensions) { changeSetting(m_tDimensions, dimensions); }

void CCLabelTTF::setFontSize(float fontSize) { changeSetting(m_fFontSize, fontSize); }

// Wrapping the name in std::string makes both arguments std::string, so the template deduces one
// T.
void CCLabelTTF::setFontName(const char* fontName) { changeSetting(m_pFontName, std::string(fontName)); }

bool CCLabelTTF::updateTexture()
{
    CCRefPtr<CCTexture2D> texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
    // True: font size, box and stroke and shadow lengths come out in pixels.
    ccFontDefinition definition = _prepareTextDefinition(true);
    // A text that cannot be rendered still replaces the old one: the label shows nothing.
    const bool rendered = texture->initWithString(m_string.c_str(), &definition);
    setTexture(texture.get());

    CCRect rect = CCRectZero;
    rect.size = texture->getContentSize();
    setTextureRect(rect);
    // An empty text counts as success even when initWithString reports a failure.
    return rendered || m_string.empty();
}

ccFontDefinition CCLabelTTF::_prepareTextDefinition(bool adjustForResolution)
{
    // For example, with a content scale factor of 2, a 12.5-point font becomes 25 pixels and a 100
    // x 0 box becomes 200 x 0; the font size goes through ccSaturatedInt.
    const float scale = adjustForResolution ? CCDirector::sharedDirector()->getContentScaleFactor() : 1.0f;
    ccFontDefinition definition;
    definition.m_fontSize = ccSaturatedInt(m_fFontSize * scale);
    definition.m_fontName = m_pFontName;
    definition.m_alignment = m_hAlignment;
    definition.m_vertAlignment = m_vAlignment;
    definition.m_dimensions = CCSize(m_tDimensions.width * scale, m_tDimensions.height * scale);

    definition.m_stroke.m_strokeEnabled = m_strokeEnabled;
    if (m_strokeEnabled) {
        definition.m_stroke.m_strokeColor = m_strokeColor;
        definition.m_stroke.m_strokeSize = m_strokeSize * scale;
    }
    definition.m_shadow.m_shadowEnabled = m_shadowEnabled;
    if (m_shadowEnabled) {
        // Blur and opacity are passed as they are; only the shadow offset is scaled.
        definition.m_shadow.m_shadowBlur = m_shadowBlur;
        definition.m_shadow.m_shadowOpacity = m_shadowOpacity;
        definition.m_shadow.m_shadowOffset = CCSize(m_shadowOffset.width * scale, m_shadowOffset.height * scale);
    }
    definition.m_fontFillColor = m_textFillColor;
    return definition;
}

} // namespace cc
