#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}

class JXLGroup;
class JXLGroupCell;

// Told by a group row's buttons.
class JXLGroupCellResponder {
public:
    virtual ~JXLGroupCellResponder() {}
    virtual void onJXLGroupCellClickActivate(JXLGroupCell*) {}
    virtual void onJXLGroupCellClickCard(JXLGroupCell*, unsigned int) {}
};

// One group of the collection book: its name and members (a card each, a card back for a
// model never held), its bonus, and the activate button or the activated stamp.
class JXLGroupCell : public cc::extension::CCTableViewCell,
                     public cc::extension::CCBSelectorResolver,
                     public cc::extension::CCBMemberVariableAssigner,
                     public cc::extension::CCNodeLoaderListener {
public:
    static const int kMenuPriority = 1;

    static JXLGroupCell* create();
    static const char* className() { return "JXLGroupCell"; }
    // "QUV_UIControl_JXLGroupCell.ccbi"; null, with a log line, when it cannot be read.
    static JXLGroupCell* control();

    void setResponder(JXLGroupCellResponder* responder) { m_Responder = responder; }
    void updateCell(JXLGroup* group);
    JXLGroup* getGroup() const { return m_Group; }

    void onActivate(cc::CCObject* sender);
    void onCard(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCLabelTTF* getGroupTitleLabel() const { return m_GroupTitleLabel; }
    cc::CCLabelTTF* getGroupMemberLabel() const { return m_GroupMemberLabel; }
    cc::CCLabelTTF* getEffectLabel() const { return m_EffectLabel; }
    cc::CCMenuItemImage* getActivateMenuItem() const { return m_ActivateMenuItem; }
    cc::CCMenu* getCardMenu() const { return m_CardMenu; }
    cc::CCSprite* getActivatedSprite() const { return m_ActivatedSprite; }

private:
    JXLGroupCellResponder* m_Responder = nullptr;  // not owned
    JXLGroup* m_Group = nullptr;                   // not owned
    // Not retained: children of the cell's own tree.
    cc::CCLabelTTF* m_GroupTitleLabel = nullptr;
    cc::CCLabelTTF* m_GroupMemberLabel = nullptr;
    cc::CCLabelTTF* m_EffectLabel = nullptr;
    cc::CCMenuItemImage* m_ActivateMenuItem = nullptr;
    cc::CCMenu* m_CardMenu = nullptr;
    cc::CCSprite* m_ActivatedSprite = nullptr;
};

typedef ScreenLoader<JXLGroupCell, cc::extension::CCNodeLoader> JXLGroupCellLoader;
