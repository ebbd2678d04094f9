/*
 * Declares the player-row cell of the friend list and friend search, together with the interface
 * its owner implements to hear the row's buttons. The cell keeps plain pointers to nodes of its
 * own layout, bound by name during loading, plus one pointer to its responder; the getters expose
 * those nodes to the owner. Rows are filled from a FriendInfoCellModel and shaped per list through
 * the visibility setters.
 */
#pragma once

#include <map>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "Screens/Social/FriendInfoCellModel.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class CardSmallControl;
class FriendInfoCell;

// Told of a player row's buttons.
class FriendInfoCellResponder {
public:
    // Each callback has an empty default, so a responder overrides only the buttons its list uses.
    virtual ~FriendInfoCellResponder() {}
    // The cast to void keeps the unused parameter from drawing a warning.
    virtual void onFriendInfoCellGetPower(FriendInfoCell* cell) { (void)cell; }
    virtual void onFriendInfoCellInvite(FriendInfoCell* cell) { (void)cell; }
    virtual void onFriendInfoCellSendPower(FriendInfoCell* cell) { (void)cell; }
    virtual void onFriendInfoCellAvatar(FriendInfoCell* cell) { (void)cell; }
};

// One player of the friend list or the friend search: avatar card, name, level and battle
// power; the friend list shows the stamina buttons, the search the invitation.
class FriendInfoCell : public cc::extension::CCTableViewCell,
                       public cc::extension::CCBSelectorResolver,
                       public cc::extension::CCBMemberVariableAssigner,
                       public cc::extension::CCNodeLoaderListener {
public:
    static FriendInfoCell* create();
    static const char* className() { return "FriendInfoCell"; }
    // "QUV_UIControl_FriendInfoCell.ccbi"; null, with a log line, when it cannot be read.
    static FriendInfoCell* control();

    // The responder is a plain pointer, not retained, so it has to stay valid while the cell can
    // be tapped.
    void setResponder(FriendInfoCellResponder* responder) { m_Responder = responder; }
    // Sets name, battle power, level and avatar card; which buttons show is left to the setters
    // below.
    void updateFriendInfo(const FriendInfoCellModel& row);
    void setInviteVisible(bool visible);
    // Toggles the stamina menu as a whole; the next two toggle the get and send items one by one.
    void setTiliMenuVisible(bool visible);
    void setGetPowerVisible(bool visible);
    void setSendPowerVisible(bool visible);
    // The icon for stamina already collected from this friend.
    void setReceivedVisible(bool visible);

    // Layout callbacks, bound by name in onResolveCCBCCMenuItemSelector; each forwards to the
    // matching responder method.
    void onGetPower(cc::CCObject* sender);
    void onInvite(cc::CCObject* sender);
    void onSendPower(cc::CCObject* sender);
    void onAvatar(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getZhandouliLabel() const { return m_ZhandouliLabel; }
    cc::CCMenu* getTiliMenu() const { return m_TiliMenu; }
    cc::CCMenu* getInviteMenu() const { return m_InviteMenu; }
    cc::CCMenuItemImage* getGetPowerMenuItem() const { return m_GetPowerMenuItem; }
    cc::CCMenuItemImage* getSendPowerMenuItem() const { return m_SendPowerMenuItem; }
    cc::CCMenuItemImage* getAvatarMenuItem() const { return m_AvatarMenuItem; }
    cc::CCSprite* getReceivedIcon() const { return m_SpriteForReceivedIcon; }
    // The card made in onNodeLoaded; null if it could not be made.
    CardSmallControl* getAvatarCard() const { return m_AvatarCard; }

private:
    // Null until setResponder; taps are dropped while it is null.
    FriendInfoCellResponder* m_Responder = nullptr;
    // Children of the cell's own tree, not retained.
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_ZhandouliLabel = nullptr;
    cc::CCMenu* m_InviteMenu = nullptr;
    cc::CCMenu* m_TiliMenu = nullptr;
    cc::CCSprite* m_SpriteForReceivedIcon = nullptr;
    // A sprite shown and hidden together with the invitation menu, not a menu item.
    cc::CCSprite* m_InviteButton = nullptr;
    cc::CCMenuItemImage* m_GetPowerMenuItem = nullptr;
    cc::CCMenuItemImage* m_InviteMenuItem = nullptr;
    cc::CCMenuItemImage* m_SendPowerMenuItem = nullptr;
    cc::CCMenuItemImage* m_AvatarMenuItem = nullptr;
    // Built in onNodeLoaded instead of being bound from the layout.
    CardSmallControl* m_AvatarCard = nullptr;
};

typedef ScreenLoader<FriendInfoCell, cc::extension::CCNodeLoader> FriendInfoCellLoader;
