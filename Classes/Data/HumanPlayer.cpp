/*
 * Copies, frees and fills in another player's lent hero and its equipment, all owned by this
 * object. Items sit both in m_BestHeroEquips, which owns them, and in the hero's equip slot. The
 * copy constructor rebuilds that pairing, and the destructor frees the hero before the items.
 */
#include "Data/HumanPlayer.h"

#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Data/ResourceManage.h"

HumanPlayer::HumanPlayer(const HumanPlayer& other)
    : m_UID(other.m_UID), m_Name(other.m_Name), m_IsFriend(other.m_IsFriend), m_IsInvited(other.m_IsInvited)
{
    if (other.m_BestHero)
        m_BestHero = new CharacterAttribute(*other.m_BestHero);
    for (EquipAttribute* item : other.m_BestHeroEquips) {
        auto* copy = new EquipAttribute(*item);
        m_BestHeroEquips.push_back(copy);
        // A copied item goes into the new hero's slot only when the original was worn by the
        // original hero; other items are copied unworn.
        if (m_BestHero && item->m_Wearer == other.m_BestHero)
            m_BestHero->m_EquipSlot.addEquip(copy);
    }
}

HumanPlayer::~HumanPlayer()
{
    // The hero first: its slots let go of the items before they are freed.
    delete m_BestHero;
    for (EquipAttribute* item : m_BestHeroEquips)
        delete item;
}

void HumanPlayer::updateBestHero(unsigned long long uid, unsigned int modelId, unsigned int level, unsigned int quality,
                                 unsigned int qualityLevel)
{
    // modelId and level only shape a new hero; on later calls they are ignored, while the type is
    // set again and the object data reloaded.
    if (!m_BestHero)
        m_BestHero = new CharacterAttribute(CharacterAttribute::kCharacterOtherPlayer, modelId, level);
    m_BestHero->m_CharacterType = CharacterAttribute::kCharacterOtherPlayer;
    m_BestHero->m_UID = uid;
    m_BestHero->loadFromObjFile(ResourceManage::sharedResourceMange()->getObjParseEngine());
    m_BestHero->updateQuality(quality, qualityLevel);
}

bool HumanPlayer::addBestHeroEquip(unsigned long long uid, unsigned int modelId, unsigned int level)
{
    if (!m_BestHero)
        return false;
    // A null result leaves the list and the hero unchanged.
    EquipAttribute* item = EquipAttribute::create(modelId, level);
    if (!item)
        return false;
    item->m_UID = uid;
    m_BestHeroEquips.push_back(item);
    // The item is owned by the list and also worn in the slot, which is why the destructor deletes
    // the hero first.
    m_BestHero->m_EquipSlot.addEquip(item);
    return true;
}
