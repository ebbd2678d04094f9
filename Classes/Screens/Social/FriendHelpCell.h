#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}

class CardSmallControl;
class FriendHelpCell;
class HumanPlayer;

// Told when a row's help button is pressed.
class FriendHelpCellResponder {
public:
    virtual ~FriendHelpCellResponder() {}
    virtual void onFriendHelpCellSelectHelp(FriendHelpCell* cell) { (void)cell; }
};

// One player of the reinforcement list: name, friend mark, the hero lent with its level,
// and the button that takes that player along.
class FriendHelpCell : public cc::extension::CCTableViewCell,
                       public cc::extension::CCBSelectorResolver,
                       public cc::extension::CCBMemberVariableAssigner,
                       public cc::extension::CCNodeLoaderListener {
public:
    static FriendHelpCell* create();
    static const char* className() { return "FriendHelpCell"; }
    // "QUV_UIControl_FriendHelpCell.ccbi"; null, with a log line, when it cannot be read.
    static FriendHelpCell* control();

    // Shows the player, which stays owned by the list.
    void updateInfo(HumanPlayer* player);
    HumanPlayer* getPlayer() const { return m_Player; }
    void setResponder(FriendHelpCellResponder* responder) { m_Responder = responder; }
    // The help button's face: the node the tutorial points at.
    cc::CCNode* getHelpButtonNode() const;

    void onSelectHelp(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getHelpHeroLabel() const { return m_HelpHeroLabel; }
    cc::CCMenuItemImage* getHelpMenuItem() const { return m_HelpMenuItem; }
    cc::CCSprite* getFriendIcon() const { return m_FriendIcon; }
    CardSmallControl* getAvatarCard() const { return m_AvatarCard; }

private:
    FriendHelpCellResponder* m_Responder = nullptr;
    HumanPlayer* m_Player = nullptr;
    // Not retained: children of the cell's own tree.
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_HelpHeroLabel = nullptr;
    cc::CCMenuItemImage* m_HelpMenuItem = nullptr;
    cc::CCSprite* m_FriendIcon = nullptr;
    CardSmallControl* m_AvatarCard = nullptr;
};

typedef ScreenLoader<FriendHelpCell, cc::extension::CCNodeLoader> FriendHelpCellLoader;
