#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
namespace extension {
class CCScale9Sprite;
}
}

// A count bubble: a label on a nine-slice background that never shrinks below its
// image and widens for long texts.
class BadgeControl : public cc::CCNode,
                     public cc::extension::CCBSelectorResolver,
                     public cc::extension::CCBMemberVariableAssigner,
                     public cc::extension::CCNodeLoaderListener {
public:
    static BadgeControl* create();
    static const char* className() { return "BadgeControl"; }

    // Read from its layout; null, with a log line, when it cannot be.
    static BadgeControl* control();

    void updateBadge(int count);
    void updateBadgeString(const char* text);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::extension::CCScale9Sprite* getBadgeBackground() const { return m_BadgeBackground; }
    cc::CCLabelTTF* getBadgeLabel() const { return m_BadgeLabel; }

private:
    cc::extension::CCScale9Sprite* m_BadgeBackground = nullptr;
    cc::CCLabelTTF* m_BadgeLabel = nullptr;
};

typedef ScreenLoader<BadgeControl, cc::extension::CCNodeLoader> BadgeControlLoader;
