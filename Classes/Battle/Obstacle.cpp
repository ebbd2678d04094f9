/*
 * Creates obstacle units through the shared unit factory and keeps their layer fixed when they
 * turn.
 */
#include "Battle/Obstacle.h"

Obstacle* Obstacle::create(QUV_DIRECT dir) { return createUnit<Obstacle>(dir); }

Obstacle* Obstacle::create(unsigned int id, CharacterAttribute::CharacterType type, unsigned int level,
                           QUV_DIRECT dir)
{
    return createUnit<Obstacle>(id, type, level, dir);
}

void Obstacle::setDirect(QUV_DIRECT dir, bool animate)
{
    Character::setDirect(dir, animate);
    // Reapplied after every turn so the trap stays on its layer whichever way it faces.
    setZOrder(kZOrder);
}
