#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCRefPtr.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "touch_dispatcher/CCTouch.h"
#include "UI/GuideFocus.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCRenderTexture;
class CCSprite;
}

// The tutorial's spotlight: darkens the screen except the exact shape of one node, points
// an arrow with an optional hint at what of it is drawn, and lets touches through only
// inside that node. The arrow and hint stand on the side toward the screen's middle unless
// they would cover words, buttons or list rows shown under the spotlight there; then where
// they cover least. The hole and the touch area follow the node as it is drawn: its
// position, anchor, size, scale and rotation and those of its ancestors. The touch area is
// where the node stands in every frame; the hole and the arrow, made once, are made again
// within kFollowTime of the node's moving from where they were made, however it animates
// meanwhile, but not for a node that only breathes or turns where they were made. The arrow
// and hint fade in once the node stands where they were made (not while its screen brings
// it in) and are hidden while it stands away; but a node lit for kOpeningTime without
// resting anywhere is pointed at where it was last made, and followed. What a scroll view
// clips of the node is neither lit nor let through.
//
// It holds the screen only while it lights something: while its node is on the running
// screen it is drawn and swallows every touch outside the node; while the node's button is
// held down it stays as it was until the tap ends. A node its list scrolled out of sight
// is not lit, but still holds the screen while a drag of that list, along its direction
// and within its content, can bring it back: the shade is drawn without a hole or an
// arrow, and a finger on that list scrolls it and nothing else. A table's row is followed
// from cell to cell as its table gives it one, the cell handed to another row never lit;
// while it has none, it is out of sight as such a node. Without a node (none
// offered yet, a node no screen shows, or one out of sight that no drag brings back) it
// draws nothing and, once the screen that offers it has had kOpeningTime to open
// since the spotlight was shown or given a node, takes no touch: a spotlight waiting for a
// screen that never comes never locks the player out.
class GuideSpotLightControl : public cc::CCLayer,
                              public cc::extension::CCBSelectorResolver,
                              public cc::extension::CCBMemberVariableAssigner {
public:
    // What the arrow and words should cover least: boxes the screen shows under the
    // spotlight, each with what covering a unit of it costs; and panels, across whose edge
    // the words should not lie, with what a unit lying across costs.
    struct Clear {
        cc::CCRect box;
        float weight = 0;
        bool panel = false;
    };
    using KeepClear = std::vector<Clear>;

    static GuideSpotLightControl* create();
    static const char* className() { return "GuideSpotLightControl"; }

    // Read from its layout; null, with a log line, when it cannot be.
    static GuideSpotLightControl* control();
    // Over the running scene, at z-order 1.
    void show();

    // How long a spotlight without a node on screen holds the touches: a screen's opening.
    static constexpr float kOpeningTime = 1.0f;
    // How long a lit node stands away from where it was baked before it is baked again,
    // though it never rests (it breathes on a panel that slid). Each wait counts from the
    // last bake, so that a node is baked no more than four times a second.
    static constexpr float kFollowTime = 0.4f;
    // Its node is on the running screen: drawn, shown and visible up to the scene, or the
    // face of a button held down (hidden under the finger while the tap lasts), and not
    // scrolled out of what its scroll views show.
    bool isLit() const;
    // It swallows touches outside its node: lit, its node scrolled out of sight, or its
    // node's screen still opening.
    bool holdsTouches() const;

    // Darkens all but the node (held while highlighted), or the node of the row's cell;
    // nothing to point at darkens nothing and lets no touch through.
    void setHighlight(const GuideFocus& focus);
    void replaceHighlight(const GuideFocus& focus);
    void setHighlightNode(cc::CCNode* node) { setHighlight(GuideFocus(node)); }
    void replaceHighlightNode(cc::CCNode* node) { replaceHighlight(GuideFocus(node)); }
    void layoutArrow();
    void setHintString(const std::string& text);
    void setArrowVisible(bool visible);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit() override;
    // Claims (and swallows) every touch outside the hole while it holds the touches; with
    // its node scrolled out of sight, passes one on the list that hides it to that list.
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchCancelled(cc::CCTouch* touch, cc::CCEvent* event) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;

    const GuideFocus& getHighlight() const { return m_Focus; }
    // What is lit: the node, or the node of the cell the row had when last followed.
    cc::CCNode* getHighlightNode() const { return m_HighlightNode.get(); }
    cc::CCSprite* getDarkenSprite() const { return m_DarkenSprite; }
    // The highlight's bounding box on screen, with the node's anchor point.
    cc::CCNode* getTouchArea() const { return m_TouchArea.get(); }
    // What of the highlight is drawn, on screen: what the arrow points at.
    const cc::CCRect& getLitBox() const { return m_LitBox; }
    cc::CCSprite* getArrowSprite() const { return m_ArrowSprite; }
    cc::CCNode* getHintNode() const { return m_HintNode; }
    cc::CCLabelTTF* getHintLabel() const { return m_HintLabel; }
    cc::CCSprite* getHintSprite() const { return m_HintSprite; }

private:
    // The node of the focus as it is now: for a row, that of its cell now, which may not
    // be the one last lit.
    cc::CCNode* focusNode() const { return m_Focus.currentNode(); }
    // The row has another cell than when last lit, or none: the new one is lit, and nothing
    // while it has none.
    void followRow();
    // The darkening and the touch area made from the node as it stands now, and the arrow
    // laid out; without a node, for a row out of sight, a darkening without a hole. False
    // when there is nothing to darken or the darkening cannot be made.
    bool bake();
    // Baked again where the node stands now, while lit.
    void bakeAgain();
    // The touch area over the node's box as the transform puts it on screen.
    void placeTouchArea(const cc::CCAffineTransform& nodeToScreen);
    void removeDarkening();
    // The node drawn as on screen, white, into a texture of the layer's size, but for what
    // falls outside the area shown; m_LitBox becomes what it drew of its box on screen.
    cc::CCNode* stencilFor(cc::CCNode* node, const cc::CCRect& box, const cc::CCRect& shown);
    cc::CCRect drawnWithin(cc::CCRenderTexture* stencil, const cc::CCRect& box) const;
    // The layer's rect: the screen.
    cc::CCRect screenRect() const;
    // The list whose drag, along its direction and within its content, can bring the node,
    // on the running screen and scrolled out of sight, back into it; else null.
    cc::extension::CCScrollView* hidingList() const;
    // The arrow and words faded in where they were laid out, or hidden.
    void setPointing(bool pointing);
    // The finger passed to the list ends or is cancelled there.
    void letGoOfList(cc::CCTouch* touch, cc::CCEvent* event, bool ended);
    // True when the screen point falls inside the highlighted node's shape box, where the
    // scroll views that hold it show it.
    bool insideHighlight(const cc::CCPoint& location) const;
    // The arrow at the highlight's edge on one side (above it, pointing down, or below it,
    // pointing up), the hint beyond the arrow.
    struct Placement {
        cc::CCPoint arrow;
        bool flipped = false;
        cc::CCPoint hint;
    };
    Placement farSide(const cc::CCRect& area, bool above) const;
    // The arrow at the highlight's edge, the hint beside it, to its right or its left.
    Placement besideArrow(const cc::CCRect& area, bool above, bool hintRight) const;
    // The hint beside the arrow a step or more from the highlight's edge; the arrow along
    // the highlight's edge, the hint further beyond it; on both sides.
    void furtherPlaces(const cc::CCRect& area, bool above, std::vector<Placement>& places) const;
    // How much of the screen under the spotlight (its words, buttons and list rows, each
    // box with what a unit of it weighs) the placement's arrow and hint cover, or leave off
    // the screen, and how much of the hint lies across a panel's edge.
    float covered(const Placement& placement, const KeepClear& keepClear) const;
    // The words, buttons, list rows and panels the running scene shows under the spotlight.
    KeepClear keepClearNow() const;

    GuideFocus m_Focus;
    cc::CCRefPtr<cc::CCNode> m_HighlightNode;
    cc::CCSprite* m_DarkenSprite = nullptr;
    cc::CCRefPtr<cc::CCNode> m_TouchArea;
    cc::CCRect m_LitBox;
    // The node's transform to the screen when baked, and where it last stopped, lit, with
    // how long it has stayed there; how long it has stood, lit, away from where it was baked.
    cc::CCAffineTransform m_BakedTransform = cc::CCAffineTransformIdentity;
    cc::CCAffineTransform m_StillTransform = cc::CCAffineTransformIdentity;
    float m_StillTime = 0;
    float m_AwayTime = 0;
    // Where the node and its ancestors were put when baked.
    cc::CCPoint m_BakedPlace;
    // What of the screen the scroll views holding the node showed when baked.
    cc::CCRect m_BakedShown;
    // Since it was shown or given a node, or its node left the screen, without a node lit.
    float m_UnlitTime = 0;
    // The list a finger scrolls through the spotlight while the node is out of sight.
    cc::CCRefPtr<cc::extension::CCScrollView> m_DraggedList;
    cc::CCRefPtr<cc::CCTouch> m_ListTouch;
    // Lit since it was baked; what the screens showed under it when the arrow and words
    // were laid out, and on the last frame.
    float m_SinceBaked = 0;
    KeepClear m_LaidOutAround;
    KeepClear m_LastKeepClear;
    // The arrow and words shown: the node has stood where they were laid out since, or
    // it is followed. How long it has been lit without resting; followed, as a node that
    // has not rested for a screen's opening, until it rests where it was baked.
    bool m_Pointing = false;
    float m_RestlessTime = 0;
    bool m_Following = false;
    cc::CCSprite* m_ArrowSprite = nullptr;
    cc::CCNode* m_HintNode = nullptr;
    cc::CCLabelTTF* m_HintLabel = nullptr;
    cc::CCSprite* m_HintSprite = nullptr;
    // The hint's x in its layout, where it stands beyond the arrow.
    float m_HintLayoutX = 0;
    bool m_HintLayoutXKnown = false;
};

typedef ScreenLoader<GuideSpotLightControl, cc::extension::CCLayerLoader> GuideSpotLightControlLoader;
