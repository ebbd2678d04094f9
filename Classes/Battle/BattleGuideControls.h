/*
 * Declares the first-battle tutorial overlays, their responder interfaces and their layout
 * loaders. BattleGuideLayoutOwner supplies the layout reader's callbacks and a map from names to
 * nodes. BattleGuideSwipeControl and BattleGuideTapControl add the two gesture kinds. Each
 * concrete overlay adds its layout file, class name, factories and a single responder. The loader
 * typedefs at the end pair each overlay with the engine loader that readControl uses to build it.
 */
#pragma once

#include <map>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Battle/BattleNodeLoader.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace cc {
// Only a pointer to the menu is stored, so a forward declaration is enough.
class CCMenu;
}

// The five overlays of the first battle's tutorial, each read from its layout and
// waiting for one gesture (a swipe right, a swipe up, or a tap anywhere on its blank
// button) before it tells its responder, the battle scene, which removes it.

class BattleGuideSlideRightControl;
class BattleGuideSlideUpControl;
class BattleGuideEatXiangbingControl;
class BattleGuideCollideControl;
class BattleGuideEatItemControl;

// A responder receives the overlay that saw the gesture; the overlay is held alive only during the
// call, so a responder that keeps it needs its own reference.
class BattleGuideSlideRightControlResponder {
public:
    // The virtual destructor lets a responder be deleted through this interface, as in the other
    // four interfaces.
    virtual ~BattleGuideSlideRightControlResponder() {}
    virtual void onBattleGuideSlideRight(BattleGuideSlideRightControl* control) = 0;
};

class BattleGuideSlideUpControlResponder {
public:
    virtual ~BattleGuideSlideUpControlResponder() {}
    virtual void onBattleGuideSlideUp(BattleGuideSlideUpControl* control) = 0;
};

class BattleGuideEatXiangbingControlResponder {
public:
    virtual ~BattleGuideEatXiangbingControlResponder() {}
    virtual void onBattleGuideEatXiangbing(BattleGuideEatXiangbingControl* control) = 0;
};

class BattleGuideCollideControlResponder {
public:
    virtual ~BattleGuideCollideControlResponder() {}
    virtual void onBattleGuideCollide(BattleGuideCollideControl* control) = 0;
};

class BattleGuideEatItemControlResponder {
public:
    virtual ~BattleGuideEatItemControlResponder() {}
    virtual void onBattleGuideEatItem(BattleGuideEatItemControl* control) = 0;
};

// What both overlay kinds do with their layout: no selectors, every named member kept.
class BattleGuideLayoutOwner : public cc::extension::CCBSelectorResolver,
                               public cc::extension::CCBMemberVariableAssigner,
                               public cc::extension::CCNodeLoaderListener {
public:
    // Null for every selector means no layout button or control is bound to a method; the tap
    // button is wired by hand in onNodeLoaded.
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject*, const char*) override { return nullptr; }
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    // Null for any name that was not assigned during loading.
    cc::CCNode* getMember(const std::string& name) const;

protected:
    // The overlay itself, as the layout's member target.
    virtual cc::CCObject* layoutTarget() = 0;

    // The map holds plain pointers, so it takes no reference to the nodes it lists.
    std::map<std::string, cc::CCNode*> m_Members;
};

// A swipe overlay: the first touch that moves the slide distance from its start decides,
// reported when its direction is the one taught.
class BattleGuideSwipeControl : public cc::CCLayer, public BattleGuideLayoutOwner {
public:
    // Swipe overlays need no wiring after loading.
    void onNodeLoaded(cc::CCNode*, cc::extension::CCNodeLoader*) override {}
    // Began arms tracking, and the first decisive move disarms it.
    void ccTouchesBegan(cc::CCSet* touches, cc::CCEvent* event) override;
    void ccTouchesMoved(cc::CCSet* touches, cc::CCEvent* event) override;
    void ccTouchesEnded(cc::CCSet* touches, cc::CCEvent* event) override;
    void ccTouchesCancelled(cc::CCSet* touches, cc::CCEvent* event) override;
    bool isTracking() const { return m_Tracking; }

protected:
    cc::CCObject* layoutTarget() override { return this; }
    // Whether a swipe of this vector is the one taught.
    virtual bool counts(const cc::CCPoint& delta) const = 0;
    // Tells the responder, when there is one.
    virtual void report() = 0;

    // True from a touch's start until a decisive move, the touch's end or a cancel.
    bool m_Tracking = false;
};

// A tap overlay: its layout's "m_BlankMenu" gets one invisible button over the menu's
// whole area.
class BattleGuideTapControl : public cc::CCNode, public BattleGuideLayoutOwner {
public:
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    // Target of the blank button: any tap on it reports.
    void onBlankMenuItem(cc::CCObject* sender);
    cc::CCMenu* getBlankMenu() const { return m_BlankMenu; }

protected:
    cc::CCObject* layoutTarget() override { return this; }
    virtual void report() = 0;

