#pragma once

// What every equipment screen shows of an item the same way: the kind of its value, the
// wearer line and the small card without name.

#include <string>

#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CustomSprites.h"

namespace equipmentparts {

// "攻击", "防御" or "生命" by type; empty for any other type.
inline const char* valueKind(int type)
{
    switch (type) {
    case EquipAttribute::kEquipTypeWeapon: return "攻击";
    case EquipAttribute::kEquipTypeArmour: return "防御";
    case EquipAttribute::kEquipTypeOrnament: return "生命";
    default: return "";
    }
}

// "装备于" and the wearer's name, or empty for an item nobody wears.
inline std::string wearerLine(const EquipAttribute* item)
{
    return item && item->m_Wearer ? "装备于" + item->m_Wearer->m_Name : std::string();
}

// The item's frame and picture on a small card, its level shown or not, never its name.
inline void showOnSmallCard(CardSmallControl* card, const EquipAttribute* item, bool showLevel)
{
    if (card && item)
        card->updateCard(item->m_Quality, CustomSprites::equipSpriteFrame(item->m_ID), int(item->m_Level), "",
                         showLevel, false, false);
}

// A list row's name, "等级:" and level, and wearer line.
inline void showRowTexts(const EquipAttribute* item, cc::CCLabelTTF* name, cc::CCLabelTTF* level, cc::CCLabelTTF* wearer)
{
    if (!item)
        return;
    if (name)
        name->setString(item->m_Name.c_str());
    if (level)
        level->setString(("等级:" + std::to_string(item->m_Level)).c_str());
    if (wearer)
        wearer->setString(wearerLine(item).c_str());
}

// The icon of the value's kind; hidden for a type without one.
inline void showKindIcon(cc::CCSprite* icon, int type)
{
    if (!icon)
        return;
    cc::CCSpriteFrame* frame = CustomSprites::equipEffectTypeIconSpriteFrame(type);
    icon->setVisible(frame != nullptr);
    if (frame)
        icon->setDisplayFrame(frame);
}

} // namespace equipmentparts
