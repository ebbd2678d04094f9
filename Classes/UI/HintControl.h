#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCSprite;
}

// A short text that rises, stays two seconds and fades ("toast"), taking no touch. One
// shows at a time: a new hint replaces the one on screen.
class HintControl : public cc::CCLayer,
                    public cc::extension::CCBSelectorResolver,
                    public cc::extension::CCBMemberVariableAssigner {
public:
    static HintControl* create();
    static const char* className() { return "HintControl"; }

    // Shows the text in a fresh hint over the running scene, its body tall enough for
    // every line; nothing, with a log line, when the text is empty or the layout cannot be
    // read, nor while an alert already says the same (the server cannot be reached).
    static void showHint(const char* text);
    static void hideHint();
    // Hides the hint on screen when it shows exactly this text.
    static void hideHintSaying(const char* text);
    // Hints shown and not yet hidden (0 or 1); the one shown, or null.
    static int getHintCount() { return m_HintCount; }
    static HintControl* getSharedHint() { return m_SharedHint; }

    void show();
    void actionDidFinished();

    bool init() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;

    cc::CCLabelTTF* getHintLabel() const { return m_HintLabel; }
    cc::CCSprite* getHintBody() const { return m_HintBody; }

private:
    static int m_HintCount;
    static HintControl* m_SharedHint;

    // The body grown (never shrunk below its layout's size) to hold the words with a
    // margin; words inside it keep their own size.
    void fitBodyToWords();
    float m_LaidOutBodyScaleY = 0;  // 0 until first fitted
    float m_LaidOutLabelScaleY = 1;

    cc::CCLabelTTF* m_HintLabel = nullptr;
    cc::CCSprite* m_HintBody = nullptr;
};

typedef ScreenLoader<HintControl, cc::extension::CCLayerLoader> HintControlLoader;
