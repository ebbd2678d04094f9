/*
 * Declares the arena ranking row and the interface it reports taps through. The owning screen
 * creates rows with control(), sets itself as responder and calls updateCell with an entry and a
 * row kind. The row's menu handlers then call back onContestTableCellCheckTeam or
 * onContestTableCellChallenge with the row itself, so the screen can tell which entry was tapped.
 * Layout children are bound by name during loading and exposed through read-only getters.
 */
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
class ContestTableCell;
class JWCPlayer;

// Told by an arena row's buttons.
class ContestTableCellResponder {
public:
    // Both callbacks default to doing nothing, so a responder overrides only the taps it cares
    // about.
    virtual ~ContestTableCellResponder() {}
    virtual void onContestTableCellCheckTeam(ContestTableCell*) {}
    virtual void onContestTableCellChallenge(ContestTableCell*) {}
};

// One entry of the arena's ranking: rank (crowns for the first three), the lead hero's
// card, name, level and combat power; a challenge button on the entries just above the
// player; points, their pay and the exchange button on the player's own row.
class ContestTableCell : public cc::extension::CCTableViewCell,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener {
public:
    // updateCell compares only against kCellChallenge and kCellSelf. Any other value is painted
    // the way kCellPlain is.
    enum CellType { kCellPlain = 1, kCellChallenge = 2, kCellSelf = 3 };

    static ContestTableCell* create();
    static const char* className() { return "ContestTableCell"; }
    // "QUV_UIControl_ContestTableCell.ccbi"; null, with a log line, when it cannot be read.
    static ContestTableCell* control();

    // The responder is stored as a raw pointer, so it must outlive the row or be replaced before
    // it goes away.
    void setResponder(ContestTableCellResponder* responder) { m_Responder = responder; }
    // Can be called again on a reused row. Each call resets the visibility, rank display, card and
    // every label from the given entry.
    void updateCell(const JWCPlayer& entry, CellType type);

    void onCheckTeam(cc::CCObject* sender);
    void onChallenge(cc::CCObject* sender);
    void onExchange(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCNode* getZhandouliNode() const { return m_ZhandouliNode; }
    cc::CCLabelTTF* getZhandouliLabel() const { return m_ZhandouliLabel; }
    cc::CCNode* getRankContainer() const { return m_RankContainer; }
    cc::CCSprite* getRankIcon() const { return m_RankIcon; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getScoreLabel() const { return m_ScoreLabel; }
    cc::CCLabelTTF* getScoreHintLabel() const { return m_ScoreHintLabel; }
    cc::CCLabelTTF* getJifenSalaryLabel() const { return m_JifenSalaryLabel; }
    cc::CCMenuItemImage* getExchangeMenuItem() const { return m_ExchangeMenuItem; }
    cc::CCMenuItemImage* getChallengeMenuItem() const { return m_ChallengeMenuItem; }
    cc::CCMenuItemImage* getAvatarMenuItem() const { return m_AvatarMenuItem; }
    cc::CCSprite* getCellBackground() const { return m_CellBackground; }
    CardSmallControl* getAvatarCard() const { return m_AvatarCard; }

private:
    ContestTableCellResponder* m_Responder = nullptr;  // not owned
    // Not retained: children of the cell's own tree.
    cc::CCNode* m_ZhandouliNode = nullptr;
    cc::CCLabelTTF* m_ZhandouliLabel = nullptr;
    cc::CCNode* m_RankContainer = nullptr;
    cc::CCSprite* m_RankIcon = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCNode* m_CharacterNode = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_ScoreLabel = nullptr;
    cc::CCLabelTTF* m_ScoreHintLabel = nullptr;
    cc::CCLabelTTF* m_JifenSalaryLabel = nullptr;
    cc::CCMenuItemImage* m_ExchangeMenuItem = nullptr;
    cc::CCMenuItemImage* m_ChallengeMenuItem = nullptr;
    cc::CCMenuItemImage* m_AvatarMenuItem = nullptr;
    cc::CCSprite* m_CellBackground = nullptr;
    // Made in onNodeLoaded rather than bound from the layout, and used as the avatar item's normal
    // image. It stays null when the card layout cannot be read.
    CardSmallControl* m_AvatarCard = nullptr;
};

typedef ScreenLoader<ContestTableCell, cc::extension::CCNodeLoader> ContestTableCellLoader;
