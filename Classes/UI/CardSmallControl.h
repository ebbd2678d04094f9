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
class CCSpriteFrame;
}

class CharacterAttribute;

// The small card of a hero or an equipment item: a frame by quality, the picture
// hanging from the top of its placeholder and cut to it, the level badge, the name and a
// hero-soul mark. Every update overwrites what the card shows.
class CardSmallControl : public cc::CCNode,
                         public cc::extension::CCBSelectorResolver,
                         public cc::extension::CCBMemberVariableAssigner,
                         public cc::extension::CCNodeLoaderListener {
public:
    static CardSmallControl* create();
    static const char* className() { return "CardSmallControl"; }

    // Read from its layout; null, with a log line, when it cannot be.
    static CardSmallControl* control();

    // The sixth argument is taken and means nothing; callers pass it. A null avatar
    // leaves the card without a picture.
    void updateCard(int quality, cc::CCSpriteFrame* avatar, int level, const char* name, bool showLevel, bool,
                    bool showName);
    // The hero's current quality, picture (walk-down pose when it has no ready pose),
    // level and name; the level and name keep the visibility they had.
    void updateCard(CharacterAttribute* hero);

    void setLevelVisible(bool visible);
    void setNameVisible(bool visible);
    // The name goes down to the level badge's height.
    void setNameLabelAtBelow();
    void setSoulVisible(bool visible);
    // The quality's soul mark; a quality without one leaves the mark as it was.
    void updateSoul(int quality);

    cc::SEL_MenuHandler onResolveCCBCCMenuItemSelector(cc::CCObject* target, const char* name) override;
    cc::SEL_CCControlHandler onResolveCCBCCControlSelector(cc::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(cc::CCObject* target, const char* name, cc::CCNode* node) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;

    cc::CCSprite* getCardFrame() const { return m_CardFrame; }
    cc::CCSprite* getLevelSprite() const { return m_LevelSprite; }
    cc::CCLabelTTF* getLevelLabel() const { return m_LevelLabel; }
    cc::CCLabelTTF* getNameLabel() const { return m_NameLabel; }
    cc::CCNode* getAvatarPlaceholder() const { return m_AvatarPlaceholder; }
    cc::CCSprite* getSoulSprite() const { return m_SoulSprite; }
    cc::CCSprite* getAvatarSprite() const { return m_AvatarSprite; }

private:
    // Not retained: all are children of the card's own tree.
    cc::CCSprite* m_CardFrame = nullptr;
    cc::CCSprite* m_LevelSprite = nullptr;
    cc::CCLabelTTF* m_LevelLabel = nullptr;
    cc::CCLabelTTF* m_NameLabel = nullptr;
    cc::CCNode* m_AvatarPlaceholder = nullptr;
    cc::CCSprite* m_SoulSprite = nullptr;
    cc::CCSprite* m_AvatarSprite = nullptr;
};

typedef ScreenLoader<CardSmallControl, cc::extension::CCNodeLoader> CardSmallControlLoader;
