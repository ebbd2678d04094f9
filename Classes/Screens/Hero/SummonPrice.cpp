/*
 * Sets a draw's price label and currency icon for its three states: a known amount, free, or not
 * known.
 */
#include "Screens/Hero/SummonPrice.h"

#include <string>

#include "Flow/StaleTerms.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

using namespace cc;

namespace SummonPrice {

void showPrice(CCLabelTTF* label, CCSprite* icon, uint64_t amount, float laidOutX)
{
    // The icon is set before the label check, so a missing label still leaves the icon right.
    if (icon)
        icon->setVisible(true);
    if (!label)
        return;
    label->setString(std::to_string(amount).c_str());
    label->setPositionX(laidOutX);
}

void showFree(CCLabelTTF* label, CCSprite* icon, CCNode* button)
{
    if (icon)
        icon->setVisible(false);
    if (!label)
        return;
    label->setString("免费");
    if (button)
        label->setPositionX(button->getPositionX() - label->boundingBox().size.width / 2);
}

void showUnknown(CCLabelTTF* label, CCSprite* icon, float laidOutX)
{
    if (icon)
        icon->setVisible(false);
    if (!label)
        return;
    label->setString(StaleTerms::kNotKnown);
    label->setPositionX(laidOutX);
}

} // namespace SummonPrice
