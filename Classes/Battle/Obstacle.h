#pragma once

#include "Battle/Character.h"

// A moving trap of a level: a unit of character type 6 that stays at z order 4
// whichever way it faces.
class Obstacle : public Character {
public:
    static constexpr int kZOrder = 4;

    static Obstacle* create(QUV_DIRECT dir);
    static Obstacle* create(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level,
                            QUV_DIRECT dir);
    explicit Obstacle(QUV_DIRECT dir) : Character(dir) {}

    void setDirect(QUV_DIRECT dir, bool animate) override;
};
