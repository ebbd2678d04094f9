/*
 * Builds the rescue-task pick-up and runs its fade-in of about one second. createForTask looks up
 * the model's texture, shows its walk-down frame with the task badge and starts the fade through
 * handleInvincible. Each update then calls updateInvincibleState, which raises the opacity of the
 * sprite, top and shadow together until the timer runs out and the flag clears.
 */
#include "Battle/SummonTaskNpcItem.h"

#include "Data/ResourceManage.h"
#include "Helper/SaturatingCast.h"
#include "sprite_nodes/CCSprite.h"

SummonTaskNpcItem* SummonTaskNpcItem::create()
{
    SummonTaskNpcItem* item = new SummonTaskNpcItem();
    if (!item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

SummonTaskNpcItem* SummonTaskNpcItem::createForTask(unsigned int npcId)
{
    SummonTaskNpcItem* item = create();
    if (!item)
        return nullptr;
    item->m_Info.effect_id = 2;
    item->m_NpcId = npcId;
    const unsigned int texture = ResourceManage::sharedResourceMange()->getTextureIDByCharacterID(npcId);
    item->initSprite(walkDownFrame(texture).c_str());
    item->addTop("QUV_UI_Character_Task.png");
    item->handleInvincible();
    return item;
}

void SummonTaskNpcItem::update(float dt) { updateInvincibleState(dt); }

void SummonTaskNpcItem::handleInvincible()
{
    m_Invincible = true;
    m_InvincibleTime = 1.0f;
    setSelfOpacity(0);
}

void SummonTaskNpcItem::setSelfOpacity(unsigned char opacity)
{
    // Any of the three sprites may be absent; null ones are skipped.
    for (cc::CCSprite* sprite : {m_Sprite.get(), m_Top.get(), m_Shadow.get()})
        if (sprite)
            sprite->setOpacity(opacity);
}

void SummonTaskNpcItem::updateInvincibleState(float dt)
{
    if (!m_Invincible || m_InvincibleTime <= 0.0f)
        return;
    // The timer starts at 1.0 and only falls, and the guard needs it above 0, so the value is in
    // 0..255. For example, 1.0 left gives 0, and 0.4 left gives (1 - 0.4) * 255 = 153.
    setSelfOpacity(saturatingCast<unsigned char>((1.0f - m_InvincibleTime) * 255));
    m_InvincibleTime -= dt;
    if (m_InvincibleTime <= 0.0f) {
        // This value is computed before the decrement, so it never reaches 255 by itself; this
        // last step sets full opacity.
        setSelfOpacity(255);
        m_Invincible = false;
        m_InvincibleTime = 0.0f;
    }
}
