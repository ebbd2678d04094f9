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
}

class CardSmallControl;
class CharacterAttribute;
class HeroConsumeCell;

// Told when a row's select button is pressed.
class HeroConsumeCellResponder {
public:
    virtual ~HeroConsumeCellResponder() {}
    virtual void onHeroConsumeCellClickConsume(HeroConsumeCell* cell) = 0;
};

// One hero that may be fed to another: small card, name and values, the select button,
// and a tap on the card that opens the hero's description over the material table.
class HeroConsumeCell : public cc::extension::CCTableViewCell,
                        public cc::extension::CCBSelectorResolver,
                        public cc::extension::CCBMemberVariableAssigner,
                        public cc::extension::CCNodeLoaderListener {
public:
    // Above the material table (-130) and its list (-131).
    static const int kMenuPriority = -132;

    static HeroConsumeCell* create();
    static const char* className() { return "HeroConsumeCell"; }
    // "QUV_UIControl_HeroConsumeCell.ccbi"; null, with a log line, when it cannot be read.
    static HeroConsumeCell* control();

    void setResponder(HeroConsumeCellResponder* responder) { m_Responder = responder; }
    void updateHeroCell(CharacterAttribute* hero);
    CharacterAttribute* getHero() const { return m_Hero; }

    void onConsume(cc::CCObject* sender);
    void onCheckItem(cc::CCObject* sender);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCMenuItemImage* getConsumeMenuItem() const { return m_ConsumeMenuItem; }
    cc::CCMenu* getMenu() const { return m_Menu; }
    cc::CCMenu* getAvatarMenu() const { return m_AvatarMenu; }
    CardSmallControl* getCardAvatar() const { return m_CardAvatar; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getHealthValueLabel() const { return m_HealthValueLabel; }
    cc::CCLabelTTF* getAttackValueLabel() const { return m_AttackValueLabel; }
    cc::CCLabelTTF* getDefenceValueLabel() const { return m_DefenceValueLabel; }

private:
    HeroConsumeCellResponder* m_Responder = nullptr;
    // Not retained: children of the cell's own tree.
    cc::CCMenuItemImage* m_ConsumeMenuItem = nullptr;
    cc::CCMenu* m_Menu = nullptr;
    cc::CCMenu* m_AvatarMenu = nullptr;
    CardSmallControl* m_CardAvatar = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_HealthValueLabel = nullptr;
    cc::CCLabelTTF* m_AttackValueLabel = nullptr;
    cc::CCLabelTTF* m_DefenceValueLabel = nullptr;
    CharacterAttribute* m_Hero = nullptr;
    int m_MenuPriority = kMenuPriority;
};

typedef ScreenLoader<HeroConsumeCell, cc::extension::CCNodeLoader> HeroConsumeCellLoader;
