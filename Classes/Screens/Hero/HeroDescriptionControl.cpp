/*
 * Shows one hero's card, basic values, skills, text and exclusive equipment over the main scene,
 * and runs the Xiejia preview from its button. control() reads the layout, the member hook
 * collects up to three exclusive labels, and onNodeLoaded sets up the menus and starts watching
 * the account. updateHero fills everything and keeps the hero's uid. The description later uses
 * that uid for the preview request, for the success notification and for account changes. The
 * popup is added as a child, and its success notification makes the description refill itself or
 * close.
 */
#include "Screens/Hero/HeroDescriptionControl.h"

#include <cstring>
#include <string>

#include "Data/CharacterAttribute.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Data/SkillAttribute.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "Screens/Hero/HeroLabels.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Hero/HeroBasicInfoPanel.h"
#include "Screens/Hero/HeroXiejiaControl.h"
#include "sprite_nodes/CCSprite.h"
#include "support/CCNotificationCenter.h"
#include "support/ccLog.h"
#include "UI/CardLargeControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {
// The layout read by control().
const char* const kLayout = "QUV_UIControl_HeroDescription.ccbi";
// The task type answered in networkTaskDidFinished; replies to other tasks are ignored.
const int kTaskXiejiaPreview = 69;
// The error code that gets the fixed level hint instead of the general refusal.
const int kSubErrorLevelTooLow = 3010;


// The skill's record from "skill.lua"; false when the script has none.
bool loadSkill(SkillAttribute& skill)
{
    return skill.loadFromLuaEngine(ResourceManage::sharedResourceMange()->getLuaEngine());
}
} // namespace

HeroDescriptionControl* HeroDescriptionControl::create() { return createNode<HeroDescriptionControl>(); }

HeroDescriptionControl* HeroDescriptionControl::control()
{
    // Both panel classes are bound as members of this layout, so their loaders must exist before
    // the read.
    registerLayoutClass<HeroBasicInfoPanel, HeroBasicInfoPanelLoader>();
    registerLayoutClass<CardLargeControl, CardLargeControlLoader>();
    return readScreenLayout<HeroDescriptionControl, HeroDescriptionControlLoader>(kLayout, "hero description");
}

HeroDescriptionControl::~HeroDescriptionControl()
{
    // Removes the observer only when showXiejiaPreview added it, as the flag records.
    if (m_ObservesXiejia)
        CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, QUVEVENT_HERO_XIEJIA_SUCCESS);
    // Hides any spinner left by an unanswered preview request.
    IndicatorControl::hideIndicator(this);
}

SEL_MenuHandler HeroDescriptionControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onClose:") == 0)
        return menu_selector(HeroDescriptionControl::onClose);
    if (std::strcmp(name, "onEquipMenuItem:") == 0)
        return menu_selector(HeroDescriptionControl::onEquipMenuItem);
    if (std::strcmp(name, "onXiejia:") == 0)
        return menu_selector(HeroDescriptionControl::onXiejia);
    return nullptr;
}

SEL_CCControlHandler HeroDescriptionControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroDescriptionControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this)
        return false;
    // Accepts exactly m_ExclusiveLabel1 to m_ExclusiveLabel3. For example, "m_ExclusiveLabel2"
    // passes, while "m_ExclusiveLabel4" and "m_ExclusiveLabel12" (name[17] is not the end) fall
    // through. The labels are stored in the order the reader assigns them, not by their digit.
    if (std::strncmp(name, "m_ExclusiveLabel", 16) == 0 && name[16] >= '1' && name[16] <= '3' && name[17] == '\0') {
        if (CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(node))
            m_ExclusiveLabels.push_back(label);
        // The name counts as handled even when the node is not a label; it is then just not
        // stored.
        return true;
    }
    return bindLayoutMember(name, "m_BlankMenu", node, m_BlankMenu) ||
           bindLayoutMember(name, "m_XiejiaMenu", node, m_XiejiaMenu) ||
           bindLayoutMember(name, "m_CloseMenu", node, m_CloseMenu) ||
           bindLayoutMember(name, "m_CardAvatar", node, m_CardAvatar) ||
           bindLayoutMember(name, "m_BasicInfoPanel", node, m_BasicInfoPanel) ||
           bindLayoutMember(name, "m_NormalSkillDescriptionLabel", node, m_NormalSkillDescriptionLabel) ||
           bindLayoutMember(name, "m_SpecialSkillIcon", node, m_SpecialSkillIcon) ||
           bindLayoutMember(name, "m_SpecialSkillNameLabel", node, m_SpecialSkillNameLabel) ||
           bindLayoutMember(name, "m_SpecialSkillDescriptionLabel", node, m_SpecialSkillDescriptionLabel) ||
           bindLayoutMember(name, "m_HeroDescriptionLabel", node, m_HeroDescriptionLabel) ||
           bindLayoutMember(name, "m_XiejiaMenuItem", node, m_XiejiaMenuItem) ||
           bindLayoutMember(name, "m_CloseMenuItem", node, m_CloseMenuItem);
}

void HeroDescriptionControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    // A blank item with no target or handler.
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, nullptr, nullptr);
    if (m_XiejiaMenuItem)
        if (CCNode* face = CustomSprites::buttonSpriteForXiejia())
            m_XiejiaMenuItem->setNormalImage(face);
    // Grows the close button's touch area by 3 and 3 around its image.
    if (m_CloseMenuItem)
        CustomSprites::expandMenuItemTouchArea(m_CloseMenuItem, m_CloseMenuItem->getNormalImage(), 3, 3);
    ReplyReading::account()->addObserver(this);
}

HeroDescriptionControl* HeroDescriptionControl::presentOverTable(CharacterAttribute* hero, int priority)
{
    // A null hero builds nothing; a layout that cannot be read also returns null.
    HeroDescriptionControl* description = hero ? control() : nullptr;
    if (!description)
        return nullptr;
    // The Xiejia button is hidden in this mode, so its request can only start from a description
    // shown in other ways.
    description->setXiejiaVisible(false);
    description->setMenuHandlerPriority(priority);
    description->presentHero(hero);
    return description;
}

void HeroDescriptionControl::presentHero(CharacterAttribute* hero)
{
    // Added before being filled; the caller does not own the description, because the scene holds
    // it.
    SceneManager::sharedManager()->getMainScene()->addChild(this);
    updateHero(hero);
}

void HeroDescriptionControl::updateHero(CharacterAttribute* hero)
{
    // A null hero changes nothing, and the uid stays that of the last hero shown.
    if (!hero)
        return;
    // Kept for the preview request, the success notification and account changes, which all look
    // the hero up again by uid.
    m_HeroUid = hero->m_UID;
    if (m_CardAvatar)
        m_CardAvatar->updateCard(hero);
    if (m_BasicInfoPanel)
        m_BasicInfoPanel->updateHeroInfo(hero);
    fillSkills(hero);
    setLabelText(m_HeroDescriptionLabel, hero->m_Description);
    fillExclusiveEquipment(hero);
}

void HeroDescriptionControl::fillSkills(CharacterAttribute* hero)
{
    // Reset first, so a hero with no skill, or a skill that fails to load, never keeps the
    // previous hero's text.
    setLabelText(m_NormalSkillDescriptionLabel, "");
    if (hero->m_SkillID != 0) {
        SkillAttribute skill(hero->m_SkillID);
        if (loadSkill(skill))
            setLabelText(m_NormalSkillDescriptionLabel, skill.skill_des);
    }
    if (m_SpecialSkillIcon)
        m_SpecialSkillIcon->setVisible(false);
    setLabelText(m_SpecialSkillNameLabel, "无");
    setLabelText(m_SpecialSkillDescriptionLabel, "");
    // An id of 0 means there is no second skill, so the placeholder name stays and the icon stays
    // hidden.
    if (hero->m_SecondSkillID == 0)
        return;
    SkillAttribute skill(hero->m_SecondSkillID);
    if (!loadSkill(skill))
        return;
    setLabelText(m_SpecialSkillNameLabel, skill.m_Name);
    setLabelText(m_SpecialSkillDescriptionLabel, skill.skill_des);
    CCSpriteFrame* icon = CustomSprites::skillIconSpriteFrame(skill.icon_pic);
    if (m_SpecialSkillIcon) {
        if (icon)
            m_SpecialSkillIcon->setDisplayFrame(icon);
        // The icon shows only when a frame for the skill's picture was found.
        m_SpecialSkillIcon->setVisible(icon != nullptr);
    }
}

void HeroDescriptionControl::fillExclusiveEquipment(CharacterAttribute* hero)
{
    const ObjParseEngine* tables = ResourceManage::sharedResourceMange()->getObjParseEngine();
    const NpcBase* model = tables->getNpcBaseByID(hero->m_ID);
    size_t next = 0;
    if (model) {
        // Zero ids are skipped without using up a label, so the names are packed from the first
        // label. For example, ids 0, 12 and 0 put item 12 in label 0 and blank labels 1 and 2. An
        // id with no item record still uses a label, with an empty name and the quality-0 colour.
        for (uint32_t id : {model->exclusiveWeapon, model->exclusiveArmour, model->exclusiveOrnament}) {
            if (id == 0 || next >= m_ExclusiveLabels.size())
                continue;
            const EquipBase* item = tables->getEquipBaseByID(id);
            CCLabelTTF* label = m_ExclusiveLabels[next++];
            label->setString(item ? item->name : "");
            label->setColor(CustomSprites::getQualityColor(item ? item->quality : 0));
        }
    }
    // With no model or no ids at all, the first label gets the placeholder text and the rest are
    // blanked.
    for (size_t i = next; i < m_ExclusiveLabels.size(); ++i)
        m_ExclusiveLabels[i]->setString(i == 0 ? "无" : "");
}

