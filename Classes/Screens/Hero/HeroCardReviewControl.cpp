/*
 * Shows one hero's card: name with quality step, picture, numbers, experience bar, quality stars
 * and three equipment slots. Its buttons lead to the hero links or to two server requests. Layout
 * nodes are collected by name in m_Members while loading and resolved into typed fields in
 * onNodeLoaded, which also subscribes the panel to account changes. The hero is held as a pointer
 * and as a uid: account updates look the uid up again and refresh or clear the pointer, and pick
 * callbacks and replies compare uids, so a reload between request and answer does not act on
 * another hero. Each request shows an indicator owned by the panel, which networkTaskDidFinished
 * hides after dispatching the reply by task type.
 */
#include "Screens/Hero/HeroCardReviewControl.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "actions/CCActionInterval.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCWeakRef.h"
#include "Data/CharacterAttribute.h"
#include "Data/EquipAttribute.h"
#include "Flow/FlowReplies.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/APIDataRecords.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameDataManager.h"
#include "Screens/Hero/HeroLinks.h"
#include "Screens/ScreenReplies.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/ccLog.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SliderControl.h"
#include "UI/SunMoonStarControl.h"

using namespace cc;
using ReplyReading::account;
using ReplyReading::data;

namespace {

// Task types matched against NetworkTask::getType in networkTaskDidFinished.
const int kTaskEquip = 66;
const int kTaskReplaceHero = 71;

template <class T>
T* memberAs(const std::map<std::string, CCNode*>& members, const char* name)
{
    // Null both for a name the layout never bound and for a node of another type.
    const auto found = members.find(name);
    return found == members.end() ? nullptr : dynamic_cast<T*>(found->second);
}

void setText(CCLabelTTF* label, const std::string& text)
{
    if (label)
        label->setString(text.c_str());
}

// The share of the level's experience gained; a hero at the cap needs none and shows full.
float experienceShare(unsigned int experience, unsigned int needed)
{
    // Example: 50 of 200 gives 0.25; 250 of 200 is capped to 1.
    if (needed == 0)
        return 1.0f;
    const float share = float(double(experience) / double(needed));
    return share > 1.0f ? 1.0f : share;
}

// The callback of a list opened for the hero shown: the pick reaches the panel only while it
// still shows that hero, since a reload may put another hero in the page's place under the
// open list, and the pick was not meant for that one.
template <class Picked>
std::function<void(Picked*)> pickForShownHero(HeroCardReviewControl* panel, void (HeroCardReviewControl::*act)(Picked*))
{
    // The weak reference lets the callback outlive the panel. The uid is fixed when the list
    // opens, and is 0 when no hero is shown.
    CCWeakRef<HeroCardReviewControl> self(panel);
    const unsigned long long heroUid = panel->getHero() ? panel->getHero()->m_UID : 0;
    return [self, heroUid, act](Picked* picked) {
        HeroCardReviewControl* shown = self.get();
        if (!shown)
            return;
        if (!shown->getHero() || shown->getHero()->m_UID != heroUid) {
            CCLog("a pick for hero %llu, whom the card no longer shows, is dropped", heroUid);
            return;
        }
        (shown->*act)(picked);
    };
}

} // namespace

HeroCardReviewControl* HeroCardReviewControl::create() { return createNode<HeroCardReviewControl>(); }

HeroCardReviewControl::~HeroCardReviewControl()
{
    IndicatorControl::hideIndicator(this);
    if (m_Subject)
        m_Subject->removeObserver(this);
}

SEL_MenuHandler HeroCardReviewControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    // Selector names are matched as the layout spells them; "onAvtarMenuItem:" leads to
    // onAvatarMenuItem.
    if (std::strcmp(name, "onEquipMenuItem:") == 0)
        return menu_selector(HeroCardReviewControl::onEquipMenuItem);
    if (std::strcmp(name, "onAvtarMenuItem:") == 0)
        return menu_selector(HeroCardReviewControl::onAvatarMenuItem);
    if (std::strcmp(name, "onHeroMenuItem:") == 0)
        return menu_selector(HeroCardReviewControl::onHeroMenuItem);
    return nullptr;
}

