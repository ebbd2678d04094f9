#include "label_nodes/CCLabelBMFont.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

#include "CCDirector.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccUTF8.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace cc {

namespace {

const unsigned short kLineFeed = '\n';

// Horizontal extent of a glyph sprite in the label's space, for line breaking.
float leftOf(CCSprite* glyph, float scaleX)
{
    return glyph->getPositionX() * scaleX - glyph->getContentSize().width * scaleX * glyph->getAnchorPoint().x;
}

float rightOf(CCSprite* glyph, float scaleX)
{
    return glyph->getPositionX() * scaleX + glyph->getContentSize().width * scaleX * glyph->getAnchorPoint().x;
}

void append(std::vector<unsigned short>& to, const std::vector<unsigned short>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// The font's page, or null with the line that says why the font is refused: glyph
// sprites of a missing page could never join the batch.
CCTexture2D* pageTexture(const char* fntFile, CCBMFontConfiguration* configuration)
{
    const std::string& page = configuration->getAtlasName();
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(page.c_str());
    if (!texture)
        CCLogRefusal(fntFile, "bitmap font refused: its page %s cannot be loaded", page.c_str());
    return texture;
}

// The page of a label without a font, which has nothing to draw: one empty texture
// serves them all (a layout makes each label so before its font arrives).
CCTexture2D* emptyPage()
{
    static CCTexture2D* const page = new CCTexture2D();
    return page;
}

} // namespace

CCLabelBMFont::CCLabelBMFont()
    : m_pAlignment(kCCTextAlignmentCenter),
      m_fWidth(-1.0f),
      m_bLineBreakWithoutSpaces(false),
      m_tImageOffset(CCPointZero),
      m_cDisplayedOpacity(255),
      m_cRealOpacity(255),
      m_tDisplayedColor(ccWHITE),
      m_tRealColor(ccWHITE),
      m_bCascadeColorEnabled(true),
      m_bCascadeOpacityEnabled(true),
      m_bIsOpacityModifyRGB(false)
{
}

CCLabelBMFont::~CCLabelBMFont() {}

void CCLabelBMFont::purgeCachedData() { FNTConfigRemoveCache(); }

CCLabelBMFont* CCLabelBMFont::create()
{
    CCLabelBMFont* label = new CCLabelBMFont();
    if (!label->init()) {
        label->release();
        return NULL;
    }
    label->autorelease();
    return label;
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile)
{
    return create(str, fntFile, kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPointZero);
}

CCLabelBMFont* CCLabelBMFont::create(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                     CCPoint imageOffset)
{
    CCLabelBMFont* label = new CCLabelBMFont();
    if (!label->initWithString(str, fntFile, width, alignment, imageOffset)) {
        label->release();
        return NULL;
    }
    label->autorelease();
    return label;
}

bool CCLabelBMFont::init() { return initWithString(NULL, NULL, kCCLabelAutomaticWidth, kCCTextAlignmentLeft, CCPointZero); }

bool CCLabelBMFont::initWithString(const char* str, const char* fntFile, float width, CCTextAlignment alignment,
                                   CCPoint imageOffset)
{
    CCTexture2D* texture = NULL;
    if (fntFile) {
        CCBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
        if (!configuration)
            return false;
        m_pConfiguration.reset(configuration);
        m_sFntFile = fntFile;
        texture = pageTexture(fntFile, configuration);
        if (!texture)
            return false;
    } else {
        texture = emptyPage();
    }

    if (!str)
        str = "";
    // The text's bytes only size the first atlas, which grows as glyphs arrive: a text
    // longer than one atlas holds still makes a label. A label made empty (as a layout
    // makes it, before its font and text) has no quads or glyph lists until its first
    // text, which makes them at its size.
    const size_t capacity = std::min<size_t>(std::strlen(str), CCTextureAtlas::kMaxQuads);
    if (!CCSpriteBatchNode::initWithAtlasOf(texture, unsigned(capacity)))
        return false;

    m_fWidth = width;
    m_pAlignment = alignment;
    m_cDisplayedOpacity = m_cRealOpacity = 255;
    m_tDisplayedColor = m_tRealColor = ccWHITE;
    m_bCascadeOpacityEnabled = m_bCascadeColorEnabled = true;
    m_obContentSize = CCSizeZero;
    m_bIsOpacityModifyRGB = texture->hasPremultipliedAlpha();
    // The anchor in points follows at the next content-size change, which the layout makes.
    m_obAnchorPoint = CCPoint(0.5f, 0.5f);
    m_tImageOffset = imageOffset;

    // An empty text on a new label lays out nothing.
    if (*str || !m_sInitialString.empty() || !m_sString.empty())
        setString(str, true);
    else
        m_sInitialStringUTF8.clear();
    return true;
}

int CCLabelBMFont::kerningAmountForFirst(unsigned short first, unsigned short second)
{
    int amount = 0;
    if (m_pConfiguration)
        m_pConfiguration->kerningAmountForKey(CCBMFontConfiguration::kerningKey(first, second), &amount);
    return amount;
}

std::vector<CCSprite*> CCLabelBMFont::glyphsByTag()
{
    std::vector<CCSprite*> glyphs;
    CCObject* object = NULL;
    CCARRAY_FOREACH(m_pChildren.get(), object) {
        CCSprite* glyph = dynamic_cast<CCSprite*>(object);
        const int tag = glyph ? glyph->getTag() : -1;
        if (tag < 0)
            continue;
        if (glyphs.size() <= size_t(tag))
            glyphs.resize(size_t(tag) + 1, NULL);
        glyphs[size_t(tag)] = glyph;
    }
    return glyphs;
}

void CCLabelBMFont::reserveGlyphs(const std::vector<CCSprite*>& glyphs)
{
    unsigned int missing = 0;
    for (size_t i = 0; i < m_sString.size(); ++i)
        if (m_sString[i] != kLineFeed && (i >= glyphs.size() || !glyphs[i]))
            ++missing;
    // The atlas grows once for the whole text, not a step per glyph, and a label made
    // empty gets its atlas at the size of its first text; what a full atlas cannot take
    // is refused glyph by glyph as before.
    const unsigned int total = m_pobTextureAtlas->getTotalQuads();
    missing = std::min(missing, CCTextureAtlas::kMaxQuads - total);
    if (missing > 0)
        reserveSprites(missing);
}

void CCLabelBMFont::createFontChars()
{
    const unsigned int length = unsigned(m_sString.size());
    // Without a font there is nothing to place.
    if (length == 0 || !m_pConfiguration) {
        setContentSize(CCSizeZero);
        return;
    }

    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    const int commonHeight = m_pConfiguration->getCommonHeight();
    const std::set<unsigned int>* characterSet = m_pConfiguration->getCharacterSet();
    CCTexture2D* texture = getTexture();

    // A line feed at the very end starts no line.
    const unsigned int lines = 1 + unsigned(std::count(m_sString.begin(), m_sString.end() - 1, kLineFeed));
    // Kerning and line height come from the file and the text can be long: the pen is
    // wide enough that no sum of them overflows.
    const int64_t totalHeight = int64_t(commonHeight) * lines;
    int64_t nextX = 0;
    int64_t nextY = int64_t(commonHeight) * (lines - 1);
    unsigned short previous = 0xFFFF;
    int64_t longestLine = 0;
    const ccBMFontDef* lastPlaced = NULL;

    std::vector<CCSprite*> glyphs = glyphsByTag();
    reserveGlyphs(glyphs);
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned short c = m_sString[i];
        if (c == kLineFeed) {
            nextX = 0;
            nextY -= commonHeight;
            continue;
        }
        if (characterSet->find(c) == characterSet->end())
            continue;
        const int kerning = kerningAmountForFirst(previous, c);
        const ccBMFontDef* fontDef = m_pConfiguration->fontDefForCharacter(c);
        if (!fontDef)
            continue;

        CCRect rect = fontDef->rect;
        rect.origin.x = rect.origin.x / scale + m_tImageOffset.x;
        rect.origin.y = rect.origin.y / scale + m_tImageOffset.y;
        rect.size.width /= scale;
        rect.size.height /= scale;

        CCSprite* glyph = i < glyphs.size() ? glyphs[i] : NULL;
        if (glyph) {
            glyph->setVisible(true);
        } else {
            CCRefPtr<CCSprite> made = CCRefPtr<CCSprite>::adopt(new CCSprite());
            made->initWithTexture(texture, rect);
            addChild(made.get(), int(i), int(i));
            // Refused when the batch is full: the glyph is not shown.
            if (made->getParent() == this) {
                glyph = made.get();
                glyph->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
                glyph->updateDisplayedColor(m_tDisplayedColor);
                glyph->updateDisplayedOpacity(m_cDisplayedOpacity);
            }
        }

        if (glyph) {
            glyph->setTextureRect(rect, false, rect.size);
            const float x = ((float(nextX) + fontDef->xOffset) + fontDef->rect.size.width * 0.5f) + float(kerning);
            const float y = (float(nextY) + float(commonHeight - fontDef->yOffset)) - (rect.size.height * 0.5f) * scale;
            glyph->setPosition(CCPoint(x / scale, y / scale));
        }

        nextX += int64_t(fontDef->xAdvance) + kerning;
        previous = c;
        longestLine = std::max(longestLine, nextX);
        lastPlaced = fontDef;
    }

