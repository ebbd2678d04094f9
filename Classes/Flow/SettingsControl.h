#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/ScreenLoader.h"
#include "UI/TransitionDelegate.h"

namespace cc {
class CCMenu;
class CCMenuItem;
class CCMenuItemImage;
}

class ScrollViewPro;

// The home menu's settings: a scrolling list of the music and sound switches, account
// binding, gift codes, announcements and back to login. The switches act on the device
// at once and are stored locally and on the game server; on opening, the server's copy
// is adopted, or the local one uploaded when the server has none.
class SettingsControl : public cc::CCNode,
                        public cc::extension::CCBSelectorResolver,
                        public cc::extension::CCBMemberVariableAssigner,
                        public cc::extension::CCNodeLoaderListener,
                        public NetworkTaskResponder,
                        public TransitionDelegate {
public:
    // The items' tags.
    enum Item { kMusic = 1, kSound = 2, kBindAccount = 3, kBackToLogin = 4, kGiftCode = 5, kAnnouncements = 6,
                kUserCentre = 10 };

    static SettingsControl* create();
    static const char* className() { return "SettingsControl"; }
    // "QUV_UIControl_Settings.ccbi"; null, with a log line, when it cannot be read.
    static SettingsControl* control();

    ~SettingsControl() override;

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void enterWithAnimation() override;
    void exitWithAnimation(bool remove) override;
    cc::CCNode* getOwner() override { return this; }
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

    void onSettingItem(cc::CCObject* sender);

    ScrollViewPro* getScrollView() const { return m_ScrollView; }
    cc::CCMenu* getItemMenu() const { return m_ItemMenu; }
    cc::CCMenuItemImage* itemWithTag(int tag) const;

private:
    // A switch item looks selected when its setting is on.
    void showSwitch(int tag, bool on);
    void uploadSettings(bool music, bool sound, int mask);

    cc::CCNode* m_TableContainer = nullptr;
    ScrollViewPro* m_ScrollView = nullptr;
    cc::CCMenu* m_ItemMenu = nullptr;
};

typedef ScreenLoader<SettingsControl, cc::extension::CCNodeLoader> SettingsControlLoader;