SEL_CCControlHandler HeroCardReviewControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroCardReviewControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // Nodes are only stored here. The typed fields are read in onNodeLoaded, after every member
    // has been assigned.
    if (target == this && name)
        m_Members[name] = node;
    return true;
}

CCNode* HeroCardReviewControl::member(const char* name) const { return memberAs<CCNode>(m_Members, name); }
CCLabelTTF* HeroCardReviewControl::label(const char* name) const { return memberAs<CCLabelTTF>(m_Members, name); }
CCMenuItemImage* HeroCardReviewControl::item(const char* name) const { return memberAs<CCMenuItemImage>(m_Members, name); }

void HeroCardReviewControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    m_LightSprite = memberAs<CCSprite>(m_Members, "m_LightSprite");
    m_Avatar = item("m_Avatar");
    m_NameLabel = label("m_NameLabel");
    m_QualityStarPlaceholder = member("m_QualityStarPlaceholder");
    m_ExpSliderPlaceholder = member("m_ExpSliderPlaceholder");
    m_WeaponMenuItem = item("m_WeaponMenuItem");
    m_ArmorMenuItem = item("m_ArmorMenuItem");
    m_DecorationMenuItem = item("m_DecorationMenuItem");
    m_HuanjiangMenuItem = item("m_HuanjiangMenuItem");
    m_ShengjiMenuItem = item("m_ShengjiMenuItem");
    m_JinjieMenuItem = item("m_JinjieMenuItem");
    m_LevelLabel = label("m_LevelLabel");
    m_EXPLabel = label("m_EXPLabel");
    m_HPLabel = label("m_HPLabel");
    m_AttackLabel = label("m_AttackLabel");
    m_DefenceLabel = label("m_DefenceLabel");
    m_Menu = memberAs<CCMenu>(m_Members, "m_Menu");
    m_OptMenu = memberAs<CCMenu>(m_Members, "m_OptMenu");

    // Each custom face replaces the layout's image only when it can be made.
    if (m_HuanjiangMenuItem)
        if (CCNode* face = CustomSprites::customNode(kCustomSpriteButtonHuanJiang))
            m_HuanjiangMenuItem->setNormalImage(face);
    if (m_ShengjiMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForUpgrade())
            m_ShengjiMenuItem->setNormalImage(face);
    if (m_JinjieMenuItem)
        if (CCNode* face = CustomSprites::normalButtonSpriteForEvolve())
            m_JinjieMenuItem->setNormalImage(face);
    if (m_ExpSliderPlaceholder) {
        m_ExpSlider = SliderControl::create(CCSprite::createWithSpriteFrameName("QUV_UI_Hero_Exp_Background.png"),
                                            CCSprite::createWithSpriteFrameName("QUV_UI_Hero_Exp.png"), CCSprite::create());
        if (m_ExpSlider) {
            m_ExpSlider->setValue(0);
            const CCSize& size = m_ExpSliderPlaceholder->getContentSize();
            m_ExpSlider->setPosition(CCPoint(size.width / 2, size.height / 2));
            m_ExpSlider->setTouchEnabled(false);
            m_ExpSliderPlaceholder->addChild(m_ExpSlider);
        }
    }
    // The star control goes into the placeholder's parent, at the placeholder's position, not
    // inside it.
    if (m_QualityStarPlaceholder && m_QualityStarPlaceholder->getParent()) {
        m_StarControl = SunMoonStarControl::control();
        if (m_StarControl) {
            m_StarControl->setPosition(m_QualityStarPlaceholder->getPosition());
            m_QualityStarPlaceholder->getParent()->addChild(m_StarControl);
        }
    }
    if (m_LightSprite)
        if (CCAnimation* light = CCAnimationCache::sharedAnimationCache()->animationByName("QUV_Anim_Hero_Light_Background"))
            m_LightSprite->runAction(CCRepeatForever::create(CCAnimate::create(light)));
    // From here on, gameAchievementUpdated refreshes the card when the account changes.
    account()->addObserver(this);
}

