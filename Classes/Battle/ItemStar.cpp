/*
 * Builds the sparkle node from three sprites that share one star frame. Each sprite has its own
 * offset, scale and fade time, and blinks in a loop forever once it is added as a child. Offsets
 * are multiplied by the resolution scale so the pattern keeps its shape on every screen, but the
 * sprite scales are not. getSparkle hands the sprites out by index.
 */
#include "Battle/ItemStar.h"

#include "actions/CCActionInterval.h"
#include "Battle/BattleSprites.h"
#include "Helper/QuvUtils.h"
#include "sprite_nodes/CCSprite.h"

using namespace cc;

ItemStar* ItemStar::create()
{
    ItemStar* star = new ItemStar();
    if (!star->init()) {
        delete star;
        return nullptr;
    }
    star->autorelease();
    return star;
}

bool ItemStar::init()
{
    if (!CCNode::init())
        return false;
    const float scale = QuvUtils::getResolutionScale();
    struct Sparkle {
        CCRefPtr<CCSprite>& sprite;
        CCPoint at;
        float scale;
        float fade;
    };
    // Each entry holds a reference to a member pointer, so the loop below fills m_Sparkle1 to
    // m_Sparkle3 in place.
    Sparkle sparkles[] = {{m_Sparkle1, CCPoint(0, 0), 0.9f, 0.4f},
                          {m_Sparkle2, CCPoint(25, 27) * scale, 1.0f, 0.5f},
                          {m_Sparkle3, CCPoint(30, 5) * scale, 0.7f, 0.3f}};
    for (Sparkle& s : sparkles) {
        s.sprite.reset(BattleSprites::spriteOrEmpty("QUV_Item_Star.png"));
        s.sprite->setPosition(s.at);
        s.sprite->setScale(s.scale);
        s.sprite->runAction(CCRepeatForever::create(
            CCSequence::createWithTwoActions(CCFadeIn::create(s.fade), CCFadeOut::create(s.fade))));
        addChild(s.sprite.get());
    }
    return true;
}

CCSprite* ItemStar::getSparkle(int i) const
{
    switch (i) {
    case 0:
        return m_Sparkle1.get();
    case 1:
        return m_Sparkle2.get();
    case 2:
        return m_Sparkle3.get();
    default:
        return nullptr;
    }
}
