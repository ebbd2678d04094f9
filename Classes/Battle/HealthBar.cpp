/*
 * Draws a unit's health bar as a background sprite with a fill sprite over it. Both are anchored
 * at their left edge, so narrowing the fill's texture rect shrinks it from the right. show stops
 * any fade, makes the bar opaque and visible and restarts the shown timer. update counts visible
 * time so shouldHide can compare it with the delay. hide runs a one-second fade, hides the node,
 * and then fadeOutAnimationDidFinished clears the fading flag.
 */
#include "Battle/HealthBar.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Battle/BattleSprites.h"
#include "sprite_nodes/CCSprite.h"

using namespace cc;

HealthBar* HealthBar::create(HealthColor color)
{
    HealthBar* bar = new HealthBar();
    if (!bar->init(color)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

HealthBar::HealthBar() {}

HealthBar::~HealthBar() {}

bool HealthBar::init(HealthColor color)
{
    if (!GameObject::init())
        return false;
    // The fade reaches the two sprites.
    setCascadeOpacityEnabled(true);
    m_Background.reset(BattleSprites::spriteOrEmpty("QUV_UI_HealthBackground.png"));
    m_Background->setAnchorPoint(CCPoint(0, 0.5f));
    addChild(m_Background.get());
    setContentSize(m_Background->getContentSize());
    m_Fill.reset(BattleSprites::spriteOrEmpty(color == kHealthColorGreen ? "QUV_UI_Health_Green.png" : "QUV_UI_Health.png"));
    m_Fill->setAnchorPoint(CCPoint(0, 0.5f));
    addChild(m_Fill.get());
    // The full rect width and content size are taken once. setHealthRate scales from these and not
    // from the already narrowed rect.
    m_FullRectWidth = m_Fill->getTextureRect().size.width;
    m_FullSize = m_Fill->getContentSize();
    setHealthRate(1.0f);
    return true;
}

void HealthBar::update(float dt)
{
    if (isVisible())
        m_ShownTime += dt;
}

void HealthBar::setHealthRate(float rate)
{
    m_Rate = rate;
    CCRect rect = m_Fill->getTextureRect();
    rect.size.width = m_FullRectWidth * rate;
    // Any trimmed margin is kept. With a content width of 50, a rect width of 40 and rate 0.5, the
    // rect becomes 20 wide and the untrimmed size 50 - 40 + 20 = 30.
    const CCSize untrimmed(m_FullSize.width - m_FullRectWidth + rect.size.width, m_FullSize.height);
    m_Fill->setTextureRect(rect, m_Fill->isTextureRectRotated(), untrimmed);
}

void HealthBar::show()
{
    stopAllActions();
    // A finished fade left the bar transparent.
    setOpacity(255);
    setVisible(true);
    m_ShownTime = 0.0f;
    m_Fading = false;
}

void HealthBar::hide()
{
    if (m_Fading)
        return;
    // The flag stops a second hide from restarting the fade. show clears it after stopping all
    // actions.
    m_Fading = true;
    runAction(CCSequence::create(CCFadeOut::create(1.0f), CCHide::create(),
                                 CCCallFunc::create(this, callfunc_selector(HealthBar::fadeOutAnimationDidFinished)),
                                 nullptr));
    m_ShownTime = 0.0f;
}

void HealthBar::fadeOutAnimationDidFinished() { m_Fading = false; }
