#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCMenuItemImage;
class CCSprite;
}

// The popup of what a brocade bag gave: copper, pills, an item or pieces of one, on a
// panel that takes every touch until its close button removes it.
class JinnangRewardControl : public cc::CCLayer,
                             public cc::extension::CCBSelectorResolver,
                             public cc::extension::CCBMemberVariableAssigner,
                             public cc::extension::CCNodeLoaderListener {
public:
    enum { kTouchPriority = -130 };

    static JinnangRewardControl* create();
    static const char* className() { return "JinnangRewardControl"; }
    // "QUV_UIControl_JinnangReward.ccbi"; null, with a log line, when it cannot be read.
    static JinnangRewardControl* control();

    bool init() override;

    // Each fills its reward node and shows the popup over the main scene.
    void showMoneyReward(unsigned long long coppers);
    void showJJDReward(unsigned long long pills);
    void showEquipReward(unsigned int modelId);
    void showEquipPieceReward(unsigned int modelId);

    void onClose(cc::CCObject* sender);
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSprite* getBody() const { return m_Body; }
    cc::CCMenuItemImage* getCloseButtonMenuItem() const { return m_CloseButtonMenuItem; }
    // The reward node shown on the panel, or null.
    cc::CCNode* getContent() const { return m_Content; }

private:
    void showContent(cc::CCNode* node);
    void showEquipment(int nodeType, unsigned int modelId, cc::CCNode* picture);

    LayoutMembers m_Members;
    // Not retained: children of the popup's own tree.
    cc::CCSprite* m_Body = nullptr;
    cc::CCMenuItemImage* m_CloseButtonMenuItem = nullptr;
    cc::CCNode* m_Content = nullptr;
};

typedef ScreenLoader<JinnangRewardControl, cc::extension::CCLayerLoader> JinnangRewardControlLoader;
