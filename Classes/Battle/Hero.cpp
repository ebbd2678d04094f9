/*
 * Builds battle heroes from a copy of a character's attributes, and adds a team buff animation to
 * item pick-ups. create with a source returns null for a null source or a failed unit. Otherwise
 * it gives the hero its own attribute copy and then builds its body, in that order.
 */
#include "Battle/Hero.h"

#include "Battle/BaseItemEffect.h"
#include "Battle/Team.h"

Hero* Hero::create(QUV_DIRECT dir) { return createUnit<Hero>(dir); }

Hero* Hero::create(CharacterAttribute* source, QUV_DIRECT dir)
{
    if (!source)
        return nullptr;
    Hero* hero = create(dir);
    if (!hero)
        return nullptr;
    hero->initAttribute(source);
    hero->initBody();
    return hero;
}

void Hero::initAttribute(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level)
{
    Character::initAttribute(id, type, level);
}

void Hero::initBody() { Character::initBody(); }

void Hero::initAttribute(CharacterAttribute* source)
{
    // The copy hosts its own slot set, keeps what the worn items add and wears nothing
    // itself: the items stay with the player's hero.
    setAttribute(new CharacterAttribute(*source));
}

void Hero::handleItemGet(int kind)
{
    Character::handleItemGet(kind);
    Team* team = getTeam();
    if (!team)
        return;
    // Bit 1 marks a defence effect and bit 2 an attack effect among the team's item effects; both
    // together give 3. With neither effect, no animation plays.
    unsigned int mask = 0;
    cc::CCArray* effects = team->getItemEffects();
    for (unsigned int i = 0; i < effects->count(); ++i) {
        const int effectKind = static_cast<BaseItemEffect*>(effects->objectAtIndex(i))->m_Kind;
        if (effectKind == BaseItemEffect::kKindDefense)
            mask |= 1;
        else if (effectKind == BaseItemEffect::kKindAttack)
            mask |= 2;
    }
    if (mask != 0)
        team->playTeamBuffAnimation(mask);
}