void HeroCardReviewControl::enableControl()
{
    if (m_Menu)
        m_Menu->setEnabled(true);
    if (m_OptMenu)
        m_OptMenu->setEnabled(true);
}

void HeroCardReviewControl::disableControl()
{
    if (m_Menu)
        m_Menu->setEnabled(false);
    if (m_OptMenu)
        m_OptMenu->setEnabled(false);
}

void HeroCardReviewControl::updateHeroCardReview(CharacterAttribute* hero)
{
    m_Hero = hero;
    m_HeroUid = hero ? hero->m_UID : 0;
    // A null hero clears both records and leaves every label and image as it was.
    if (!hero)
        return;
    std::string name = hero->m_Name;
    // With quality level 2 the name reads "<name> + 2".
    if (hero->getCurrentQualityLevel() != 0)
        name += " + " + std::to_string(hero->getCurrentQualityLevel());
    setText(m_NameLabel, name);
    CCSpriteFrame* picture = CustomSprites::characterReadySpriteFrameByCharacterID(hero->m_ID);
    if (m_Avatar) {
        if (picture)
            m_Avatar->setNormalSpriteFrame(picture);
        // With no picture frame for the hero's ID, the avatar is hidden.
        m_Avatar->setVisible(picture != nullptr);
    }
    setText(m_HPLabel, std::to_string(hero->getCurrentHealthLimit()));
    setText(m_AttackLabel, std::to_string(hero->getCurrentAttack()));
    setText(m_DefenceLabel, std::to_string(hero->getCurrentDefense()));
    setText(m_LevelLabel, std::to_string(hero->m_Level));
    const unsigned int needed = hero->getExperienceUp();
    setText(m_EXPLabel, std::to_string(int(hero->m_Exp)) + "/" + std::to_string(int(needed)));
    if (m_ExpSlider)
        m_ExpSlider->setValue(experienceShare(hero->m_Exp, needed));
    if (m_StarControl)
        m_StarControl->showQualityStar(hero->getCurrentQuality(), false);
    // Each slot shows the card of the item worn there or its type's placeholder; a face that
    // cannot be made leaves the slot's image as it was.
    const struct {
        CCMenuItemImage* slot;
        EquipAttribute::EquipType type;
        CCSprite* (*placeholder)();
    } slots[] = {{m_WeaponMenuItem, EquipAttribute::kEquipTypeWeapon, &CustomSprites::equipPlaceholderForWeapon},
                 {m_ArmorMenuItem, EquipAttribute::kEquipTypeArmour, &CustomSprites::equipPlaceholderForArmor},
                 {m_DecorationMenuItem, EquipAttribute::kEquipTypeOrnament, &CustomSprites::equipPlaceholderForDecoration}};
    for (const auto& slot : slots) {
        if (!slot.slot)
            continue;
        EquipAttribute* worn = hero->m_EquipSlot.getEquip(slot.type);
        CCNode* face = worn ? static_cast<CCNode*>(CustomSprites::equipCard(worn->m_ID)) : slot.placeholder();
        if (face)
            slot.slot->setNormalImage(face);
    }
}

void HeroCardReviewControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    // Only hero, equipment and equip-to-hero changes touch the card.
    if (type != GameAchievement::kHeroes && type != GameAchievement::kEquips &&
        type != GameAchievement::kEquipHeroRelation)
        return;
    // A hero gone (or not yet back, midway through a reload) leaves the last values shown and
    // the buttons idle; the strip's fight-order notice then shows whoever stands in its place.
    if (CharacterAttribute* hero = m_HeroUid ? account()->getHero(m_HeroUid) : nullptr)
        updateHeroCardReview(hero);
    else
        m_Hero = nullptr;
}

CharacterAttribute* HeroCardReviewControl::getPendingHero() const
{
    return m_PendingUid ? account()->getHero(m_PendingUid) : nullptr;
}

void HeroCardReviewControl::respondToParentEnterAnimationComplete()
{
    if (m_ShengjiMenuItem)
        registerFocusNodeForLoationType(m_ShengjiMenuItem->getNormalImage(), kGuideUpgrade);
}

