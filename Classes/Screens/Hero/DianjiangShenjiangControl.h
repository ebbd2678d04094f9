#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/GuideFocusObject.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class DianjiangEntranceModel;

// The popup of the top-tier draws over the summoning entrance: one draw or ten, their
// prices ("免费" for one while a free draw is due) and the draws left before the purple
// hero, all read from the entrance's model. A tap outside its panel closes it.
class DianjiangShenjiangControl : public cc::CCLayer,
                                  public cc::extension::CCBSelectorResolver,
                                  public cc::extension::CCBMemberVariableAssigner,
                                  public cc::extension::CCNodeLoaderListener,
                                  public GuideFocusObject {
public:
    enum { kGuideDrawOne = 14 };

    static DianjiangShenjiangControl* create();
    static const char* className() { return "DianjiangShenjiangControl"; }
    // "QUV_UIControl_DianjiangShenjiang.ccbi"; null, with a log line, when it cannot be read.
    static DianjiangShenjiangControl* control();

    ~DianjiangShenjiangControl() override;

    // Adds the popup to the main scene and fills it.
    void show(const DianjiangEntranceModel& model);
    void updateInfo(const DianjiangEntranceModel& model);

    void onDianjiangOne(cc::CCObject* sender);
    void onDianjiangTen(cc::CCObject* sender);
    void onBlankMenuItem(cc::CCObject* sender);
    void respondToDianjiangComplete(cc::CCObject* sender);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    bool isDrawPending() const { return m_DrawPending; }
    cc::CCMenu* getMenu() const { return m_Menu; }
    cc::CCLabelTTF* getRemainTimesLabel() const { return m_RemainTimesLabel; }
    cc::CCLabelTTF* getOneCostLabel() const { return m_DianjiangOneCostLabel; }
    cc::CCLabelTTF* getTenCostLabel() const { return m_DianjiangTenCostLabel; }
    cc::CCMenuItemImage* getOneMenuItem() const { return m_DianjiangOneMenuItem; }
    cc::CCSprite* getPurpleRemainSprite() const { return m_PurpleRemainSprite; }
    cc::CCSprite* getPurpleNoticeSprite() const { return m_PurpleNoticeSprite; }
    cc::CCSprite* getOneCostSprite() const { return m_DianjiangOneCostSprite; }

private:
    void draw(int kind);

    LayoutMembers m_Members;
    // Not retained: children of the popup's own tree.
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCMenu* m_Menu = nullptr;
    cc::CCLabelTTF* m_RemainTimesLabel = nullptr;
    cc::CCLabelTTF* m_DianjiangOneCostLabel = nullptr;
    cc::CCLabelTTF* m_DianjiangTenCostLabel = nullptr;
    cc::CCMenuItemImage* m_DianjiangOneMenuItem = nullptr;
    cc::CCSprite* m_PurpleRemainSprite = nullptr;
    cc::CCSprite* m_PurpleNoticeSprite = nullptr;
    cc::CCSprite* m_DianjiangOneCostSprite = nullptr;
    cc::CCPoint m_PurpleNoticePosition;
    float m_OneCostX = 0;
    bool m_DrawPending = false;
    // The entrance knew the terms of the single and the ten draw when last shown.
    bool m_OneKnown = false;
    bool m_TenKnown = false;
};

typedef ScreenLoader<DianjiangShenjiangControl, cc::extension::CCLayerLoader> DianjiangShenjiangControlLoader;