    float width = float(longestLine);
    // A last glyph wider than its advance reaches past the pen.
    if (lastPlaced && lastPlaced->xAdvance < lastPlaced->rect.size.width)
        width = float(longestLine) + lastPlaced->rect.size.width - float(lastPlaced->xAdvance);
    setContentSize(CCSize(width / scale, float(totalHeight) / scale));
}

void CCLabelBMFont::setString(const char* newString) { setString(newString, true); }

void CCLabelBMFont::setCString(const char* label) { setString(label, true); }

void CCLabelBMFont::setString(const char* newString, bool needUpdateLabel)
{
    if (!newString)
        newString = "";
    if (needUpdateLabel)
        m_sInitialStringUTF8 = newString;
    unsigned short* utf16 = cc_utf8_to_utf16(newString);
    setString(utf16, needUpdateLabel);
    delete[] utf16;
}

void CCLabelBMFont::setString(const unsigned short* newString, bool needUpdateLabel)
{
    replaceText(newString ? cc_utf16_vec_from_utf16_str(newString) : std::vector<unsigned short>(), needUpdateLabel);
}

void CCLabelBMFont::replaceText(std::vector<unsigned short> text, bool needUpdateLabel)
{
    (needUpdateLabel ? m_sInitialString : m_sString) = std::move(text);

    CCObject* child = NULL;
    CCARRAY_FOREACH(m_pChildren.get(), child) {
        static_cast<CCNode*>(child)->setVisible(false);
    }
    createFontChars();
    if (needUpdateLabel)
        updateLabel();
}

