#pragma once

#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCRefPtr.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCSprite;
}

// The tutorial's spotlight: darkens the screen except the exact shape of one node, points
// an arrow with an optional hint at it, and lets touches through only inside that shape.
// The arrow and hint stand on the side toward the screen's middle unless they would cover
// words, buttons or list rows of the node's screen there; then where they cover least.
// The hole and the touch area follow the node as it is drawn: its position, anchor, size,
// scale and rotation and those of its ancestors.
class GuideSpotLightControl : public cc::CCLayer,
                              public cc::extension::CCBSelectorResolver,
                              public cc::extension::CCBMemberVariableAssigner {
public:
    static GuideSpotLightControl* create();
    static const char* className() { return "GuideSpotLightControl"; }

    // Read from its layout; null, with a log line, when it cannot be.
    static GuideSpotLightControl* control();
    // Over the running scene, at z-order 1.
    void show();

    // Darkens all but the node (held while highlighted); null darkens nothing and lets no
    // touch through.
    void setHighlightNode(cc::CCNode* node);
    void replaceHighlightNode(cc::CCNode* node);
    void layoutArrow();
    void setHintString(const std::string& text);
    void setArrowVisible(bool visible);

    bool init() override;
    // Claims (and swallows) every touch outside the hole.
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;

    cc::CCNode* getHighlightNode() const { return m_HighlightNode.get(); }
    cc::CCSprite* getDarkenSprite() const { return m_DarkenSprite; }
    // The highlight's bounding box on screen, with the node's anchor point.
    cc::CCNode* getTouchArea() const { return m_TouchArea.get(); }
    cc::CCSprite* getArrowSprite() const { return m_ArrowSprite; }
    cc::CCNode* getHintNode() const { return m_HintNode; }
    cc::CCLabelTTF* getHintLabel() const { return m_HintLabel; }
    cc::CCSprite* getHintSprite() const { return m_HintSprite; }

private:
    void removeDarkening();
    // The node drawn as on screen, white, into a texture of the layer's size.
    cc::CCNode* stencilFor(cc::CCNode* node);
    // True when the screen point falls inside the highlighted node's shape box.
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
    // How much of the screen under the spotlight (its words, buttons and list rows) the
    // placement's arrow and hint cover, or leave off the screen.
    float covered(const Placement& placement, const std::vector<cc::CCRect>& keepClear) const;

    cc::CCRefPtr<cc::CCNode> m_HighlightNode;
    cc::CCSprite* m_DarkenSprite = nullptr;
    cc::CCRefPtr<cc::CCNode> m_TouchArea;
    // Screen to the highlighted node's space, as it was when highlighted.
    cc::CCAffineTransform m_ScreenToHighlight = cc::CCAffineTransformIdentity;
    cc::CCSprite* m_ArrowSprite = nullptr;
    cc::CCNode* m_HintNode = nullptr;
    cc::CCLabelTTF* m_HintLabel = nullptr;
    cc::CCSprite* m_HintSprite = nullptr;
    // The hint's x in its layout, where it stands beyond the arrow.
    float m_HintLayoutX = 0;
    bool m_HintLayoutXKnown = false;
};

typedef ScreenLoader<GuideSpotLightControl, cc::extension::CCLayerLoader> GuideSpotLightControlLoader;
