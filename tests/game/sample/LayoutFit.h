#pragma once

// What a screen shows, as boxes on the screen in drawing order, and the rules that words
// and controls keep there: every word and control lies whole on the screen and inside
// whatever it is drawn on, nothing is drawn over it, and no list cuts it across its
// scrolling. Pictures among themselves may overlap as they like; a word or a control
// touching a picture must sit wholly on it. Words also stand out from what they lie on,
// each of their characters: the screen drawn with its words and without them, read back.
// A list's rows fill the slots the list gives them, and nothing hides the words painted
// into a picture. Words are large enough to read, a list's buttons keep clear of their
// row's edges, what is shown over a shade covers (or cuts across) no word of the screen
// under it (nor, over a spotlight's shade, a button but the lit one), and a figure has a
// word on its line that names it.

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <GLES2/gl2.h>

#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCString.h"
#include "label_nodes/CCLabelAtlas.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "menu_nodes/CCMenuItem.h"
#include "misc_nodes/CCClippingNode.h"
#include "particle_nodes/CCParticleSystem.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"

namespace layoutfit {

enum class Kind { Picture, Text, Control };

struct Shown {
    cc::CCNode* node = nullptr;
    Kind kind = Kind::Picture;
    cc::CCRect box;
    // The drawing order, and the control or text (a menu item, a slider, a bitmap text)
    // the node is a part of, or null.
    int order = 0;
    cc::CCNode* owner = nullptr;
    // The view of every enclosing list that clips, and whether it scrolls vertically.
    std::vector<cc::CCRect> clips;
    std::vector<bool> vertical;
};

inline cc::CCRect worldBox(cc::CCNode* node)
{
    const cc::CCSize size = node->getContentSize();
    const cc::CCPoint corners[] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const cc::CCPoint& corner : corners) {
        const cc::CCPoint at = node->convertToWorldSpace(corner);
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        bottom = std::min(bottom, at.y);
        top = std::max(top, at.y);
    }
    return cc::CCRect(left, bottom, right - left, top - bottom);
}

// Whether two boxes share more than a hair.
inline bool overlaps(const cc::CCRect& a, const cc::CCRect& b, float hair = 1.0f)
{
    return a.getMinX() < b.getMaxX() - hair && b.getMinX() < a.getMaxX() - hair && a.getMinY() < b.getMaxY() - hair &&
           b.getMinY() < a.getMaxY() - hair;
}

inline bool contains(const cc::CCRect& outer, const cc::CCRect& inner, float hair = 1.0f)
{
    return inner.getMinX() >= outer.getMinX() - hair && inner.getMaxX() <= outer.getMaxX() + hair &&
           inner.getMinY() >= outer.getMinY() - hair && inner.getMaxY() <= outer.getMaxY() + hair;
}

inline cc::CCRect intersection(const cc::CCRect& a, const cc::CCRect& b)
{
    const float left = std::max(a.getMinX(), b.getMinX()), right = std::min(a.getMaxX(), b.getMaxX());
    const float bottom = std::max(a.getMinY(), b.getMinY()), top = std::min(a.getMaxY(), b.getMaxY());
    return cc::CCRect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

// The least box holding both.
inline cc::CCRect united(const cc::CCRect& a, const cc::CCRect& b)
{
    const float left = std::min(a.getMinX(), b.getMinX()), bottom = std::min(a.getMinY(), b.getMinY());
    return cc::CCRect(left, bottom, std::max(a.getMaxX(), b.getMaxX()) - left, std::max(a.getMaxY(), b.getMaxY()) - bottom);
}

inline std::string rectText(const cc::CCRect& box)
{
    std::ostringstream out;
    out << "(" << int(std::lround(box.getMinX())) << "," << int(std::lround(box.getMinY())) << " "
        << int(std::lround(box.size.width)) << "x" << int(std::lround(box.size.height)) << ")";
    return out.str();
}

// Every frame name of the sprite sheets in a folder, to name what a sprite shows.
inline std::vector<std::string>& frameNames()
{
    static std::vector<std::string> names;
    return names;
}

inline void indexFrames(const std::string& folder, const std::vector<std::string>& sheets)
{
    for (const std::string& sheet : sheets) {
        cc::CCDictionary* list = cc::CCDictionary::createWithContentsOfFile((folder + "/" + sheet).c_str());
        cc::CCDictionary* frames = list ? dynamic_cast<cc::CCDictionary*>(list->objectForKey("frames")) : nullptr;
        cc::CCArray* keys = frames ? frames->allKeys() : nullptr;
        for (unsigned int i = 0; keys && i < keys->count(); ++i)
            frameNames().push_back(static_cast<cc::CCString*>(keys->objectAtIndex(i))->getCString());
    }
}

// The name of the frame a sprite shows, or "".
inline std::string frameName(cc::CCSprite* sprite)
{
    for (const std::string& name : frameNames()) {
        cc::CCSpriteFrame* frame = cc::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
        if (frame && sprite->isFrameDisplayed(frame))
            return name;
    }
    return "";
}

// The class's own name out of its mangled one: the last of its length-prefixed parts.
inline std::string className(cc::CCNode* node)
{
    const std::string mangled = typeid(*node).name();
    std::string name = mangled;
    for (size_t at = mangled[0] == 'N' ? 1 : 0; at < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[at]));) {
        size_t length = 0;
        while (at < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[at])))
            length = length * 10 + size_t(mangled[at++] - '0');
        name = mangled.substr(at, length);
        at += length;
    }
    return name;
}