void HeroCardReviewControl::doNotRespond(const CCPoint& start, const CCPoint& end)
{
    if (!m_Avatar || !m_Avatar->getParent())
        return;
    CCNode* parent = m_Avatar->getParent();
    const CCSize size = m_Avatar->getContentSize();
    const CCPoint anchor = m_Avatar->getAnchorPoint();
    const CCPoint position = m_Avatar->getPosition();
    // The avatar's rect in its parent's space: position (100, 50), size 80×60 and anchor (0.5,
    // 0.5) give x 60–140 and y 20–80. With both ends of the swipe inside, the next avatar tap is
    // marked to be ignored.
    const CCRect rect(position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width, size.height);
    if (rect.containsPoint(parent->convertToNodeSpace(start)) && rect.containsPoint(parent->convertToNodeSpace(end)))
        m_IgnoreNextAvatarTap = true;
}

// ---- Taps ----

void HeroCardReviewControl::onAvatarMenuItem(CCObject*)
{
    // The mark from doNotRespond swallows one tap only.
    if (m_IgnoreNextAvatarTap) {
        m_IgnoreNextAvatarTap = false;
        return;
    }
    HeroLinks::shared().openDescription(m_Hero, true);
}

void HeroCardReviewControl::onEquipMenuItem(CCObject* sender)
{
    if (!m_Hero)
        return;
    // Armour and ornament are told apart by sender; any other sender, null included, counts as the
    // weapon slot.
    const int type = sender && sender == m_ArmorMenuItem        ? EquipAttribute::kEquipTypeArmour
                     : sender && sender == m_DecorationMenuItem ? EquipAttribute::kEquipTypeOrnament
                                                                : EquipAttribute::kEquipTypeWeapon;
    // An occupied slot opens that item. An empty one opens the pick list for the type, and a list
    // with no rows shows a hint instead.
    if (EquipAttribute* worn = m_Hero->m_EquipSlot.getEquip(EquipAttribute::EquipType(type))) {
        HeroLinks::shared().openEquip(worn);
        return;
    }
    const unsigned int rows = HeroLinks::shared().openPickEquip(
        type, pickForShownHero(this, &HeroCardReviewControl::onEquipReplaceTableClickReplaceEquip), m_Hero);
    if (rows == 0)
        HintControl::showHint("没有可替换的装备");
}

void HeroCardReviewControl::onHeroMenuItem(CCObject* sender)
{
    if (!sender || !m_Hero)
        return;
    if (sender == m_HuanjiangMenuItem) {
        const unsigned int rows = HeroLinks::shared().openPickHero(
            nullptr, false, pickForShownHero(this, &HeroCardReviewControl::onHeroReplaceTableClickReplaceHero));
        if (rows == 0)
            HintControl::showHint("没有可替换的武将");
    } else if (sender == m_ShengjiMenuItem) {
        HeroLinks::shared().openUpgrade(m_Hero);
        // The upgrade step of the guide is marked handled once its button is used.
        focusLocationEventDidHandled(kGuideUpgrade);
    } else if (sender == m_JinjieMenuItem) {
        HeroLinks::shared().openEvolve(m_Hero);
    }
}

// ---- Requests ----

void HeroCardReviewControl::onHeroReplaceTableClickReplaceHero(CharacterAttribute* hero)
{
    if (!hero || !m_Hero)
        return;
    // Both uids are kept for the reply, which looks the two heroes up again.
    m_PendingUid = hero->m_UID;
    m_ReplacedUid = m_Hero->m_UID;
    std::vector<uint64_t> uids;
    // Example: fight order A, B, C with B shown and D picked sends A, D, C.
    for (CharacterAttribute* fighter : account()->m_HeroFightOrder)
        uids.push_back(fighter == m_Hero ? hero->m_UID : fighter->m_UID);
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->updateBattleCharacterInfo(this, true, uids);
}

