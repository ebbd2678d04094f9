#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Flow/FlowScreens.h"
#include "Network/GonggaoControlResponder.h"
#include "UI/LayoutMembers.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
namespace extension {
class CCScrollView;
}
}

// One titled announcement inside the announcements popup, as tall as its text.
class GonggaoBodyControl : public cc::CCNode,
                           public cc::extension::CCBSelectorResolver,
                           public cc::extension::CCBMemberVariableAssigner,
                           public cc::extension::CCNodeLoaderListener {
public:
    static GonggaoBodyControl* create();
    static const char* className() { return "GonggaoBodyControl"; }
    // "QUV_UIControl_GonggaoBody.ccbi"; null, with a log line, when it cannot be read.
    static GonggaoBodyControl* control();

    void updateGonggao(const char* title, const char* content);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getTitleLabel() const { return m_TitleLabel; }
    cc::CCLabelTTF* getContentLabel() const { return m_ContentLabel; }
    cc::CCNode* getTitleContainer() const { return m_TitleContainer; }

private:
    LayoutMembers m_Members;
    cc::CCNode* m_TitleContainer = nullptr;
    cc::CCLabelTTF* m_TitleLabel = nullptr;
    cc::CCLabelTTF* m_ContentLabel = nullptr;
    // The layout's room above the text: its height less the text's place.
    float m_Gap = 0;
};

// The announcement popup: a list of titled announcements, or one plain text (the change
// log of a version no longer served), closed by its confirm button.
class GonggaoControl : public cc::CCNode,
                       public cc::extension::CCBSelectorResolver,
                       public cc::extension::CCBMemberVariableAssigner,
                       public cc::extension::CCNodeLoaderListener {
public:
    static constexpr int kTouchPriority = -138;

    static GonggaoControl* create();
    static const char* className() { return "GonggaoControl"; }
    // "QUV_UIControl_Gonggao.ccbi"; null, with a log line, when it cannot be read.
    static GonggaoControl* control();

    // Adds the popup to the main scene, above the menus.
    void show();
    void setResponder(GonggaoControlResponder* responder) { m_Responder = responder; }
    void updateGonggao(const char* text);
    void updateGonggaoList(const GonggaoControlModel& model);
    void onConfirm(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::extension::CCScrollView* getScrollView() const { return m_ScrollView; }
    cc::CCLabelTTF* getTextLabel() const { return m_TextLabel; }
    cc::CCNode* getBody() const { return m_GonggaoBody; }
    cc::CCMenu* getBlankMenu() const { return m_BlankMenu; }
    cc::CCMenuItemImage* getConfirmMenuItem() const { return m_ConfirmMenuItem; }
    const std::vector<std::pair<std::string, std::string>>& getEntries() const { return m_Entries; }

private:
    GonggaoControlResponder* m_Responder = nullptr;
    LayoutMembers m_Members;
    std::vector<std::pair<std::string, std::string>> m_Entries;
    cc::CCMenu* m_BlankMenu = nullptr;
    cc::CCNode* m_GonggaoBody = nullptr;
    cc::CCMenuItemImage* m_ConfirmMenuItem = nullptr;
    cc::extension::CCScrollView* m_ScrollView = nullptr;
    cc::CCLabelTTF* m_TextLabel = nullptr;
};

typedef ScreenLoader<GonggaoBodyControl, cc::extension::CCNodeLoader> GonggaoBodyControlLoader;
typedef ScreenLoader<GonggaoControl, cc::extension::CCNodeLoader> GonggaoControlLoader;
