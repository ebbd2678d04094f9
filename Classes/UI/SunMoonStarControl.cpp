/*
 * Draws a row of star sprites centred on the control, replacing any drawn before.
 */
#include "UI/SunMoonStarControl.h"

#include "sprite_nodes/CCSprite.h"
#include "UI/CreateNode.h"

using namespace cc;

SunMoonStarControl* SunMoonStarControl::control() { return createNode<SunMoonStarControl>(); }

void SunMoonStarControl::showQualityStar(int quality, bool upgrade)
{
    // Qualities 1 to 4 show 2 to 5 stars; any other value shows none.
    showStars(quality >= 1 && quality <= 4 ? quality + 1 : 0, upgrade);
}

void SunMoonStarControl::showStars(int count, bool upgrade)
{
    removeAllChildren();
    const char* frame = upgrade ? "QUV_UI_Hero_Upgrade_Star.png" : "QUV_UI_Hero_Star.png";
    const float middle = getContentSize().width / 2;
    for (int i = 0; i < count; ++i) {
        CCSprite* star = CCSprite::createWithSpriteFrameName(frame);
        // A missing frame ends the row, leaving the stars already added.
        if (!star)
            return;
        const float width = star->getContentSize().width;
        // Stars sit 0.8 widths apart around the middle: 3 stars of width 10 with the middle at 50
        // land at 42, 50 and 58.
        star->setPosition(CCPoint(middle - (count - 1) * 0.4f * width + i * 0.8f * width, 0));
        addChild(star);
    }
}
