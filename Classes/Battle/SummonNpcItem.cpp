/*
 * Builds soldier pick-ups. create runs the usual init-then-autorelease step, and createForLoot
 * records the summoned model and level, shows the fallen unit's walk-down frame and puts the help
 * badge on top.
 */
#include "Battle/SummonNpcItem.h"

std::string SummonNpcItem::walkDownFrame(unsigned int textureId)
{
    return "QUV_Character_" + std::to_string(textureId) + "_Walk_Down_1.png";
}

SummonNpcItem* SummonNpcItem::create()
{
    SummonNpcItem* item = new SummonNpcItem();
    // A failed init frees the object and yields nullptr, so createForLoot checks for it.
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

SummonNpcItem* SummonNpcItem::createForLoot(unsigned int npcId, unsigned int level, unsigned int fallenTextureId)
{
    SummonNpcItem* item = create();
    if (!item)
        return nullptr;
    item->m_Info.effect_id = 2;
    item->m_NpcId = npcId;
    item->m_Level = level;
    item->initSprite(walkDownFrame(fallenTextureId).c_str());
    item->addTop("QUV_UI_Character_help.png");
    return item;
}