// A node as a fault names it: the game's class it belongs to, its own class, and its
// words or its picture's frame.
inline std::string describe(cc::CCNode* node)
{
    std::string context;
    for (cc::CCNode* up = node->getParent(); up && context.empty(); up = up->getParent())
        if (std::string(typeid(*up).name()).rfind("N2cc", 0) != 0)
            context = className(up) + "/";
    const std::string name = context + className(node);
    if (auto* label = dynamic_cast<cc::CCLabelProtocol*>(node)) {
        std::string text = label->getString();
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, " / ");
        return name + " \"" + text + "\"";
    }
    if (auto* sprite = dynamic_cast<cc::CCSprite*>(node)) {
        const std::string frame = frameName(sprite);
        if (!frame.empty())
            return name + " " + frame;
    }
    if (auto* item = dynamic_cast<cc::CCMenuItemSprite*>(node))
        if (auto* image = dynamic_cast<cc::CCSprite*>(item->getNormalImage())) {
            const std::string frame = frameName(image);
            if (!frame.empty())
                return name + " " + frame;
        }
    return name;
}

// Everything a node tree shows, in drawing order.
class Walk {
public:
    explicit Walk(cc::CCNode* root)
    {
        visit(root, nullptr, {}, {});
        // A control shows as what it draws: its pictures and words (a tap area wider than
        // its face, or one that draws nothing, is not seen).
        std::vector<Shown> kept;
        for (size_t i = 0; i < m_Shown.size(); ++i) {
            Shown item = m_Shown[i];
            if (item.kind == Kind::Control) {
                bool any = false;
                cc::CCRect drawn;
                for (size_t j = i + 1; j < m_Shown.size(); ++j) {
                    if (m_Shown[j].owner != item.node || m_Shown[j].kind == Kind::Control)
                        continue;
                    drawn = any ? united(drawn, m_Shown[j].box) : m_Shown[j].box;
                    any = true;
                }
                if (!any)
                    continue;
                item.box = drawn;
            }
            item.order = int(kept.size());
            kept.push_back(item);
        }
        m_Shown = kept;
    }

    const std::vector<Shown>& shown() const { return m_Shown; }

private:
    static bool opaque(cc::CCNode* node)
    {
        if (auto* rgba = dynamic_cast<cc::CCRGBAProtocol*>(node))
            return rgba->getDisplayedOpacity() > 0;
        return true;
    }

