/*
 * Declares the hero row cell and the responder interface that the roster implements. The row is a
 * table cell loaded from its own layout. It binds its nodes by name, keeps the hero it last
 * showed, and routes its card and button taps through that hero. The responder is stored as a raw
 * pointer set by its owner.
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
class CharacterAttribute;
class NPCInfoControl;
class SunMoonStarControl;

// Every callback has an empty default, so a responder overrides only the ones it needs.
class NPCInfoControlResponder {
public:
    virtual ~NPCInfoControlResponder() {}
    virtual void onNPCInfoControlCheckButton(NPCInfoControl*) {}
    virtual void onNPCInfoControlFightButton(NPCInfoControl*) {}
    virtual void onNPCInfoControlArrangeButton(NPCInfoControl*) {}
};

// A hero row of the roster: card, name, profession, stars, evolution step, level and
// values, whether it fights, and its upgrade and evolve buttons (none for an experience
// hero, which cannot fight). A tap on the card describes the hero.
class NPCInfoControl : public cc::extension::CCTableViewCell,
                       public cc::extension::CCBSelectorResolver,
                       public cc::extension::CCBMemberVariableAssigner,
                       public cc::extension::CCNodeLoaderListener {
public:
    static NPCInfoControl* create();
    static const char* className() { return "NPCInfoControl"; }
    // "QUV_UIControl_NPCInfo.ccbi"; null, with a log line, when it cannot be read.
    static NPCInfoControl* control();

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    // Neither retained nor cleared by the row, so the responder must outlive the row or be reset
    // before it goes.
    void setResponder(NPCInfoControlResponder* responder) { m_Responder = responder; }
    // Can be called again on a reused row. Each call overwrites what the previous hero set.
    void updateInfo(CharacterAttribute* hero, bool fighting);
    void onMenuItem(cc::CCObject* item);
    void onCheckItem(cc::CCObject* item);

    CharacterAttribute* getHero() const { return m_Hero; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getHealthLabel() const { return m_HealthLabel; }
    cc::CCLabelTTF* getAttackLabel() const { return m_AttackLabel; }
    cc::CCLabelTTF* getDefenceLabel() const { return m_DefenceLabel; }
    cc::CCLabelTTF* getFightState() const { return m_FightState; }
    cc::CCLabelTTF* getCannotFightState() const { return m_CannotFightState; }
    cc::CCMenuItemImage* getUpgradeMenuItem() const { return m_UpgradeMenuItem; }
    cc::CCMenuItemImage* getEvolveMenuItem() const { return m_EvolveMenuItem; }
    cc::CCMenuItemImage* getAvatarMenuItem() const { return m_AvatarMenuItem; }
    cc::CCNode* getQualityLevelNode() const { return m_QualityLevelNode; }
    cc::CCSprite* getTypeIcon() const { return m_TypeIcon; }

private:
    NPCInfoControlResponder* m_Responder = nullptr;
    // Not owned. It stays as the last hero passed to updateInfo, null included.
    CharacterAttribute* m_Hero = nullptr;
    // Not retained: children of the row's own tree.
    cc::CCSprite* m_TypeIcon = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCLabelTTF* m_HealthLabel = nullptr;
    cc::CCLabelTTF* m_AttackLabel = nullptr;
    cc::CCLabelTTF* m_DefenceLabel = nullptr;
    cc::CCLabelTTF* m_FightState = nullptr;
    cc::CCLabelTTF* m_CannotFightState = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCMenuItemImage* m_UpgradeMenuItem = nullptr;
    cc::CCMenuItemImage* m_EvolveMenuItem = nullptr;
    // Bound from the layout. The card shown is set on m_AvatarMenuItem instead.
    CardSmallControl* m_Avatar = nullptr;
    cc::CCMenuItemImage* m_AvatarMenuItem = nullptr;
    cc::CCNode* m_StarPlaceholder = nullptr;
    cc::CCNode* m_Background = nullptr;
    cc::CCNode* m_QualityLevelNode = nullptr;
    // Created in onNodeLoaded and owned by m_StarPlaceholder as its child. It stays null without a
    // placeholder.
    SunMoonStarControl* m_StarControl = nullptr;
};

typedef ScreenLoader<NPCInfoControl, cc::extension::CCNodeLoader> NPCInfoControlLoader;
