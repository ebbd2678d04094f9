#pragma once

#include "Battle/Character.h"

// A unit made from a copy of one of the player's heroes (or a lent one): battle changes
// touch only the copy.
class Hero : public Character {
public:
    static Hero* create(QUV_DIRECT dir);
    // The hero with its own copy of the source's values, built with its body.
    static Hero* create(CharacterAttribute* source, QUV_DIRECT dir);
    explicit Hero(QUV_DIRECT dir) : Character(dir) {}

    // The pick-up animation, then the team's attack and defence buffs on every member.
    void handleItemGet(int kind) override;
    void initAttribute(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level) override;
    void initBody() override;
    void initAttribute(CharacterAttribute* source);
};