    void visit(cc::CCNode* node, cc::CCNode* owner, std::vector<cc::CCRect> clips, std::vector<bool> vertical)
    {
        if (!node->isVisible() || dynamic_cast<cc::CCParticleSystem*>(node))
            return;  // particles are effects, not content

        Shown self;
        self.node = node;
        self.owner = owner;
        self.clips = clips;
        self.vertical = vertical;
        self.box = worldBox(node);
        const bool sized = self.box.size.width > 0 && self.box.size.height > 0;
        bool record = false;
        if (auto* label = dynamic_cast<cc::CCLabelProtocol*>(node)) {
            const char* text = label->getString();
            record = text && *text && opaque(node);
            self.kind = Kind::Text;
        } else if (dynamic_cast<cc::CCMenuItem*>(node) || dynamic_cast<cc::extension::CCControl*>(node)) {
            record = sized;
            self.kind = Kind::Control;
        } else if (auto* sprite = dynamic_cast<cc::CCSprite*>(node)) {
            record = sprite->getTexture() && sized && opaque(node);
        } else if (dynamic_cast<cc::extension::CCScale9Sprite*>(node) || dynamic_cast<cc::CCLayerColor*>(node)) {
            record = sized && opaque(node);
        }
        // A control's pictures and words are its own; a text's glyphs and a scale-nine
        // picture's pieces are the node itself.
        cc::CCNode* childOwner = owner ? owner : (record && self.kind != Kind::Picture ? node : nullptr);
        if (record && (self.kind == Kind::Text || dynamic_cast<cc::extension::CCScale9Sprite*>(node))) {
            self.order = int(m_Shown.size());
            m_Shown.push_back(self);
            return;
        }
        // A clipping node shows its children inside its own box (the stencils the game
        // makes are its box's rectangle).
        if (dynamic_cast<cc::CCClippingNode*>(node) && node->getContentSize().width > 0) {
            clips.push_back(worldBox(node));
            vertical.push_back(true);
        }
        if (auto* scroll = dynamic_cast<cc::extension::CCScrollView*>(node)) {
            if (scroll->isClippingToBounds()) {
                const cc::CCSize view = scroll->getViewSize();
                const cc::CCPoint low = scroll->convertToWorldSpace(cc::CCPointZero);
                const cc::CCPoint high = scroll->convertToWorldSpace(cc::CCPoint(view.width, view.height));
                clips.push_back(cc::CCRect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                                           std::fabs(high.y - low.y)));
                vertical.push_back(scroll->getDirection() != cc::extension::kCCScrollViewDirectionHorizontal);
            }
        }
        node->sortAllChildren();
        cc::CCArray* children = node->getChildren();
        const unsigned int count = children ? children->count() : 0;
        unsigned int i = 0;
        for (; i < count && static_cast<cc::CCNode*>(children->objectAtIndex(i))->getZOrder() < 0; ++i)
            visit(static_cast<cc::CCNode*>(children->objectAtIndex(i)), childOwner, clips, vertical);
        if (record) {
            self.order = int(m_Shown.size());
            m_Shown.push_back(self);
        }
        for (; i < count; ++i)
            visit(static_cast<cc::CCNode*>(children->objectAtIndex(i)), childOwner, clips, vertical);
    }

    std::vector<Shown> m_Shown;
};

// An overlap the layout means, between nodes whose descriptions hold these words.
struct Meant {
    const char* screen;
    const char* first;
    const char* second;
    const char* why;
};

inline bool isDescendant(cc::CCNode* node, cc::CCNode* ancestor)
{
    for (cc::CCNode* up = node ? node->getParent() : nullptr; up; up = up->getParent())
        if (up == ancestor)
            return true;
    return false;
}

// The first of what a screen shows that is not hidden under a picture covering the whole
// screen (a shade behind a dialog).
inline size_t firstShown(const std::vector<Shown>& shown, const cc::CCRect& frame)
{
    size_t first = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].kind == Kind::Picture && contains(shown[i].box, frame))
            first = i;
    return first;
}

// The least height of a line of words: about 14-pixel type, 12 pixels on a display that
// shows the 960-pixel screen 800 pixels tall.
constexpr float kLeastWordHeight = 18;
// How far a control in a list keeps from the edges of the row it lies on.
constexpr float kLeastRowMargin = 4;

inline float area(const cc::CCRect& box) { return box.size.width * box.size.height; }

// The list row (table cell) a node is drawn in, or null.
inline cc::CCNode* rowOf(cc::CCNode* node)
{
    for (cc::CCNode* up = node; up; up = up->getParent())
        if (dynamic_cast<cc::extension::CCTableViewCell*>(up))
            return up;
    return nullptr;
}

