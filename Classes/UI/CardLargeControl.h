#pragma once

#include "base_nodes/CCNode.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "UI/ScreenLoader.h"

namespace cc {
class CCLabelTTF;
class CCSprite;
}

class CharacterAttribute;
class SunMoonStarControl;

// The large hero card: frame, picture, profession, star row and name plate of a hero
// model's base record, with a looping colour over the cards of qualities that have one.
class CardLargeControl : public cc::CCNode,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener {
public:
    static CardLargeControl* create();
    static const char* className() { return "CardLargeControl"; }

    // Read from its layout; null, with a log line, when it cannot be.
    static CardLargeControl* control();

    // A model without a base record shows an empty card: no picture, profession, stars,
    // name or colour (its frame stays), with a log line.
    void updateNPC(unsigned int modelId);
    // The hero's model as its base record has it: the evolved quality is not shown.
    void updateCard(CharacterAttribute* hero);
    // Shows or hides the name plate, hidden after loading.
    void setNameVisible(bool visible);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSprite* getCardFrame() const { return m_CardFrame; }
    cc::CCSprite* getAvatar() const { return m_Avatar; }
    cc::CCSprite* getProfessionSprite() const { return m_ProfessionSprite; }
    cc::CCNode* getStarPlaceholder() const { return m_StarPlaceholder; }
    SunMoonStarControl* getStarControl() const { return m_StarControl; }
    cc::CCNode* getNameNode() const { return m_NameNode; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCSprite* getColorSprite() const { return m_ColorSprite; }

private:
    void showColour(int quality);

    // Not retained: all are children of the card's own tree.
    cc::CCSprite* m_CardFrame = nullptr;
    cc::CCSprite* m_Avatar = nullptr;
    cc::CCSprite* m_ProfessionSprite = nullptr;
    cc::CCNode* m_StarPlaceholder = nullptr;
    SunMoonStarControl* m_StarControl = nullptr;
    cc::CCNode* m_NameNode = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCSprite* m_ColorSprite = nullptr;
};

typedef ScreenLoader<CardLargeControl, cc::extension::CCNodeLoader> CardLargeControlLoader;
