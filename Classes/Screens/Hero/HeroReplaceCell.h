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

class CardSmallControl;
class CharacterAttribute;
class HeroReplaceCell;

// Told when a row's pick button is pressed.
class HeroReplaceCellResponder {
public:
    virtual ~HeroReplaceCellResponder() {}
    virtual void onHeroReplaceCellClickReplace(HeroReplaceCell* cell) = 0;
};

// One hero that may join the fight team: small card, name, profession and values, the
// pick button, and a tap on the card that opens the hero's description.
class HeroReplaceCell : public cc::extension::CCTableViewCell,
                        public cc::extension::CCBSelectorResolver,
                        public cc::extension::CCBMemberVariableAssigner,
                        public cc::extension::CCNodeLoaderListener {
public:
    static HeroReplaceCell* create();
    static const char* className() { return "HeroReplaceCell"; }
    // "QUV_UIControl_HeroReplaceCell.ccbi"; null, with a log line, when it cannot be read.
    static HeroReplaceCell* control();

    virtual void enableControl();
    virtual void disableControl();

    void setResponder(HeroReplaceCellResponder* responder) { m_Responder = responder; }
    // Shows the hero, which stays owned by the account.
    void updateHeroCell(CharacterAttribute* hero);
    CharacterAttribute* getHero() const { return m_Hero; }
    // The pick button's face: the node the tutorial points at.
    cc::CCNode* getShangzhenNode() const;

    void onReplace(cc::CCObject* sender);
    void onCheckItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCMenuItemImage* getReplaceMenuItem() const { return m_ReplaceMenuItem; }
    cc::CCMenu* getMenu() const { return m_Menu; }
    CardSmallControl* getCardAvatar() const { return m_CardAvatar; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getHealthValueLabel() const { return m_HealthValueLabel; }
    cc::CCLabelTTF* getAttackValueLabel() const { return m_AttackValueLabel; }
    cc::CCLabelTTF* getDefenceValueLabel() const { return m_DefenceValueLabel; }
    cc::CCSprite* getTypeIcon() const { return m_TypeIcon; }

private:
    HeroReplaceCellResponder* m_Responder = nullptr;
    // Not retained: children of the cell's own tree.
    cc::CCMenuItemImage* m_ReplaceMenuItem = nullptr;
    cc::CCMenu* m_Menu = nullptr;
    CardSmallControl* m_CardAvatar = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_HealthValueLabel = nullptr;
    cc::CCLabelTTF* m_AttackValueLabel = nullptr;
    cc::CCLabelTTF* m_DefenceValueLabel = nullptr;
    cc::CCSprite* m_TypeIcon = nullptr;
    CharacterAttribute* m_Hero = nullptr;
};

typedef ScreenLoader<HeroReplaceCell, cc::extension::CCNodeLoader> HeroReplaceCellLoader;
