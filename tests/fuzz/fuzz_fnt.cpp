// Bitmap-font descriptions of arbitrary bytes: a description either is refused or
// keeps every glyph inside the page bounds and within the caps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cocoa/CCAutoreleasePool.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "platform/CCFileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using cc::CCBMFontConfiguration;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CCBMFontConfiguration* font = CCBMFontConfiguration::createWithString(text, "fonts/fuzz.fnt");
    if (font) {
        if (font->glyphCount() > CCBMFontConfiguration::kMaxGlyphs ||
            font->kerningCount() > CCBMFontConfiguration::kMaxKerningPairs ||
            font->getCommonHeight() < 0 || font->getCommonHeight() > CCBMFontConfiguration::kMaxLineHeight ||
            font->getCharacterSet()->size() != font->glyphCount())
            std::abort();
        const float side = float(CCBMFontConfiguration::kMaxPageSide);
        for (unsigned int id : *font->getCharacterSet()) {
            const cc::ccBMFontDef* def = font->fontDefForCharacter(id);
            if (!def || def->charID != id || def->rect.origin.x < 0 || def->rect.origin.y < 0 ||
                def->rect.size.width < 0 || def->rect.size.height < 0 ||
                def->rect.origin.x + def->rect.size.width > side || def->rect.origin.y + def->rect.size.height > side)
                std::abort();
        }
        // The page stays inside the resource root, its name already worked out.
        const std::string& atlas = font->getAtlasName();
        if (!atlas.empty() && cc::CCFileUtils::resolveResourceName(atlas) != atlas)
            std::abort();
    }
    cc::CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
