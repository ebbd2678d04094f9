#pragma once

#include <map>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/GameMenu.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
namespace extension {
class CCEditBox;
}
}

// The new-player menu: choose one of three starting heroes (strategist, warrior,
// archer), read its introduction, type a lord name or draw one from the server, and
// start. The hero items' tags in the layout are the heroes' model ids. The layout's
// members are bound by name into a map and picked out after loading.
class StartMenu : public GameMenu,
                  public cc::extension::CCBSelectorResolver,
                  public cc::extension::CCBMemberVariableAssigner,
                  public cc::extension::CCNodeLoaderListener,
                  public NetworkTaskResponder {
public:
    enum Hero { kNoHero = 0, kStrategist = 1, kWarrior = 2, kArcher = 3 };

    static StartMenu* create();
    static const char* className() { return "StartMenu"; }
    // "QUV_Menu_Start.ccbi"; null, with a log line, when it cannot be read.
    static GameMenu* menu();

    ~StartMenu() override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    void onStart(cc::CCObject* sender);
    void onMenuItem(cc::CCObject* sender);
    void onRandomName(cc::CCObject* sender);
    // The introduction of the hero (1 to 3); "请选择英雄" for any other.
    void updateSelectedHero(int index);

    int getSelectedHero() const { return m_SelectedHero; }
    cc::extension::CCEditBox* getEditBox() const { return m_EditBox; }
    cc::CCLabelTTF* getDescriptionLabel() const { return m_DescriptionLabel; }
    const std::vector<cc::CCMenuItemImage*>& getHeroMenuItems() const { return m_HeroMenuItems; }
    cc::CCMenuItemImage* getStartMenuItem() const { return m_StartMenuItem; }

private:
    template <class T>
    T* member(const char* name) const;

    std::map<std::string, cc::CCNode*> m_Members;
    std::vector<cc::CCMenuItemImage*> m_HeroMenuItems;
    cc::CCLabelTTF* m_DescriptionLabel = nullptr;
    cc::CCMenu* m_NPCMenu = nullptr;
    cc::CCNode* m_NamePlaceholder = nullptr;
    cc::CCMenuItemImage* m_StartMenuItem = nullptr;
    cc::CCMenuItemImage* m_MoushiMenuItem = nullptr;
    cc::CCMenuItemImage* m_ZhanshiMenuItem = nullptr;
    cc::CCMenuItemImage* m_GongshouMenuItem = nullptr;
    cc::extension::CCEditBox* m_EditBox = nullptr;
    int m_SelectedHero = kNoHero;
};

typedef ScreenLoader<StartMenu, cc::extension::CCLayerLoader> StartMenuLoader;
