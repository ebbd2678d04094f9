#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CharacterAttribute;
class EquipAttribute;

// Another player as the reinforcement list shows it: identity, relation and the hero
// that player lends, with its equipment. Owns the hero and the items.
class HumanPlayer {
public:
    HumanPlayer() = default;
    // An independent copy: its own hero and items, worn the same way.
    HumanPlayer(const HumanPlayer& other);
    HumanPlayer& operator=(const HumanPlayer&) = delete;
    virtual ~HumanPlayer();

    // Creates the hero on the first call (another player's hero); later calls change
    // only its uid and quality.
    void updateBestHero(unsigned long long uid, unsigned int modelId, unsigned int level, unsigned int quality,
                        unsigned int qualityLevel);
    // Puts a new item on the hero. Without a hero, or for an unknown model, nothing
    // happens and false is returned.
    bool addBestHeroEquip(unsigned long long uid, unsigned int modelId, unsigned int level);

    uint64_t m_UID = 0;
    std::string m_Name;
    bool m_IsFriend = false;
    bool m_IsInvited = false;
    CharacterAttribute* m_BestHero = nullptr;
    std::vector<EquipAttribute*> m_BestHeroEquips;
};