    // Stays null when the layout lacks the menu, and the overlay then cannot be tapped away.
    cc::CCMenu* m_BlankMenu = nullptr;
};

// kLayoutFile and className let readControl find the layout and check the class of what it built.
class BattleGuideSlideRightControl : public BattleGuideSwipeControl {
public:
    static constexpr const char* kLayoutFile = "QUV_UIControl_BattleGuide_SlideRight.ccbi";
    static const char* className() { return "BattleGuideSlideRightControl"; }
    static BattleGuideSlideRightControl* create();
    static BattleGuideSlideRightControl* control();
    void setResponder(BattleGuideSlideRightControlResponder* responder) { m_Responder = responder; }

protected:
    // Any rightward part of at least one point counts, even in a mostly vertical swipe: a delta of
    // (1,80) counts.
    bool counts(const cc::CCPoint& delta) const override { return delta.x >= 1.0f; }
    void report() override;

private:
    // A plain pointer, so the responder must outlive the overlay or be replaced first.
    BattleGuideSlideRightControlResponder* m_Responder = nullptr;
};

class BattleGuideSlideUpControl : public BattleGuideSwipeControl {
public:
    static constexpr const char* kLayoutFile = "QUV_UIControl_BattleGuide_SlideUp.ccbi";
    static const char* className() { return "BattleGuideSlideUpControl"; }
    static BattleGuideSlideUpControl* create();
    static BattleGuideSlideUpControl* control();
    void setResponder(BattleGuideSlideUpControlResponder* responder) { m_Responder = responder; }

protected:
    // Up means a positive y here: a delta of (40,30) counts and (40,-30) does not.
    bool counts(const cc::CCPoint& delta) const override { return delta.y >= 1.0f; }
    void report() override;

private:
    BattleGuideSlideUpControlResponder* m_Responder = nullptr;
};

// Tap overlays are plain nodes, not layers, so they take no touches themselves; only their blank
// menu takes the tap.
class BattleGuideEatXiangbingControl : public BattleGuideTapControl {
public:
    static constexpr const char* kLayoutFile = "QUV_UIControl_BattleGuide_EatXiangbing.ccbi";
    static const char* className() { return "BattleGuideEatXiangbingControl"; }
    static BattleGuideEatXiangbingControl* create();
    static BattleGuideEatXiangbingControl* control();
    void setResponder(BattleGuideEatXiangbingControlResponder* responder) { m_Responder = responder; }

protected:
    void report() override;

private:
    BattleGuideEatXiangbingControlResponder* m_Responder = nullptr;
};

class BattleGuideCollideControl : public BattleGuideTapControl {
public:
    static constexpr const char* kLayoutFile = "QUV_UIControl_BattleGuide_Collide.ccbi";
    static const char* className() { return "BattleGuideCollideControl"; }
    static BattleGuideCollideControl* create();
    static BattleGuideCollideControl* control();
    void setResponder(BattleGuideCollideControlResponder* responder) { m_Responder = responder; }

protected:
    void report() override;

private:
    BattleGuideCollideControlResponder* m_Responder = nullptr;
};

class BattleGuideEatItemControl : public BattleGuideTapControl {
public:
    static constexpr const char* kLayoutFile = "QUV_UIControl_BattleGuide_EatItem.ccbi";
    static const char* className() { return "BattleGuideEatItemControl"; }
    static BattleGuideEatItemControl* create();
    static BattleGuideEatItemControl* control();
    void setResponder(BattleGuideEatItemControlResponder* responder) { m_Responder = responder; }

protected:
    void report() override;

private:
    BattleGuideEatItemControlResponder* m_Responder = nullptr;
};

// Swipe overlays load as layers so that they receive touch callbacks; tap overlays load as plain
// nodes.
typedef BattleNodeLoader<BattleGuideSlideRightControl, cc::extension::CCLayerLoader> BattleGuideSlideRightControlLoader;
typedef BattleNodeLoader<BattleGuideSlideUpControl, cc::extension::CCLayerLoader> BattleGuideSlideUpControlLoader;
typedef BattleNodeLoader<BattleGuideEatXiangbingControl, cc::extension::CCNodeLoader>
    BattleGuideEatXiangbingControlLoader;
typedef BattleNodeLoader<BattleGuideCollideControl, cc::extension::CCNodeLoader> BattleGuideCollideControlLoader;
typedef BattleNodeLoader<BattleGuideEatItemControl, cc::extension::CCNodeLoader> BattleGuideEatItemControlLoader;