// The faults of what a screen shows: each word or control (an "item") that leaves the
// screen, is cut by its list across the list's scrolling, is drawn over by anything, or
// touches a picture, word or control it does not lie wholly on; each word that lies on
// nothing at all or is too small to read; and each control of a list that touches the
// edge of its row. What lies under the last
// picture covering the whole screen (a shade behind a dialog) is not shown and not judged.
inline std::vector<std::string> faults(const std::vector<Shown>& shown, const std::string& screen,
                                       const std::vector<Meant>& meant = {},
                                       const cc::CCRect& frame = cc::CCRect(0, 0, 640, 960))
{
    std::vector<std::string> found;
    const size_t first = firstShown(shown, frame);
    // Where each node shows: inside the views of its lists, or nowhere.
    std::vector<cc::CCRect> seen(shown.size());
    std::vector<bool> visible(shown.size(), false);
    for (size_t i = first; i < shown.size(); ++i) {
        cc::CCRect box = shown[i].box;
        bool inView = true;
        for (size_t c = 0; c < shown[i].clips.size() && inView; ++c) {
            const cc::CCRect& clip = shown[i].clips[c];
            if (!overlaps(box, clip)) {
                inView = false;
                break;
            }
            if (shown[i].kind != Kind::Picture) {
                const bool cutAcross = shown[i].vertical[c] ? (box.getMinX() < clip.getMinX() - 1 || box.getMaxX() > clip.getMaxX() + 1)
                                                            : (box.getMinY() < clip.getMinY() - 1 || box.getMaxY() > clip.getMaxY() + 1);
                if (cutAcross)
                    found.push_back(screen + ": " + describe(shown[i].node) + " " + rectText(box) +
                                    " is cut by the side of its list " + rectText(clip));
            }
            box = intersection(box, clip);
        }
        seen[i] = box;
        visible[i] = inView;
    }
    auto isMeant = [&](const std::string& a, const std::string& b) {
        for (const Meant& m : meant)
            if (screen.find(m.screen) != std::string::npos &&
                ((a.find(m.first) != std::string::npos && b.find(m.second) != std::string::npos) ||
                 (b.find(m.first) != std::string::npos && a.find(m.second) != std::string::npos)))
                return true;
        return false;
    };
    size_t items = 0;
    for (size_t i = first; i < shown.size(); ++i)
        items += shown[i].kind != Kind::Picture && visible[i];
    if (items == 0)
        found.push_back(screen + ": shows no word and no control");
    for (size_t i = first; i < shown.size(); ++i) {
        const Shown& item = shown[i];
        if (item.kind == Kind::Picture || !visible[i])
            continue;
        if (!contains(frame, seen[i]))
            found.push_back(screen + ": " + describe(item.node) + " " + rectText(seen[i]) + " leaves the screen");
        // Words lie on something: a box, a face, or the screen's own ground.
        bool grounded = item.kind != Kind::Text;
        for (size_t j = first; j < i && !grounded; ++j)
            grounded = visible[j] && contains(seen[j], seen[i]) && shown[j].kind != Kind::Text;
        if (!grounded)
            found.push_back(screen + ": " + describe(item.node) + " " + rectText(seen[i]) + " lies on nothing");
        if (item.kind == Kind::Text && item.box.size.height < kLeastWordHeight)
            found.push_back(screen + ": " + describe(item.node) + " " + rectText(item.box) + " is too small to read");
        // A list's row: the smallest picture of the control's list cell drawn before it and
        // holding it, larger than the control.
        cc::CCNode* cell = item.kind == Kind::Control ? rowOf(item.node) : nullptr;
        if (cell) {
            size_t row = i;
            for (size_t j = first; j < i; ++j)
                if (visible[j] && shown[j].kind == Kind::Picture && rowOf(shown[j].node) == cell &&
                    contains(shown[j].box, item.box) && !contains(item.box, shown[j].box) &&
                    (row == i || area(shown[j].box) < area(shown[row].box)))
                    row = j;
            if (row != i) {
                const cc::CCRect& ground = shown[row].box;
                const float margin = std::min(std::min(item.box.getMinX() - ground.getMinX(), ground.getMaxX() - item.box.getMaxX()),
                                              std::min(item.box.getMinY() - ground.getMinY(), ground.getMaxY() - item.box.getMaxY()));
                if (margin < kLeastRowMargin)
                    found.push_back(screen + ": " + describe(item.node) + " " + rectText(item.box) + " touches the edge of its row " +
                                    describe(shown[row].node) + " " + rectText(ground));
            }
        }
        for (size_t j = first; j < shown.size(); ++j) {
            const Shown& other = shown[j];
            if (j == i || !visible[j] || other.owner == item.node || isDescendant(other.node, item.node))
                continue;
            if (!overlaps(seen[i], seen[j]))
                continue;
            // Drawn before it and holding it whole: what it lies on.
            if (j < i && contains(seen[j], seen[i]))
                continue;
            // A word on a control, drawn after it and within it.
            if (item.kind == Kind::Control && other.kind == Kind::Text && j > i && contains(seen[i], seen[j]))
                continue;
            // Two items: judged once.
            if (other.kind != Kind::Picture && j < i)
                continue;
            const std::string a = describe(item.node), b = describe(other.node);
            if (isMeant(a, b))
                continue;
            found.push_back(screen + ": " + a + " " + rectText(seen[i]) + (j > i ? " is under " : " overlaps ") + b + " " +
                            rectText(seen[j]));
        }
    }
    return found;
}

