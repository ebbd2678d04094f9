/*
 * Implements one soul row of the roster. Loading swaps in the recruit button face, builds one
 * avatar card kept for the row's life, and adds a star control. updateSoulInfo fills the row from
 * a model using the static hero data for its model id. The recruit button and the missing-count
 * hint exclude each other. The card tap builds a level-1 preview hero of the model to describe.
 */
#include "Screens/Hero/NPCSoulInfoControl.h"

#include <cstring>
#include <string>

#include "Data/CharacterAttribute.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItem.h"
#include "Screens/Hero/HeroLinks.h"
#include "Screens/Hero/NPCSoulInfoModel.h"
#include "sprite_nodes/CCSprite.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/SunMoonStarControl.h"

using namespace cc;

namespace {

// Used to read the layout and to name it when reading fails.
const char* const kLayout = "QUV_UIControl_NPCSoulInfo.ccbi";

void setText(CCLabelTTF* label, const std::string& text)
{
    if (label)
        label->setString(text.c_str());
}

} // namespace

NPCSoulInfoControl* NPCSoulInfoControl::create() { return createNode<NPCSoulInfoControl>(); }

NPCSoulInfoControl* NPCSoulInfoControl::control()
{
    // Registered before the read, so the reader can build any CardSmallControl nodes in the
    // layout.
    registerLayoutClass<CardSmallControl, CardSmallControlLoader>();
    return readScreenLayout<NPCSoulInfoControl, NPCSoulInfoControlLoader>(kLayout, "soul row");
}

SEL_MenuHandler NPCSoulInfoControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onZhaomu:") == 0)
        return menu_selector(NPCSoulInfoControl::onZhaomu);
    if (std::strcmp(name, "onCheckItem:") == 0)
        return menu_selector(NPCSoulInfoControl::onCheckItem);
    return nullptr;
}

// Always returns true. The || chain stops at the first name that binds.
bool NPCSoulInfoControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target == this)
        bindLayoutMember(name, "m_AvatarMenuItem", node, m_AvatarMenuItem) ||
            bindLayoutMember(name, "m_ZhaomuMenuItem", node, m_ZhaomuMenuItem) ||
            bindLayoutMember(name, "m_TypeIcon", node, m_TypeIcon) ||
            bindLayoutMember(name, "m_NameLabel", node, m_NameLabel) ||
            bindLayoutMember(name, "m_OwnedLabel", node, m_OwnedLabel) ||
            bindLayoutMember(name, "m_HintLabel", node, m_HintLabel) ||
            bindLayoutMember(name, "m_HintNumLabel", node, m_HintNumLabel) ||
            bindLayoutMember(name, "m_StarPlaceholder", node, m_StarPlaceholder);
    return true;
}

void NPCSoulInfoControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_ZhaomuMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForZhaomu())
            m_ZhaomuMenuItem->setNormalImage(face);
    // Built once per row and then only updated, unlike the hero row, which builds a new card on
    // every update.
    m_Avatar = CardSmallControl::control();
    if (m_Avatar) {
        m_Avatar->setSoulVisible(true);
        if (m_AvatarMenuItem)
            m_AvatarMenuItem->setNormalImage(m_Avatar);
    }
    if (m_StarPlaceholder) {
        m_StarControl = SunMoonStarControl::control();
        if (m_StarControl)
            m_StarPlaceholder->addChild(m_StarControl);
    }
}

void NPCSoulInfoControl::updateSoulInfo(const NPCSoulInfoModel& model)
{
    // Stored first, so both taps act on the model shown last.
    m_ModelId = model.modelId;
    ResourceManage* resources = ResourceManage::sharedResourceMange();
    const NpcBase* base = resources->getNPCBaseDataForModel(model.modelId);
    // A model without base data gets no icon, and the type icon is hidden.
    CCSpriteFrame* icon = base ? CustomSprites::heroProfessionIconForTable(int(base->profession)) : nullptr;
    if (m_TypeIcon) {
        if (icon)
            m_TypeIcon->setDisplayFrame(icon);
        m_TypeIcon->setVisible(icon != nullptr);
    }
    CustomSprites::updateCharacterSmallCard(m_Avatar, int(model.modelId), 1, false, false, false);
    // The model's default quality drives both the stars and the soul look of the card.
    const int quality = resources->getDefaultNPCQuality(model.modelId);
    if (m_StarControl)
        m_StarControl->showQualityStar(quality, true);
    if (m_Avatar)
        m_Avatar->updateSoul(quality);
    // Shows owned over needed, for example "12/30".
    setText(m_OwnedLabel, std::to_string(model.owned) + "/" + std::to_string(model.needed));
    setText(m_NameLabel, resources->getNPCName(model.modelId) + "将魂");
    // Either the recruit button or the hint pair is visible, never both.
    if (m_ZhaomuMenuItem)
        m_ZhaomuMenuItem->setVisible(model.recruitable);
    if (m_HintLabel)
        m_HintLabel->setVisible(!model.recruitable);
    if (m_HintNumLabel) {
        m_HintNumLabel->setVisible(!model.recruitable);
        // The count is set even while hidden, so it is correct whenever the hint shows.
        m_HintNumLabel->setString(std::to_string(model.missing()).c_str());
    }
}

void NPCSoulInfoControl::onZhaomu(CCObject*)
{
    // Model id 0 means no model has been shown yet, so the tap does nothing.
    if (m_ModelId != 0)
        GameLogicHandler::sharedHandler()->zhaomuHero(int(m_ModelId));
}

// A hero of the model at level 1 to describe; the popup copies what it shows.
void NPCSoulInfoControl::onCheckItem(CCObject*)
{
    if (m_ModelId == 0)
        return;
    // A stack-local hero that exists only during this call.
    CharacterAttribute preview(CharacterAttribute::kCharacterHero, m_ModelId, 1);
    // Computes the derived values before the popup reads them.
    preview.initAllAttribute();
    HeroLinks::shared().openDescription(&preview, false);
}
