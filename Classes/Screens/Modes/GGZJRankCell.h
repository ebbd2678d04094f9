/*
 * Declares a ladder ranking row, its data model and the interface through which the row reports a
 * tap on its card. control() reads the row layout; onAssignCCBMemberVariable and onNodeLoaded bind
 * its parts; updateCell fills them from one model. The table that owns the rows sets itself as
 * responder and maps a tapped cell back to its model by the cell's index.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>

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
class GGZJRankCell;

// One player of the ladder's ranking as the server ranked them.
struct GGZJRankCellModel {
    // Kept by updateCell, so getUid reports the player the row last showed.
    uint64_t uid = 0;
    std::string nickname;
    int characterModelId = 0;
    int level = 0;
    int stage = 0;
    // 1 to 3 show a crown; 0 shows no crown; larger ranks show a number.
    uint64_t rank = 0;
    // Signed here, though the cell prints it as unsigned.
    int64_t points = 0;
    uint64_t battlePower = 0;
    int tries = 0;
};

// Implemented by whoever lists the rows; called with the tapped cell.
class GGZJRankCellResponder {
public:
    virtual ~GGZJRankCellResponder() {}
    virtual void onGGZJRankCellCheckTeam(GGZJRankCell* cell) = 0;
};

// A row of the ranking: crown or rank number, the lead character's card, name, level,
// levels passed, points and battle power; the card opens the player's details.
class GGZJRankCell : public cc::extension::CCTableViewCell,
                     public cc::extension::CCBSelectorResolver,
                     public cc::extension::CCBMemberVariableAssigner,
                     public cc::extension::CCNodeLoaderListener {
public:
    static GGZJRankCell* create();
    static const char* className() { return "GGZJRankCell"; }
    // "QUV_UIControl_GGZJRankCell.ccbi"; null, with a log line, when it cannot be read.
    static GGZJRankCell* control();

    void updateCell(const GGZJRankCellModel& row);
    // Not owned; the responder must outlive the cell or be cleared.
    void setResponder(GGZJRankCellResponder* responder) { m_Responder = responder; }
    uint64_t getUid() const { return m_Uid; }
    void onAvatar(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSprite* getRankIcon() const { return m_RankIcon; }
    cc::CCNode* getRankIconContainer() const { return m_RankIconContainer; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getFinishedCountLabel() const { return m_FinishedCountLabel; }
    cc::CCLabelTTF* getPointCountLabel() const { return m_PointCountLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getZhandouliLabel() const { return m_ZhandouliLabel; }
    // The card created in onNodeLoaded, null before loading.
    CardSmallControl* getAvatarCard() const { return m_AvatarCard; }
    cc::CCMenuItemImage* getAvatarMenuItem() const { return m_AvatarMenuItem; }

private:
    // Not owned.
    GGZJRankCellResponder* m_Responder = nullptr;
    uint64_t m_Uid = 0;
    std::map<std::string, cc::CCNode*> m_Members;  // not retained
    cc::CCSprite* m_RankIcon = nullptr;
    cc::CCNode* m_RankIconContainer = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_FinishedCountLabel = nullptr;
    cc::CCLabelTTF* m_PointCountLabel = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_ZhandouliLabel = nullptr;
    // Made by onNodeLoaded, not assigned by the layout.
    CardSmallControl* m_AvatarCard = nullptr;
    cc::CCMenuItemImage* m_AvatarMenuItem = nullptr;
};

typedef ScreenLoader<GGZJRankCell, cc::extension::CCNodeLoader> GGZJRankCellLoader;