void HeroCardReviewControl::onEquipReplaceTableClickReplaceEquip(EquipAttribute* item)
{
    if (!item || !m_Hero)
        return;
    // Read only while the account holds it: an item a reload replaced is gone.
    const std::vector<EquipAttribute*>& held = account()->m_Equips;
    if (std::find(held.begin(), held.end(), item) == held.end()) {
        CCLog("替换装备: the item picked is not among the player's items; nothing is sent");
        return;
    }
    UpdateCharacterEquipmentsRP record;
    // The picked item goes first, then each worn item of another type, so the picked type is sent
    // once. Wearing weapon W and armour R and picking weapon X sends X, R.
    record.equipments.push_back({int(item->m_EquipType), item->m_UID});
    for (EquipAttribute* worn : m_Hero->m_EquipSlot.getAllEquips())
        if (worn->m_EquipType != item->m_EquipType)
            record.equipments.push_back({int(worn->m_EquipType), worn->m_UID});
    // Slot types outside 1 to 3 are sent as 0.
    for (UpdateCharacterEquipmentsRP::EquipmentInfo& entry : record.equipments)
        if (entry.slotType < 1 || entry.slotType > 3)
            entry.slotType = 0;
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->updateCharacterEquipments(this, m_Hero->m_UID, record);
}

void HeroCardReviewControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // The strong reference keeps the panel alive until the indicator it owns is hidden, even if
    // handling the reply releases it elsewhere.
    CCRefPtr<HeroCardReviewControl> hold(this);
    if (task->getType() == kTaskReplaceHero)
        respondToReplaceHero(result);
    else if (task->getType() == kTaskEquip)
        respondToEquip(task, result);
    // Hidden for every task, including types neither branch handles.
    IndicatorControl::hideIndicator(this);
}

// The two heroes are looked up again: either may have left the account meanwhile.
void HeroCardReviewControl::respondToReplaceHero(NetworkTaskResult* result)
{
    // The pending uid is cleared before the reply is read, so getPendingHero returns null on every
    // outcome.
    const unsigned long long pendingUid = m_PendingUid;
    m_PendingUid = 0;
    flowreplies::FightTeamReply team;
    // A status other than 200 or an unreadable team is a failure; the hint with the error text is
    // shown only when tellNoAnswer returns false.
    if (ReplyReading::statusOf(result) != 200 || !flowreplies::readFightTeam(ReplyReading::replyOf(result), team)) {
        if (!ReplyReading::tellNoAnswer(result))
            HintControl::showHint(ReplyReading::errorText("替换武将失败\n", result).c_str());
        // Taken, perhaps: the order and items the server holds are fetched again.
        return;
    }
    CharacterAttribute* replaced = account()->getHero(m_ReplacedUid);
    CharacterAttribute* newcomer = account()->getHero(pendingUid);
    // A hero gone meanwhile leaves the team to the record fetched again.
    if (replaced && newcomer)
        data()->replaceFightHero(replaced, newcomer);
    else
        CCLog("替换武将: hero %llu or %llu is gone", m_ReplacedUid, pendingUid);
    // The result is marked applied only when the team reply was applied and both heroes were
    // found.
    if (GameLogicHandler::applyFightTeamReply(team) && replaced && newcomer)
        result->markApplied();
}

// The hero and each item of the request are looked up again: one gone meanwhile leaves
// the change to the record fetched again.
void HeroCardReviewControl::respondToEquip(NetworkTask* task, NetworkTaskResult* result)
{
    uint64_t force = 0;
    // Success needs status 200 and a readable "force" total.
    if (ReplyReading::statusOf(result) != 200 || !ReplyReading::readTotal(result, "equipment change", "force", force)) {
        if (!ReplyReading::tellNoAnswer(result))
            HintControl::showHint(ReplyReading::errorText("替换装备失败\n", result).c_str());
        // Taken, perhaps: what the hero wears and the combat power are fetched again.
        return;
    }
    // The request's own parameters, not the hero shown now, say what changed. A task carrying
    // another parameter type marks nothing.
    const auto* request = dynamic_cast<UpdateCharacterEquipmentsParameter*>(task->getParameter());
    if (request && screenreplies::applyEquipmentChange(*request, force))
        result->markApplied();
}
