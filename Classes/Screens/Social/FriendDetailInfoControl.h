#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCLayerLoader.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCRefPtr.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "Network/APIDataRecords.h"
#include "Network/AlertControlResponder.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class FriendDetailInfoControl;
class JWCPlayer;
struct FriendInfoCellModel;

// Told when the player confirmed deleting the friend shown.
class FriendDetailInfoControlResponder {
public:
    virtual ~FriendDetailInfoControlResponder() {}
    virtual void onFriendDetailInfoControlDelete(FriendDetailInfoControl* popup) { (void)popup; }
};

// The campaign progress of one difficulty: 0 normal, any other value hard.
struct BaseScenarioStruct {
    int difficulty = 0;
    int chapterId = 0;
};

// A player's heroes and campaign progress as the detail request answers them.
struct FriendScenarios {
    std::vector<CharacterInfo> characters;
    std::vector<BaseScenarioStruct> scenarios;
};

// The modal popup of another player: name, the team's heroes as small cards and the
// latest chapter of each difficulty. A touch beside its panel closes it; opened from the
// friend list it also deletes the friend.
class FriendDetailInfoControl : public cc::CCLayer,
                                public cc::extension::CCBSelectorResolver,
                                public cc::extension::CCBMemberVariableAssigner,
                                public cc::extension::CCNodeLoaderListener,
                                public AlertControlResponder,
                                public NetworkTaskResponder {
public:
    static constexpr int kTouchPriority = -130;

    static FriendDetailInfoControl* create();
    static const char* className() { return "FriendDetailInfoControl"; }
    // "QUV_UIControl_FriendDetailInfo.ccbi"; null, with a log line, when it cannot be read.
    static FriendDetailInfoControl* control();

    ~FriendDetailInfoControl() override;
    bool init() override;

    // Adds the popup to the running scene.
    void show();
    // A friend row: the delete item stays.
    void updateBasicInfo(const FriendInfoCellModel& row);
    // A player known by id and name: no delete item.
    void updatePlayerInfo(unsigned long long uid, const char* name);
    // An arena entry: a computer player's heroes come from their own request.
    void updateJWCPlayerInfo(const JWCPlayer& player);

    void setResponder(FriendDetailInfoControlResponder* responder) { m_Responder = responder; }
    unsigned long long getPlayerUID() const { return m_PlayerUID; }
    const FriendScenarios& getScenarios() const { return m_Scenarios; }

    void onNPCItem(cc::CCObject* sender);
    void onDeleteFriendItem(cc::CCObject* sender);
    void onAlertControlConfirm(AlertControl* alert) override;

    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getPlayerNameLabel() const { return m_PlayerNameLabel.get(); }
    cc::CCLabelTTF* getNormalStageLabel() const { return m_NormalStageLabel.get(); }
    cc::CCLabelTTF* getHardStageLabel() const { return m_HardStageLabel.get(); }
    cc::CCMenu* getHeroMenu() const { return m_NPCReadyMenu.get(); }
    cc::CCMenuItemImage* getDeleteMenuItem() const { return m_DeleteFriendMenuItem.get(); }
    cc::CCSprite* getMainBody() const { return m_MainBody; }

private:
    // Name, empty stage labels and the busy indicator shared by the three updates.
    void beginUpdate(unsigned long long uid, const char* name);
    void updateDetailInfo(const FriendScenarios& scenarios);
    void updateCharactersInfo();

    unsigned long long m_PlayerUID = 0;
    FriendScenarios m_Scenarios;
    FriendDetailInfoControlResponder* m_Responder = nullptr;
    cc::CCRefPtr<cc::CCLabelTTF> m_PlayerNameLabel;
    cc::CCRefPtr<cc::CCMenu> m_NPCReadyMenu;
    cc::CCRefPtr<cc::CCMenu> m_ControlMenu;
    cc::CCRefPtr<cc::CCLabelTTF> m_NormalStageLabel;
    cc::CCRefPtr<cc::CCLabelTTF> m_HardStageLabel;
    cc::CCRefPtr<cc::CCMenuItemImage> m_DeleteFriendMenuItem;
    cc::CCSprite* m_MainBody = nullptr;
};

typedef ScreenLoader<FriendDetailInfoControl, cc::extension::CCLayerLoader> FriendDetailInfoControlLoader;
