/*
 * Shows a small card for a hero or an item, with the picture clipped to its placeholder.
 * onNodeLoaded clears the texts, hides the soul mark and wraps a fresh avatar sprite in a clipping
 * node sized to the placeholder. The full updateCard then writes the frame, picture, level, name
 * and their visibility. The hero overload gathers these values from a CharacterAttribute. The soul
 * mark and the name position are set apart through their own methods.
 */
#include "UI/CardSmallControl.h"

#include <string>

#include "Data/CharacterAttribute.h"
#include "draw_nodes/CCDrawNode.h"
#include "label_nodes/CCLabelTTF.h"
#include "misc_nodes/CCClippingNode.h"
#include "UI/CardPicture.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ccLog.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"

using namespace cc;

namespace {
const char* const kCardSmallLayout = "QUV_UIControl_CardSmall.ccbi";

// The avatar's stencil: the placeholder's rectangle, filled and edged in opaque white.
CCDrawNode* rectangleStencil(const CCSize& size)
{
    CCDrawNode* stencil = CCDrawNode::create();
    CCPoint corners[] = {CCPoint(0, 0), CCPoint(size.width, 0), CCPoint(size.width, size.height), CCPoint(0, size.height)};
    stencil->drawPolygon(corners, 4, ccc4f(1, 1, 1, 1), 1, ccc4f(1, 1, 1, 1));
    return stencil;
}
} // namespace

CardSmallControl* CardSmallControl::create() { return createNode<CardSmallControl>(); }

CardSmallControl* CardSmallControl::control()
{
    return readScreenLayout<CardSmallControl, CardSmallControlLoader>(kCardSmallLayout, "small card");
}

void CardSmallControl::updateCard(int quality, CCSpriteFrame* avatar, int level, const char* name, bool showLevel, bool,
                                  bool showName)
{
    if (m_CardFrame)
        m_CardFrame->setDisplayFrame(CustomSprites::smallCardFrame(quality));
    // A null avatar clears the picture, so the previous one does not stay.
    showCardPicture(m_AvatarSprite, avatar);
    if (m_LevelLabel)
        m_LevelLabel->setString(std::to_string(level).c_str());
    if (m_NameLabel)
        m_NameLabel->setString(name ? name : "");
    setLevelVisible(showLevel);
    setNameVisible(showName);
}

void CardSmallControl::updateCard(CharacterAttribute* hero)
{
    if (!hero)
        return;
    CCSpriteFrame* avatar = CustomSprites::characterReadySpriteFrameByCharacterID(hero->m_ID);
    // The walk-down pose is the fallback. When both poses are missing, the avatar is null and the
    // card shows no picture.
    if (!avatar)
        avatar = CustomSprites::characterWalkDownSpriteFrameByCharacterID(hero->m_ID);
    // The current visibility is passed back in, so this update keeps it. A label that is missing
    // counts as hidden, so without m_LevelLabel the level sprite is hidden too.
    updateCard(hero->getCurrentQuality(), avatar, int(hero->m_Level), hero->m_Name.c_str(),
               m_LevelLabel && m_LevelLabel->isVisible(), false, m_NameLabel && m_NameLabel->isVisible());
}

void CardSmallControl::setLevelVisible(bool visible)
{
    if (m_LevelSprite)
        m_LevelSprite->setVisible(visible);
    if (m_LevelLabel)
        m_LevelLabel->setVisible(visible);
}

void CardSmallControl::setNameVisible(bool visible)
{
    if (m_NameLabel)
        m_NameLabel->setVisible(visible);
}

void CardSmallControl::setNameLabelAtBelow()
{
    // The name is moved only when both nodes exist. Only its y changes.
    if (m_NameLabel && m_LevelSprite)
        m_NameLabel->setPositionY(m_LevelSprite->getPositionY());
}

void CardSmallControl::setSoulVisible(bool visible)
{
    if (m_SoulSprite)
        m_SoulSprite->setVisible(visible);
}

void CardSmallControl::updateSoul(int quality)
{
    CCSpriteFrame* soul = CustomSprites::soulSpriteFrame(quality);
    // Without a soul frame for the quality, the mark keeps its last frame and its visibility.
    if (soul && m_SoulSprite)
        m_SoulSprite->setDisplayFrame(soul);
}

SEL_MenuHandler CardSmallControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler CardSmallControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool CardSmallControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this) {
        bindLayoutMember(name, "m_CardFrame", node, m_CardFrame) ||
            bindLayoutMember(name, "m_LevelSprite", node, m_LevelSprite) ||
            bindLayoutMember(name, "m_LevelLabel", node, m_LevelLabel) ||
            bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_AvatarPlaceholder", node, m_AvatarPlaceholder) ||
            bindLayoutMember(name, "m_SoulSprite", node, m_SoulSprite);
    }
    // Every name is reported as handled, bound or not.
    return true;
}

void CardSmallControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // The texts are cleared and the soul mark hidden before the placeholder check, so these hold
    // even when no picture can be made.
    if (m_LevelLabel)
        m_LevelLabel->setString("");
    if (m_NameLabel)
        m_NameLabel->setString("");
    setSoulVisible(false);
    if (!m_AvatarPlaceholder) {
        CCLogRefusal(kCardSmallLayout, "has no m_AvatarPlaceholder; the card shows no picture");
        return;
    }
    const CCSize& size = m_AvatarPlaceholder->getContentSize();
    CCClippingNode* clip = CCClippingNode::create(rectangleStencil(size));
    CCSprite* avatar = CCSprite::create();
    // If either node cannot be made, m_AvatarSprite stays null and later picture updates do
    // nothing.
    if (!clip || !avatar)
        return;
    clip->setContentSize(size);
    avatar->setAnchorPoint(CCPoint(0.5f, 1.0f));
    avatar->setScale(0.4f);
    // The top-centre anchor sits at the placeholder's top centre, so the picture at 0.4 scale
    // hangs down and its lower part is cut off by the stencil. A placeholder of 100×120 puts the
    // anchor at (50, 120).
    avatar->setPosition(CCPoint(size.width * 0.5f, size.height));
    clip->addChild(avatar);
    m_AvatarPlaceholder->addChild(clip);
    // The pointer is not retained; the sprite lives as a child of the clipping node.
    m_AvatarSprite = avatar;
}
