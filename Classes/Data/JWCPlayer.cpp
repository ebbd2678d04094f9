/*
 * Deep-copies and frees an arena entry's heroes and items, and maps the server's kind word to a
 * number. The copy records each original hero against its copy, so each copied item can go into
 * the slot of its wearer's copy.
 */
#include "Data/JWCPlayer.h"

#include <map>

#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"

JWCPlayer::JWCPlayer(const JWCPlayer& other)
    : m_ChallengeID(other.m_ChallengeID),
      m_UID(other.m_UID),
      m_Nickname(other.m_Nickname),
      m_CharacterModelID(other.m_CharacterModelID),
      m_Level(other.m_Level),
      m_Rank(other.m_Rank),
      m_Score(other.m_Score),
      m_Point(other.m_Point),
      m_Force(other.m_Force),
      m_Type(other.m_Type),
      m_RankType(other.m_RankType)
{
    // Keyed by the original hero, so an item's m_Wearer can be looked up to find that hero's copy.
    std::map<const CharacterAttribute*, CharacterAttribute*> copies;
    for (CharacterAttribute* hero : other.m_Heroes) {
        auto* copy = new CharacterAttribute(*hero);
        copies[hero] = copy;
        m_Heroes.push_back(copy);
    }
    for (EquipAttribute* item : other.m_Equips) {
        auto* copy = new EquipAttribute(*item);
        m_Equips.push_back(copy);
        const auto wearer = copies.find(item->m_Wearer);
        // An item with no wearer, or worn by a hero that is not in this player's list, is copied
        // but not worn.
        if (item->m_Wearer && wearer != copies.end())
            wearer->second->m_EquipSlot.addEquip(copy);
    }
}

JWCPlayer::~JWCPlayer()
{
    // The heroes first: their slots let go of the items before they are freed.
    for (CharacterAttribute* hero : m_Heroes)
        delete hero;
    for (EquipAttribute* item : m_Equips)
        delete item;
}

int JWCPlayer::kindFromServerString(const std::string& text)
{
    // Only the exact text "npc" gives 0; "player", an empty string or any other text gives 1.
    return text == "npc" ? 0 : 1;
}
