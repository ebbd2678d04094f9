// What killed enemy units leave on the battle field: the server's loot, placed near the
// fallen unit on no other pick-up and no wall, and recorded in the battle record.

#include "Battle/GameLayer.h"

#include <algorithm>
#include <cmath>

#include "Battle/Character.h"
#include "Battle/FightDataManager.h"
#include "Battle/Item.h"
#include "Battle/NanmanNpcsInfo.h"
#include "Battle/SummonNpcItem.h"
#include "Battle/SummonTaskNpcItem.h"
#include "Battle/Team.h"
#include "Data/CharacterAttribute.h"
#include "sprite_nodes/CCSprite.h"
#include "tilemap_parallax_nodes/CCTMXTiledMap.h"

using namespace cc;

namespace {

// The ring of shift directions around a fallen unit: down, down-left, left, up-left, up,
// up-right, right, down-right.
QUV_FULL_DIRECT nextInRing(QUV_FULL_DIRECT direction)
{
    switch (direction) {
    case QUV_FULL_DIRECT_DOWN: return QUV_FULL_DIRECT_LEFT_DOWN;
    case QUV_FULL_DIRECT_LEFT_DOWN: return QUV_FULL_DIRECT_LEFT;
    case QUV_FULL_DIRECT_LEFT: return QUV_FULL_DIRECT_LEFT_UP;
    case QUV_FULL_DIRECT_LEFT_UP: return QUV_FULL_DIRECT_UP;
    case QUV_FULL_DIRECT_UP: return QUV_FULL_DIRECT_RIGHT_UP;
    case QUV_FULL_DIRECT_RIGHT_UP: return QUV_FULL_DIRECT_RIGHT;
    case QUV_FULL_DIRECT_RIGHT: return QUV_FULL_DIRECT_RIGHT_DOWN;
    default: return QUV_FULL_DIRECT_DOWN;
    }
}

QUV_FULL_DIRECT firstShift(QUV_DIRECT facing)
{
    switch (facing) {
    case QUV_DIRECT_LEFT: return QUV_FULL_DIRECT_LEFT;
    case QUV_DIRECT_RIGHT: return QUV_FULL_DIRECT_RIGHT;
    case QUV_DIRECT_UP: return QUV_FULL_DIRECT_UP;
    default: return QUV_FULL_DIRECT_DOWN;
    }
}

// Pick-ups that only touch at an edge lie side by side: a drop one size away is free.
bool overlaps(const CCRect& a, const CCRect& b)
{
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

CCSize spriteSize(Item* item) { return item && item->getSprite() ? item->getSprite()->getContentSize() : CCSize(); }

// The search gives up after this many rings whatever the map's size.
const int kMaxDropRings = 1024;

} // namespace

void GameLayer::refreshItems(CCArray* deadUnits)
{
    for (unsigned int i = 0; deadUnits && i < deadUnits->count(); ++i) {
        Character* unit = static_cast<Character*>(deadUnits->objectAtIndex(i));
        if (Item* item = dropOf(unit))
            placeDrop(item, unit);
    }
}

Item* GameLayer::dropOf(Character* unit)
{
    Team* team = unit->getTeam();
    RushTable* wave = team ? team->getRushTable() : nullptr;
    if (wave && wave->m_SummonTaskNpc != 0)
        return SummonTaskNpcItem::createForTask(static_cast<unsigned int>(wave->m_SummonTaskNpc));
    const unsigned int teamID = unit->getTeamID(), index = unit->getIndexInTeam();
    int kind = 0;
    if (m_GameMode == kGameModeInvasion) {
        // Wave, lane and unit come from the server's waves: any of them missing drops nothing.
        if (!wave || !m_NanmanNpcsInfo)
            return nullptr;
        const std::vector<std::vector<NanmanNpcInfo>>& waves = m_NanmanNpcsInfo->m_Waves;
        const long long w = static_cast<long long>(wave->m_Group) - 1, lane = wave->m_Slot,
                        entry = static_cast<long long>(index) - 1;
        if (w < 0 || w >= static_cast<long long>(waves.size()) || lane < 0 ||
            lane >= static_cast<long long>(waves[static_cast<size_t>(w)].size()))
            return nullptr;
        const NanmanNpcInfo& drops = waves[static_cast<size_t>(w)][static_cast<size_t>(lane)];
        if (entry < 0 || entry >= static_cast<long long>(drops.drops.size()))
            return nullptr;
        kind = drops.drops[static_cast<size_t>(entry)].first;
    } else {
        const ItemLoot loot = m_Loots.getLoot(static_cast<int>(teamID), static_cast<int>(index), true);
        if (loot.type == 1) {
            CharacterAttribute* attribute = unit->getCharacterAttribute();
            const unsigned int fallen = attribute ? attribute->m_TextureID : 0;
            const unsigned int level = attribute ? attribute->m_Level : 1;
            // An id beyond the model ids a unit can have summons nothing.
            if (loot.id > 0xFFFFFFFFull)
                return nullptr;
            return SummonNpcItem::createForLoot(static_cast<unsigned int>(loot.id), level, fallen);
        }
        if (loot.type != 2 || loot.id < uint64_t(Item::kSilver) || loot.id > uint64_t(Item::kBox))
            return nullptr;
        kind = static_cast<int>(loot.id);
    }
    Item* item = Item::createOfKind(kind);
    if (item)
        FightDataManager::sharedDataManager()->addItemInfo(teamID, index, kind);
    return item;
}

void GameLayer::placeDrop(Item* item, Character* unit)
{
    const CCSize size = spriteSize(item);
    const CCRect place = calItemDropLocation(unit->getDirect(), CCRect(unit->getPosition().x, unit->getPosition().y,
                                                                        size.width, size.height));
    addItem(item, place.origin);
}

bool GameLayer::isFreeDropPlace(const CCRect& rect)
{
    for (unsigned int i = 0; i < m_Items->count(); ++i) {
        Item* item = static_cast<Item*>(m_Items->objectAtIndex(i));
        const CCSize size = spriteSize(item);
        if (overlaps(CCRect(item->getPosition().x, item->getPosition().y, size.width, size.height), rect))
            return false;
    }
    // Wholly inside the map, its centre off the walls.
    return clampIntoMap(rect).origin.equals(rect.origin) &&
           isFreeDropPoint(CCPoint(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2));
}

CCRect GameLayer::calItemDropLocation(QUV_DIRECT direction, CCRect rect)
{
    if (m_Items->count() == 0 && isFreeDropPlace(rect))
        return rect;
    // The rings stay within the map: once a ring is wider than the map there is no free
    // place left to find, and the loot falls at the unit's own spot.
    const CCSize map = m_TileMap ? m_TileMap->getContentSize() : CCSize();
    const float stepW = rect.size.width, stepH = rect.size.height;
    int rings = 1;
    if (stepW > 0 && stepH > 0)
        rings = static_cast<int>(std::min<double>(kMaxDropRings, std::ceil(std::max(map.width / stepW, map.height / stepH)) + 1));
    QUV_FULL_DIRECT shift = firstShift(direction);
    CCSize step = rect.size;
    CCRect candidate = rect;
    for (int moves = 0; !isFreeDropPlace(candidate); ++moves) {
        if (moves >= 8 * rings)
            return clampIntoMap(rect);
        candidate = QuvUtils::calOffsetRect(rect, shift, step);
        shift = nextInRing(shift);
        if ((moves + 1) % 8 == 0)
            step = CCSize(step.width + stepW, step.height + stepH);
    }
    return candidate;
}