// Words painted into pictures, by frame name: boxes from the picture's top left corner.
using PaintedWords = std::map<std::string, std::vector<cc::CCRect>>;

// A box cut to the views of the lists an item lies in; false where they show none of it.
inline bool inView(const Shown& each, cc::CCRect& box)
{
    for (const cc::CCRect& clip : each.clips) {
        if (!overlaps(box, clip))
            return false;
        box = intersection(box, clip);
    }
    return true;
}

// The screen boxes of the words painted into a picture shown, uncut by its lists.
inline std::vector<cc::CCRect> paintedBoxes(const Shown& each, const PaintedWords& painted)
{
    std::vector<cc::CCRect> boxes;
    auto* sprite = dynamic_cast<cc::CCSprite*>(each.node);
    if (each.kind != Kind::Picture || !sprite)
        return boxes;
    const auto words = painted.find(frameName(sprite));
    if (words == painted.end())
        return boxes;
    const float height = sprite->getContentSize().height;
    for (const cc::CCRect& word : words->second) {
        const cc::CCPoint low = sprite->convertToWorldSpace(cc::CCPoint(word.getMinX(), height - word.getMaxY()));
        const cc::CCPoint high = sprite->convertToWorldSpace(cc::CCPoint(word.getMaxX(), height - word.getMinY()));
        boxes.push_back(cc::CCRect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                                   std::fabs(high.y - low.y)));
    }
    return boxes;
}

// What of the screen under a shade (the last picture covering the whole screen) is drawn
// over by what is shown over the shade. Where the screen under it is still to be read, as
// under a tutorial's spotlight, anything over its words (a list row's too), over the words
// painted into its pictures, or over a button other than the `lit` node's is a fault;
// under a dialog only a word it cuts across (`cutOnly`), half hidden and half showing beside
// it as if the dialog's own. What lies under a dialog's own dimming under the shade is not
// read.
inline std::vector<std::string> shadedWordFaults(const std::vector<Shown>& shown, const std::string& screen, bool cutOnly,
                                                 const PaintedWords& painted = {},
                                                 const cc::CCRect& frame = cc::CCRect(0, 0, 640, 960),
                                                 cc::CCNode* lit = nullptr)
{
    std::vector<std::string> found;
    const size_t shade = firstShown(shown, frame);
    const size_t dimmed = firstShown(std::vector<Shown>(shown.begin(), shown.begin() + shade), frame);
    std::vector<std::pair<std::string, cc::CCRect>> read;
    auto partOfLit = [lit](cc::CCNode* node) {
        for (cc::CCNode* up = node; up; up = up->getParent())
            if (up == lit)
                return true;
        for (cc::CCNode* up = lit; up; up = up->getParent())
            if (up == node)
                return true;
        return false;
    };
    for (size_t i = dimmed; i < shade; ++i) {
        cc::CCRect box = intersection(shown[i].box, frame);
        if (!overlaps(shown[i].box, frame) || !inView(shown[i], box))
            continue;
        if (shown[i].kind == Kind::Text)
            read.push_back({describe(shown[i].node), box});
        if (cutOnly)
            continue;
        // A button is pressed where it is seen: nothing over a spotlight's shade hides one
        // but the one it lights. A list row is judged by its words and buttons: where the
        // rows lie close around the lit one, the arrow may stand on a bare corner of the next.
        if (shown[i].kind == Kind::Control && lit && !partOfLit(shown[i].node))
            read.push_back({"the button " + describe(shown[i].node), box});
        for (cc::CCRect word : paintedBoxes(shown[i], painted))
            if (inView(shown[i], word))
                read.push_back({"the words painted on " + describe(shown[i].node), word});
    }
    for (const auto& [name, box] : read)
        for (size_t j = shade + 1; j < shown.size(); ++j) {
            if (!overlaps(box, shown[j].box) || (cutOnly && contains(shown[j].box, box)))
                continue;
            found.push_back(screen + ": " + name + " " + rectText(box) + " under the shade is " +
                            (contains(shown[j].box, box) ? "covered by " : "cut by ") + describe(shown[j].node) + " " +
                            rectText(shown[j].box));
            break;
        }
    return found;
}

