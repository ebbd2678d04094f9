#pragma once

// Pieces every sample layout is built from, with the layout writer: placing and sizing a
// node, binding it to a member of the document's root, labels in the sample font, image
// items, plain menus and holders, and writing a layout under "CCBFiles/".

#include <string>
#include <vector>

#include "LayoutWriter.h"
#include "Painters.h"

namespace layoutpieces {

namespace lw = layoutwriter;

inline const char* const kFont = "WenQuanYi Zen Hei";

// A home-menu panel opens with its origin in the middle of the screen's height between the
// home menu's system bar and its broadcast line: it may reach this far up and down, and
// the whole width.
constexpr float kPanelReach = 370;
// The y of that middle on the screen, for panels laid out in screen coordinates.
constexpr float kPanelMiddle = 468;

inline lw::Node at(lw::Node node, float x, float y)
{
    node.with(lw::position("position", x, y));
    return node;
}

inline lw::Node sized(lw::Node node, float width, float height)
{
    node.with(lw::size("contentSize", width, height));
    return node;
}

// Bound to the member when one is named.
inline lw::Node bound(lw::Node node, const char* member)
{
    if (member)
        node.member(lw::kDocumentRoot, member);
    return node;
}

inline lw::Node sprite(const char* sheet, const char* frame, float x, float y, const char* member = nullptr)
{
    return bound(at(lw::Node("CCSprite"), x, y).with(lw::spriteFrame("displayFrame", sheet, frame)), member);
}

// A label showing `initial` until the screen fills it; a left one hangs from its left edge.
inline lw::Node label(const char* member, float x, float y, float fontSize, const char* initial = "", bool left = false)
{
    const sampleart::Colour text = sampleart::palette::kText;
    lw::Node node = at(lw::Node("CCLabelTTF"), x, y)
                        .with(lw::fontTTF("fontName", kFont))
                        .with(lw::floatScale("fontSize", fontSize))
                        .with(lw::text("string", initial))
                        .with(lw::color3("color", text.r, text.g, text.b));
    if (left)
        node.with(lw::point("anchorPoint", 0, 0.5f));
    return bound(node, member);
}

inline lw::Node item(const char* member, const char* selector, const char* sheet, const char* frame, float x, float y)
{
    lw::Node node = at(lw::Node("CCMenuItemImage"), x, y).with(lw::spriteFrame("normalSpriteFrame", sheet, frame));
    if (selector)
        node.with(lw::block("block", selector, lw::kDocumentRoot));
    return bound(node, member);
}

inline lw::Node menu(const char* member = nullptr) { return bound(at(lw::Node("CCMenu"), 0, 0), member); }

inline lw::Node holder(const char* className, const char* member, float x, float y, float width, float height)
{
    return bound(sized(at(lw::Node(className), x, y), width, height), member);
}

// A layout embedded from its own file, scaled.
inline lw::Node subFile(const char* file, const char* member, float x, float y, float scale = 1.0f)
{
    return bound(at(lw::Node("CCBFile"), x, y).with(lw::ccbFile("ccbFile", file)).with(lw::scaleLock("scale", scale, scale)),
                 member);
}

inline void writeLayout(const std::string& root, const std::string& name, const lw::Node& node,
                        std::vector<std::string>& failures)
{
    lw::Document document;
    document.root = node;
    const std::string path = "CCBFiles/" + name + ".ccbi";
    if (!lw::writeFile(document, root + "/" + path))
        failures.push_back(path);
}

} // namespace layoutpieces