void CCLabelBMFont::updateLabel()
{
    replaceText(m_sInitialString, false);
    if (m_fWidth > 0)
        breakLines();
    if (m_pAlignment != kCCTextAlignmentLeft)
        alignLines();
}

void CCLabelBMFont::breakLines()
{
    // Each character is measured by its own glyph sprite (tag = its index); characters
    // without one (line feeds, characters the font lacks) take no room.
    const std::vector<unsigned short> chars = m_sString;
    const std::vector<CCSprite*> glyphs = glyphsByTag();
    const float scaleX = getScaleX();

    std::vector<unsigned short> word, out;
    bool wordStarted = false, lineStarted = false;
    float wordStart = -1, lineStart = -1;
    // The word ends its line: the next glyph starts a new word and a new line.
    auto endLine = [&]() {
        cc_utf8_trim_ws(&word);
        word.push_back(kLineFeed);
        append(out, word);
        word.clear();
        wordStarted = lineStarted = false;
        wordStart = lineStart = -1;
    };

    for (size_t i = 0; i < chars.size(); ++i) {
        const unsigned short c = chars[i];
        CCSprite* glyph = i < glyphs.size() && glyphs[i] && glyphs[i]->isVisible() ? glyphs[i] : NULL;

        if (c == kLineFeed) {
            endLine();
            continue;
        }
        if (glyph) {
            if (!wordStarted) {
                wordStart = leftOf(glyph, scaleX);
                wordStarted = true;
            }
            if (!lineStarted) {
                lineStart = wordStart;
                lineStarted = true;
            }
        }
        if (isspace_unicode(c)) {
            word.push_back(c);
            append(out, word);
            word.clear();
            wordStarted = false;
            wordStart = -1;
            continue;
        }
        if (glyph && rightOf(glyph, scaleX) - lineStart > m_fWidth) {
            if (!m_bLineBreakWithoutSpaces) {
                // The whole word moves to a new line; the spaces before it are dropped.
                word.push_back(c);
                if (cc_utf8_find_last_not_char(out, ' ') != -1)
                    cc_utf8_trim_ws(&out);
                else
                    out.clear();
                if (!out.empty())
                    out.push_back(kLineFeed);
                lineStarted = false;
                lineStart = -1;
                continue;
            }
            // The line ends before this glyph, which then starts the next one. A glyph
            // that starts its line stays there however wide: breaking again would never end.
            if (lineStart != leftOf(glyph, scaleX)) {
                endLine();
                --i;
                continue;
            }
        }
        word.push_back(c);
    }
    append(out, word);
    replaceText(std::move(out), false);
}

