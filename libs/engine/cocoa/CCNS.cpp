/*
 * Reads the brace-and-comma text forms of points, sizes and rectangles. splitWithForm checks one
 * "{a,b}" group and cuts it into two pieces, and parseNumber turns each piece into a float.
 * CCRectFromString first finds the outer braces and splits their content into a point group and a
 * size group, then checks each with splitWithForm.
 */
#include "cocoa/CCNS.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace cc {

namespace {

// Numbers in property lists always use a decimal point, whatever the process locale says.
float parseNumber(const std::string& piece)
{
    // Built once and reused; if newlocale fails, the plain strtod below reads with the process
    // locale instead.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr)) {
        return static_cast<float>(std::strtod(piece.c_str(), nullptr));
    }
    // Text after the number is ignored and leading spaces are skipped, so " 4" gives 4; a piece
    // with no number gives 0.
    return static_cast<float>(strtod_l(piece.c_str(), nullptr, cLocale));
}

// Accepts "{a,b}" (text around the braces ignored) with exactly two non-empty pieces.
bool splitWithForm(const std::string& text, std::vector<std::string>& pieces)
{
    pieces.clear();
    if (text.empty()) {
        return false;
    }
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return false;
    }
    const std::string content = text.substr(open + 1, close - open - 1);
    // Only the first "{...}" is taken, and content that holds another brace (a nested group) is
    // refused.
    if (content.empty() || content.find_first_of("{}") != std::string::npos) {
        return false;
    }

    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = content.find(',', start);
        if (comma == std::string::npos) {
            pieces.push_back(content.substr(start));
            break;
        }
        pieces.push_back(content.substr(start, comma - start));
        start = comma + 1;
    }

    // For example, "{3,4}" gives "3" and "4", while "{1,2,3}" gives three pieces and "{1,}" gives
    // an empty one, so both are refused.
    if (pieces.size() != 2 || pieces[0].empty() || pieces[1].empty()) {
        pieces.clear();
        return false;
    }
    return true;
}

} // namespace

CCPoint CCPointFromString(const char* text)
{
    std::vector<std::string> pieces;
    if (text == nullptr || !splitWithForm(text, pieces)) {
        return CCPointZero;
    }
    return CCPoint(parseNumber(pieces[0]), parseNumber(pieces[1]));
}

CCSize CCSizeFromString(const char* text)
{
    std::vector<std::string> pieces;
    if (text == nullptr || !splitWithForm(text, pieces)) {
        return CCSizeZero;
    }
    return CCSize(parseNumber(pieces[0]), parseNumber(pieces[1]));
}

CCRect CCRectFromString(const char* text)
{
    if (text == nullptr) {
        return CCRectZero;
    }
    const std::string all(text);

    const std::size_t open = all.find('{');
    std::size_t close = all.find('}');
    // Steps from the first '}' to the third, the outer closing brace: for "{{1,2},{3,4}}" the
    // closes sit at 5, 11 and 12, so close ends at 12.
    for (int i = 0; i < 2 && close != std::string::npos; ++i) {
        close = all.find('}', close + 1);
    }
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return CCRectZero;
    }

    const std::string content = all.substr(open + 1, close - open - 1);
    // pointEnd ends the point group, and the next comma separates it from the size group: content
    // "{1,2},{3,4}" gives pointEnd 4, comma 5, and halves "{1,2}" and "{3,4}".
    const std::size_t pointEnd = content.find('}');
    if (pointEnd == std::string::npos) {
        return CCRectZero;
    }
    const std::size_t comma = content.find(',', pointEnd);
    if (comma == std::string::npos) {
        return CCRectZero;
    }

    std::vector<std::string> point;
    std::vector<std::string> size;
    if (!splitWithForm(content.substr(0, comma), point) || !splitWithForm(content.substr(comma + 1), size)) {
        return CCRectZero;
    }
    return CCRect(parseNumber(point[0]), parseNumber(point[1]), parseNumber(size[0]), parseNumber(size[1]));
}

} // namespace cc