// The figures (words of digits alone) among `figures` that have no word on their line near
// them to say what they count.
inline std::vector<std::string> unnamedFigureFaults(const std::vector<Shown>& shown, const std::string& screen,
                                                    const std::vector<cc::CCNode*>& figures)
{
    auto digitsOnly = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789+-/:%.,") == std::string::npos;
    };
    std::vector<std::string> found;
    for (cc::CCNode* figure : figures) {
        auto* label = dynamic_cast<cc::CCLabelProtocol*>(figure);
        auto at = std::find_if(shown.begin(), shown.end(), [figure](const Shown& each) { return each.node == figure; });
        if (!label || at == shown.end() || !digitsOnly(label->getString()))
            continue;
        const cc::CCRect& box = at->box;
        const float line = box.getMinY() + box.size.height / 2, reach = 3 * box.size.height;
        bool named = false;
        for (const Shown& other : shown) {
            auto* words = dynamic_cast<cc::CCLabelProtocol*>(other.node);
            if (other.kind != Kind::Text || !words || digitsOnly(words->getString()) || other.box.getMinY() > line ||
                other.box.getMaxY() < line)
                continue;
            const float gap = std::max(other.box.getMinX() - box.getMaxX(), box.getMinX() - other.box.getMaxX());
            named = named || gap <= reach;
        }
        if (!named)
            found.push_back(screen + ": " + describe(figure) + " " + rectText(box) + " has no word on its line to name it");
    }
    return found;
}

// The words painted into a picture that something drawn over it hides: a word drawn
// later, or anything the game put inside the picture (a count badge on a button's face).
// The overlap rules above see a painted picture only as a picture, which others may
// overlap; its words are judged here.
inline std::vector<std::string> coveredWordFaults(const std::vector<Shown>& shown, const std::string& screen,
                                                  const PaintedWords& painted, const std::vector<Meant>& meant = {},
                                                  const cc::CCRect& frame = cc::CCRect(0, 0, 640, 960))
{
    std::vector<std::string> found;
    for (size_t i = firstShown(shown, frame); i < shown.size(); ++i) {
        for (cc::CCRect box : paintedBoxes(shown[i], painted)) {
            if (!inView(shown[i], box))
                continue;
            for (size_t j = i + 1; j < shown.size(); ++j) {
                if (shown[j].kind != Kind::Text && !isDescendant(shown[j].node, shown[i].node))
                    continue;
                cc::CCRect over = shown[j].box;
                if (!inView(shown[j], over) || !overlaps(box, over))
                    continue;
                const std::string a = describe(shown[j].node), b = describe(shown[i].node);
                bool excused = false;
                for (const Meant& m : meant)
                    excused = excused || (screen.find(m.screen) != std::string::npos && a.find(m.first) != std::string::npos &&
                                          b.find(m.second) != std::string::npos);
                if (!excused)
                    found.push_back(screen + ": " + a + " " + rectText(over) + " hides the words painted on " + b + " " +
                                    rectText(box));
            }
        }
    }
    return found;
}