void CCLabelBMFont::alignLines()
{
    const std::vector<CCSprite*> glyphs = glyphsByTag();
    const size_t length = m_sString.size();
    const float labelWidth = getContentSize().width;
    size_t lineBegin = 0;
    for (size_t i = 0; i <= length; ++i) {
        if (i < length && m_sString[i] != kLineFeed)
            continue;
        // The line's width reaches to the right edge of its last glyph.
        CCSprite* last = NULL;
        for (size_t k = i; k > lineBegin && !last; --k)
            if (k - 1 < glyphs.size() && glyphs[k - 1] && glyphs[k - 1]->isVisible())
                last = glyphs[k - 1];
        if (last) {
            const float lineWidth = last->getPositionX() + last->getContentSize().width * 0.5f;
            float shift = 0;
            if (m_pAlignment == kCCTextAlignmentCenter)
                shift = labelWidth * 0.5f - lineWidth * 0.5f;
            else if (m_pAlignment == kCCTextAlignmentRight)
                shift = labelWidth - lineWidth;
            if (shift != 0) {
                for (size_t k = lineBegin; k < i && k < glyphs.size(); ++k)
                    if (glyphs[k])
                        glyphs[k]->setPosition(glyphs[k]->getPosition() + CCPoint(shift, 0));
            }
        }
        lineBegin = i + 1;
    }
}

void CCLabelBMFont::setAlignment(CCTextAlignment alignment)
{
    m_pAlignment = alignment;
    updateLabel();
}

void CCLabelBMFont::setWidth(float width)
{
    m_fWidth = width;
    updateLabel();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace)
{
    m_bLineBreakWithoutSpaces = breakWithoutSpace;
    updateLabel();
}

void CCLabelBMFont::setScale(float scale)
{
    CCSpriteBatchNode::setScale(scale);
    updateLabel();
}

void CCLabelBMFont::setScaleX(float scaleX)
{
    CCSpriteBatchNode::setScaleX(scaleX);
    updateLabel();
}

void CCLabelBMFont::setScaleY(float scaleY)
{
    CCSpriteBatchNode::setScaleY(scaleY);
    updateLabel();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint& point)
{
    if (point.equals(m_obAnchorPoint))
        return;
    CCSpriteBatchNode::setAnchorPoint(point);
    updateLabel();
}

void CCLabelBMFont::setFntFile(const char* fntFile)
{
    if (!fntFile || m_sFntFile == fntFile)
        return;
    CCBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
    if (!configuration)
        return;
    CCTexture2D* texture = pageTexture(fntFile, configuration);
    if (!texture)
        return;
    m_sFntFile = fntFile;
    m_pConfiguration.reset(configuration);
    setTexture(texture);
    createFontChars();
}

void CCLabelBMFont::setColor(const ccColor3B& color)
{
    m_tDisplayedColor = m_tRealColor = color;
    if (m_bCascadeColorEnabled)
        updateDisplayedColor(ccParentDisplayedColor(m_pParent));
}

void CCLabelBMFont::setOpacity(GLubyte opacity)
{
    m_cDisplayedOpacity = m_cRealOpacity = opacity;
    if (m_bCascadeOpacityEnabled)
        updateDisplayedOpacity(ccParentDisplayedOpacity(m_pParent));
}

void CCLabelBMFont::setOpacityModifyRGB(bool isOpacityModifyRGB)
{
    m_bIsOpacityModifyRGB = isOpacityModifyRGB;
    CCObject* child = NULL;
    CCARRAY_FOREACH(m_pChildren.get(), child) {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(child))
            rgba->setOpacityModifyRGB(isOpacityModifyRGB);
    }
}

// The glyphs always take the label's displayed values, whatever its cascade flags.
void CCLabelBMFont::updateDisplayedOpacity(GLubyte parentOpacity)
{
    m_cDisplayedOpacity = ccCombineOpacity(m_cRealOpacity, parentOpacity);
    ccCascadeOpacityToChildren(this, m_cDisplayedOpacity);
}

void CCLabelBMFont::updateDisplayedColor(const ccColor3B& parentColor)
{
    m_tDisplayedColor = ccCombineColor(m_tRealColor, parentColor);
    ccCascadeColorToChildren(this, m_tDisplayedColor);
}

} // namespace cc