void HeroDescriptionControl::setXiejiaVisible(bool visible)
{
    if (m_XiejiaMenuItem)
        m_XiejiaMenuItem->setVisible(visible);
}

void HeroDescriptionControl::setMenuHandlerPriority(int priority)
{
    // All three menus get the same priority; the close menu among them lets the description sit
    // over a table at any priority.
    for (CCMenu* menu : {m_BlankMenu, m_XiejiaMenu, m_CloseMenu})
        if (menu)
            menu->setTouchPriority(priority);
}

void HeroDescriptionControl::onClose(CCObject*) { removeFromParentAndCleanup(true); }

void HeroDescriptionControl::onEquipMenuItem(CCObject*) {}

void HeroDescriptionControl::onXiejia(CCObject*)
{
    GameDataManager* data = GameDataManager::sharedManager();
    // Below the feature's level the player gets a hint naming that level, and no request is sent.
    if (!data->canUseFeature(kFeatureHeroXiejia)) {
        HintControl::showHint(
            (std::to_string(data->getFeaturePlayerLevelLimit(kFeatureHeroXiejia)) + "级开启武将卸甲").c_str());
        return;
    }
    IndicatorControl::showIndicator("Loading...", true, this);
    // The reply comes back to networkTaskDidFinished, which hides the spinner.
    NetworkManager::sharedManager()->getHeroXiejiaPreview(this, m_HeroUid);
}

void HeroDescriptionControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Keeps the description alive while showing hints or a popup, since those may close it.
    CCRefPtr<HeroDescriptionControl> hold(this);
    if (task->getType() == kTaskXiejiaPreview) {
        // Success needs both status 200 and a reply that passes the check; any other failure with
        // the level error code gets the fixed hint, and everything else gets the general refusal.
        if (ReplyReading::statusOf(result) == 200 && ReplyCheck(ReplyReading::replyOf(result), "dismantling preview").ok())
            showXiejiaPreview(ReplyReading::replyOf(result));
        else if (result->getErrorCode() == kSubErrorLevelTooLow)
            HintControl::showHint("30级以上才能卸甲");
        else
            ReplyReading::tellRefusal(result);
    }
    // Hidden for every finished task, so no reply, whatever its kind, leaves the spinner up.
    IndicatorControl::hideIndicator(this);
}

void HeroDescriptionControl::showXiejiaPreview(const Json::Value& reply)
{
    HeroXiejiaControlModel model;
    model.heroUid = m_HeroUid;
    // The ingots the account holds when the reply arrives, not when the request was sent.
    model.ownedIngots = ReplyReading::account()->m_YuanbaoAmount;
    model.cost = QuvJson::intOf(QuvJson::member(reply, "price"), "amount");
    const Json::Value& stuffs = QuvJson::member(reply, "stuffs");
    model.pills = QuvJson::intOf(stuffs, "pills");
    // Only the entries firstEntries allows under the kGiven cap are read. Card model ids are
    // narrowed to unsigned, and a repeated model keeps only its last amount.
    for (const Json::Value& card :
         firstEntries(QuvJson::member(stuffs, "characters"), ReplyCaps::kGiven, "dismantling preview", "characters"))
        model.cards[unsigned(QuvJson::uint64Of(card, "model"))] = QuvJson::intOf(card, "amount");
    HeroXiejiaControl* popup = HeroXiejiaControl::control();
    // With no popup, the notification observer is not added either.
    if (!popup)
        return;
    popup->updateXiejia(model);
    // A child of the description, so closing the description closes the popup too.
    addChild(popup);
    // Added once however many previews are shown, so each success refills the description only
    // once.
    if (!m_ObservesXiejia) {
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(HeroDescriptionControl::respondToSuccessXiejiaEvent), QUVEVENT_HERO_XIEJIA_SUCCESS,
            nullptr);
        m_ObservesXiejia = true;
    }
}

// The hero may be gone from the account by now: the popup then has nothing to show.
void HeroDescriptionControl::respondToSuccessXiejiaEvent(CCObject*)
{
    // The removal below may release the last reference while this method is running.
    CCRefPtr<HeroDescriptionControl> hold(this);
    CharacterAttribute* hero = ReplyReading::account()->getHero(m_HeroUid);
    if (!hero) {
        CCLog("hero %llu is gone after its dismantling; its description closes",
              static_cast<unsigned long long>(m_HeroUid));
        removeFromParentAndCleanup(true);
        return;
    }
    updateHero(hero);
}

void HeroDescriptionControl::gameAchievementUpdated(GameAchievement* changed, GameAchievement::AchievementType type)
{
    // A uid of 0 means no hero has been shown yet.
    if (type != GameAchievement::kHeroes || !m_HeroUid)
        return;
    // Unlike the success notification, a hero missing from the account here leaves the description
    // open with what it last showed.
    if (CharacterAttribute* hero = changed->getHero(m_HeroUid))
        updateHero(hero);
}