// The lists whose rows stand far apart: a row draws much less, along the list's scrolling,
// than the slot its list gives it (the size the list asks of its data source), so the rows
// stand with wide empty bands between them. A list named in `meant` (its screen, the row's
// class, and "row gap" as the second) means its gaps.
inline std::vector<std::string> rowGapFaults(cc::CCNode* root, const std::string& screen,
                                             const std::vector<Meant>& meant = {}, float least = 0.8f)
{
    std::vector<std::string> found;
    std::vector<cc::CCNode*> pending = {root};
    while (!pending.empty()) {
        cc::CCNode* node = pending.back();
        pending.pop_back();
        if (!node->isVisible())
            continue;
        cc::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            pending.push_back(static_cast<cc::CCNode*>(children->objectAtIndex(i)));
        auto* table = dynamic_cast<cc::extension::CCTableView*>(node);
        if (!table || !table->getDataSource() || !table->getContainer())
            continue;
        const bool vertical = table->getDirection() != cc::extension::kCCScrollViewDirectionHorizontal;
        const unsigned int count = table->getDataSource()->numberOfCellsInTableView(table);
        for (unsigned int index = 0; index < count; ++index) {
            cc::extension::CCTableViewCell* cell = table->cellAtIndex(index);
            if (!cell || !cell->isVisible())
                continue;
            // The slot in the screen's units, through the list's own scale.
            const cc::CCSize size = table->getDataSource()->tableCellSizeForIndex(table, index);
            const cc::CCPoint origin = table->getContainer()->convertToWorldSpace(cc::CCPointZero);
            const cc::CCPoint end = table->getContainer()->convertToWorldSpace(
                vertical ? cc::CCPoint(0, size.height) : cc::CCPoint(size.width, 0));
            const float slot = vertical ? std::fabs(end.y - origin.y) : std::fabs(end.x - origin.x);
            float low = 1e9f, high = -1e9f;
            const Walk walk(cell);
            for (const Shown& each : walk.shown()) {
                low = std::min(low, vertical ? each.box.getMinY() : each.box.getMinX());
                high = std::max(high, vertical ? each.box.getMaxY() : each.box.getMaxX());
            }
            const float drawn = high > low ? high - low : 0.0f;
            if (slot <= 0 || drawn >= least * slot)
                break;  // one row judges its list
            const std::string row = describe(cell);
            bool excused = false;
            for (const Meant& m : meant)
                excused = excused || (screen.find(m.screen) != std::string::npos && row.find(m.first) != std::string::npos &&
                                      std::string(m.second) == "row gap");
            if (!excused) {
                std::ostringstream out;
                out << screen << ": " << row << " draws " << std::lround(drawn) << " of the " << std::lround(slot)
                    << " its list gives each row";
                found.push_back(out.str());
            }
            break;
        }
    }
    return found;
}

