/*
 * Fills one hero's row: name, health limit, attack and defence as text, plus a small card drawn
 * from the hero's quality, ready sprite frame and level.
 */
#include "Screens/Hero/HeroLabels.h"

#include "Data/CharacterAttribute.h"
#include "UI/CardSmallControl.h"
#include "UI/CustomSprites.h"

void showHeroRow(CharacterAttribute* hero, cc::CCLabelTTF* name, cc::CCLabelTTF* health, cc::CCLabelTTF* attack,
                 cc::CCLabelTTF* defence, CardSmallControl* card)
{
    // A null hero leaves every label and the card as they were.
    if (!hero)
        return;
    setLabelText(name, hero->m_Name);
    setLabelText(health, std::to_string(hero->getCurrentHealthLimit()));
    setLabelText(attack, std::to_string(hero->getCurrentAttack()));
    setLabelText(defence, std::to_string(hero->getCurrentDefense()));
    if (card)
        card->updateCard(hero->getCurrentQuality(), CustomSprites::characterReadySpriteFrameByCharacterID(hero->m_ID),
                         int(hero->m_Level), "", true, false, false);
}