// The screen's pixels, read back: RGBA rows from the bottom.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// The frame last drawn, read back from its bottom-left corner.
inline Pixels readBack(int width, int height)
{
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgba.resize(size_t(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    return pixels;
}

// The relative luminance of an sRGB colour, 0 to 1.
inline double luminance(const uint8_t* rgb)
{
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        const double c = rgb[i] / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The screen drawn four times: as it shows, without its words, and with its words all
// black and all white. Where the last two differ are the letters, whatever their colour.
struct Drawn {
    Pixels with, without, dark, light;
};

inline int difference(const uint8_t* a, const uint8_t* b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// The contrast ratio (1 to 21) of the words in a box: of their letters, the pixels the
// words changed most against the same pixels without them (1 where words vanish in their
// ground); 0 where they have no letters.
inline double contrast(const Drawn& drawn, const cc::CCRect& box)
{
    const Pixels& with = drawn.with;
    const int left = std::max(0, int(box.getMinX())), bottom = std::max(0, int(box.getMinY()));
    const int right = std::min(with.width, int(std::ceil(box.getMaxX()))), top = std::min(with.height, int(std::ceil(box.getMaxY())));
    std::vector<std::pair<int, std::pair<int, int>>> letters;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x)
            if (difference(drawn.dark.at(x, y), drawn.light.at(x, y)) > 300)
                letters.push_back({difference(with.at(x, y), drawn.without.at(x, y)), {x, y}});
    if (letters.size() < 10)
        return 0;
    // The strongest fifth: the letters' cores, not their smoothed edges.
    std::sort(letters.rbegin(), letters.rend());
    letters.resize(std::max<size_t>(10, letters.size() / 5));
    double shown = 0, ground = 0;
    for (const auto& pixel : letters) {
        shown += luminance(with.at(pixel.second.first, pixel.second.second));
        ground += luminance(drawn.without.at(pixel.second.first, pixel.second.second));
    }
    shown /= double(letters.size());
    ground /= double(letters.size());
    return (std::max(shown, ground) + 0.05) / (std::min(shown, ground) + 0.05);
}

// The words among what a screen shows that do not stand out from their ground. Each word
// draws only its own letters in its box where it overlaps no other (a fault of its own).
inline std::vector<std::string> contrastFaults(const std::vector<Shown>& shown, const std::string& screen, const Drawn& drawn,
                                               double least,
                                               const cc::CCRect& frame = cc::CCRect(0, 0, 640, 960))
{
    std::vector<std::string> found;
    for (size_t i = firstShown(shown, frame); i < shown.size(); ++i) {
        const Shown& item = shown[i];
        if (item.kind != Kind::Text)
            continue;
        cc::CCRect box = item.box;
        bool inView = true;
        for (const cc::CCRect& clip : item.clips) {
            inView = inView && overlaps(box, clip);
            box = intersection(box, clip);
        }
        if (!inView)
            continue;
        // Each half character on its own (half the line's height across), so that one lost
        // on a light patch is not outweighed by the rest.
        double ratio = 0;
        const float step = std::max(8.0f, std::min(box.size.height, 64.0f) / 2);
        for (float x = box.getMinX(); x < box.getMaxX() - 2; x += step) {
            const float width = std::min(step, box.getMaxX() - x);
            const double part = contrast(drawn, cc::CCRect(x, box.getMinY(), width, box.size.height));
            if (part > 0 && (ratio == 0 || part < ratio))
                ratio = part;
        }
        if (ratio > 0 && ratio < least) {
            std::ostringstream out;
            out.precision(2);
            out << screen << ": " << describe(item.node) << " " << rectText(box) << " hardly stands out from its ground (contrast "
                << ratio << ")";
            found.push_back(out.str());
        }
    }
    return found;
}

// What a spotlight leaves lit: the box of the pixels its shade left as they were, where
// there was something bright enough to shade, from the screen drawn without the spotlight
// and with it. An empty box when nothing is lit.
inline cc::CCRect litBox(const Pixels& plain, const Pixels& shaded)
{
    int left = plain.width, right = -1, bottom = plain.height, top = -1;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const uint8_t* a = plain.at(x, y);
            const uint8_t* b = shaded.at(x, y);
            if (a[0] + a[1] + a[2] < 120 || std::abs(a[0] - b[0]) > 8 || std::abs(a[1] - b[1]) > 8 || std::abs(a[2] - b[2]) > 8)
                continue;
            left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
        }
    return right < left ? cc::CCRect() : cc::CCRect(float(left), float(bottom), float(right - left + 1), float(top - bottom + 1));
}

// A spotlight's arrow whose tip (its foot pointing down, its head flipped to point up) is
// off what it lights.
inline std::vector<std::string> arrowTipFaults(cc::CCSprite* arrow, const cc::CCRect& lit, const std::string& screen)
{
    std::vector<std::string> found;
    if (!arrow || !arrow->isVisible())
        return found;
    if (lit.size.width <= 0) {
        found.push_back(screen + ": the spotlight lights nothing");
        return found;
    }
    const cc::CCRect box = worldBox(arrow);
    const float tipX = box.getMinX() + box.size.width / 2, tipY = arrow->isFlipY() ? box.getMaxY() : box.getMinY();
    if (tipX < lit.getMinX() || tipX > lit.getMaxX() || tipY < lit.getMinY() - 2 || tipY > lit.getMaxY() + 2) {
        std::ostringstream out;
        out << screen << ": the arrow's tip (" << std::lround(tipX) << "," << std::lround(tipY) << ") is off what it lights "
            << rectText(lit);
        found.push_back(out.str());
    }
    return found;
}

} // namespace layoutfit
