/*
 * Drives the hero upgrade screen. m_Slots maps each material slot's key to a hero uid, with 0
 * meaning empty, and every change goes through reloadConsumeMenu, which redraws the faces and asks
 * for a preview. showPreview fills the cost, the experience and the info panel's preview, while
 * onUpgrade sends the upgrade and marks the buttons busy. A good reply runs applyUpgrade, which
 * updates the account and deletes the materials, then playUpgradeAniamtion, whose end calls
 * upgradeAnimationComplete to reset the slots and fetch the full-level preview again. Account hero
 * changes are batched into one showAccountHeroes per frame and ignored while the upgrade itself
 * deletes heroes.
 */
#include "Screens/Hero/HeroUpgradeControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "Data/CharacterAttribute.h"
#include "Data/ObjParseEngine.h"
#include "Data/ResourceManage.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItem.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Screens/Hero/HeroLabels.h"
#include "Screens/Hero/HeroRefind.h"
#include "Screens/ScreenReplies.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCPointExtension.h"
#include "support/ccLog.h"
#include "UI/AlertControl.h"
#include "UI/CardLargeControl.h"
#include "UI/CardSmallControl.h"
#include "UI/CreateNode.h"
#include "UI/CustomActions.h"
#include "UI/CustomSprites.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

using namespace cc;

namespace {

const char* const kLayout = "QUV_UIControl_HeroUpgrade.ccbi";
const int kMenuPriority = -130;
// Matched against task->getType() in networkTaskDidFinished to tell the four requests' replies
// apart.
const int kTaskFullStuffs = 59, kTaskFullPreview = 60, kTaskPreview = 61, kTaskUpgrade = 62;
// An error code that gets its own hint instead of the general refusal message.
const int kSubErrorLevelCap = 3004;
// Button tints while a request or animation runs, and when idle; kShortTint marks a cost the
// player cannot pay.
const ccColor3B kBusyTint = {166, 166, 166};
const ccColor3B kIdleTint = {255, 255, 255};
const ccColor3B kShortTint = {255, 0, 0};

GameAchievement* account() { return ReplyReading::account(); }

// The animation played once, or no wait at all when it is missing.
CCFiniteTimeAction* playOnce(CCAnimation* animation)
{
    // A zero delay keeps later steps of a sequence, such as a completion callback, running when an
    // animation did not load.
    if (animation)
        if (CCAnimate* animate = CCAnimate::create(animation))
            return animate;
    return CCDelayTime::create(0);
}

float durationOf(CCAnimation* animation) { return animation ? animation->getDuration() : 0.0f; }

void refusalHint(NetworkTaskResult* result)
{
    // Any other refusal goes to ReplyReading's general message.
    if (result->getErrorCode() == kSubErrorLevelCap)
        HintControl::showHint("武将等级已达上限");
    else
        ReplyReading::tellRefusal(result);
}

} // namespace

HeroUpgradeControl* HeroUpgradeControl::create() { return createNode<HeroUpgradeControl>(); }

HeroUpgradeControl* HeroUpgradeControl::control()
{
    // Both classes appear in the layout, so their loaders are registered first.
    registerLayoutClass<HeroBasicInfoPanel, HeroBasicInfoPanelLoader>();
    registerLayoutClass<CardLargeControl, CardLargeControlLoader>();
    return readScreenLayout<HeroUpgradeControl, HeroUpgradeControlLoader>(kLayout, "hero upgrade screen");
}

// The indicator is keyed by this control, so one still shown for a pending request goes away with
// the screen.
HeroUpgradeControl::~HeroUpgradeControl() { IndicatorControl::hideIndicator(this); }

SEL_MenuHandler HeroUpgradeControl::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name)
{
    if (target != this)
        return nullptr;
    if (std::strcmp(name, "onCardMenuItem:") == 0)
        return menu_selector(HeroUpgradeControl::onCardMenuItem);
    if (std::strcmp(name, "onFilter:") == 0)
        return menu_selector(HeroUpgradeControl::onFilter);
    if (std::strcmp(name, "onUpgrade:") == 0)
        return menu_selector(HeroUpgradeControl::onUpgrade);
    if (std::strcmp(name, "onClose:") == 0)
        return menu_selector(HeroUpgradeControl::onClose);
    return nullptr;
}

SEL_CCControlHandler HeroUpgradeControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool HeroUpgradeControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    if (target != this)
        return false;
    return bindLayoutMember(name, "m_BasicInfoPanel", node, m_BasicInfoPanel) ||
           bindLayoutMember(name, "m_CardAvatar", node, m_CardAvatar) ||
           bindLayoutMember(name, "m_Menu", node, m_Menu) ||
           bindLayoutMember(name, "m_TongqianOwnedLabel", node, m_TongqianOwnedLabel) ||
           bindLayoutMember(name, "m_TongqianWillCostLabel", node, m_TongqianWillCostLabel) ||
           bindLayoutMember(name, "m_EXPWillGetLabel", node, m_EXPWillGetLabel) ||
           bindLayoutMember(name, "m_EXPFullNeedLabel", node, m_EXPFullNeedLabel) ||
           bindLayoutMember(name, "m_FilterCardMenuItem", node, m_FilterCardMenuItem) ||
           bindLayoutMember(name, "m_UpgradeMenuItem", node, m_UpgradeMenuItem) ||
           bindLayoutMember(name, "m_BlankMenu", node, m_BlankMenu) ||
           bindLayoutMember(name, "m_CloseMenu", node, m_CloseMenu) ||
           bindLayoutMember(name, "m_OptMenu", node, m_OptMenu);
}

void HeroUpgradeControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    if (m_BlankMenu)
        CustomSprites::addBlankMenuItem(m_BlankMenu, nullptr, nullptr);
    // All four menus share one touch priority.
    for (CCMenu* menu : {m_BlankMenu, m_Menu, m_CloseMenu, m_OptMenu})
        if (menu)
            menu->setTouchPriority(kMenuPriority);
    if (m_FilterCardMenuItem)
        if (CCNode* face = CustomSprites::yijianshaixuanButtonSprite())
            m_FilterCardMenuItem->setNormalImage(face);
    if (m_UpgradeMenuItem)
        if (CCNode* face = CustomSprites::wujiangshengjiButtonSprite())
            m_UpgradeMenuItem->setNormalImage(face);
    // The layout's colour is kept so showPreview can restore it after turning the cost red.
    if (m_TongqianWillCostLabel)
        m_CostColour = m_TongqianWillCostLabel->getColor();
    CCArray* items = m_Menu ? m_Menu->getChildren() : nullptr;
    for (unsigned int i = 0; items && i < items->count(); ++i) {
        if (CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(items->objectAtIndex(i)))
            if (CCNode* face = CustomSprites::heroReadyCardPlaceholder())
                item->setNormalImage(face);
        // Slot keys are the menu children's indices, all empty at first; reloadConsumeMenu and
        // playUpgradeAniamtion find the items by tag using these keys.
        m_Slots[int(i)] = 0;
    }
    if (m_BasicInfoPanel)
        m_BasicInfoPanel->setResponder(this);
    if (m_FilterCardMenuItem)
        registerFocusNodeForLoationType(m_FilterCardMenuItem->getNormalImage(), kGuideFilter);
    if (m_UpgradeMenuItem)
        registerFocusNodeForLoationType(m_UpgradeMenuItem->getNormalImage(), kGuideUpgrade);
    // Observed so hero list changes reach gameAchievementUpdated.
    account()->addObserver(this);
}

// Only the uid is stored and the hero is looked up on each call, so a hero gone from the account
// gives null.
CharacterAttribute* HeroUpgradeControl::getHero() const { return account()->getHero(m_HeroUid); }

void HeroUpgradeControl::presentHero(CharacterAttribute* hero)
{
    SceneManager::sharedManager()->getMainScene()->addChild(this);
    updateHero(hero);
}

void HeroUpgradeControl::updateHero(CharacterAttribute* hero)
{
    if (!hero)
        return;
    m_HeroUid = hero->m_UID;
    if (m_CardAvatar)
        m_CardAvatar->updateCard(hero);
    if (m_BasicInfoPanel) {
        // A running preview belongs to the earlier selection, so it is stopped before the new
        // values are shown.
        m_BasicInfoPanel->stopPreviewValueAnimation();
        m_BasicInfoPanel->updateHeroInfo(hero);
    }
    refreshConsumeInfo();
}

void HeroUpgradeControl::refreshConsumeInfo()
{
    // The cost and experience labels stay blank until replies arrive; the full-level preview reply
    // fills m_EXPFullNeedLabel.
    setLabelText(m_TongqianOwnedLabel, QuvUtils::format("%llu", (unsigned long long)account()->m_TongqianAmount));
    setLabelText(m_TongqianWillCostLabel, "");
    setLabelText(m_EXPWillGetLabel, "");
    setLabelText(m_EXPFullNeedLabel, "");
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getHeroUpgradeFullPreview(this, m_HeroUid);
}

std::map<int, CharacterAttribute*> HeroUpgradeControl::getSlots() const
{
    std::map<int, CharacterAttribute*> heroes;
    for (const auto& slot : m_Slots)
        heroes[slot.first] = slot.second ? account()->getHero(slot.second) : nullptr;
    return heroes;
}

std::vector<uint64_t> HeroUpgradeControl::getMaterialUids() const
{
    std::vector<uint64_t> uids;
    for (const auto& slot : m_Slots)
        if (slot.second)
            uids.push_back(slot.second);
    return uids;
}

void HeroUpgradeControl::emptySlots()
{
    for (auto& slot : m_Slots)
        slot.second = 0;
}

void HeroUpgradeControl::gameAchievementUpdated(GameAchievement*, GameAchievement::AchievementType type)
{
    // Returns early for other types, during applyUpgrade's deletion, before any hero is shown, and
    // while a refresh is already pending, so several changes in one frame give one
    // showAccountHeroes.
    if (type != GameAchievement::kHeroes || m_ApplyingUpgrade || !m_HeroUid || m_HeroesChanged)
        return;
    m_HeroesChanged = true;
    scheduleOnce(schedule_selector(HeroUpgradeControl::showAccountHeroes), 0);
}

void HeroUpgradeControl::showAccountHeroes(float)
{
    // Cleared first so a change during this refresh can schedule another one.
    m_HeroesChanged = false;
    CCRefPtr<HeroUpgradeControl> hold(this);
    // Nothing more is done when refindHeroOrClose returns null.
    if (CharacterAttribute* hero = refindHeroOrClose(this, m_HeroUid, "upgrade screen")) {
        updateHero(hero);
        // Materials gone from the account leave their slots empty; the rest are previewed anew.
        reloadConsumeMenu();
    }
}

void HeroUpgradeControl::onClose(CCObject*) { removeFromParentAndCleanup(true); }

void HeroUpgradeControl::onCardMenuItem(CCObject* sender)
{
    CCNode* item = dynamic_cast<CCNode*>(sender);
    // Ignored while busy and for items whose tag is not a slot key.
    if (m_Busy || !item || m_Slots.find(item->getTag()) == m_Slots.end())
        return;
    const int slot = item->getTag();
    // A tap on a filled slot empties it and previews again without opening the table.
    if (m_Slots[slot]) {
        m_Slots[slot] = 0;
        reloadConsumeMenu();
        return;
    }
    // Remembered for onHeroConsumeTableClickConsumeHero, which fills this slot when the table
    // answers.
    m_FillingSlot = slot;
    const std::set<uint64_t> taken = [this] {
        const std::vector<uint64_t> uids = getMaterialUids();
        return std::set<uint64_t>(uids.begin(), uids.end());
    }();
    std::vector<CharacterAttribute*> candidates;
    // Candidates leave out the hero being upgraded, heroes already in another slot, and any hero
    // whose sholdConsumeForUpgrade is false.
    for (CharacterAttribute* hero : account()->m_Heroes)
        if (hero->m_UID != m_HeroUid && !taken.count(hero->m_UID) && hero->sholdConsumeForUpgrade())
            candidates.push_back(hero);
    if (candidates.empty()) {
        HintControl::showHint("没有可吞噬的武将");
        return;
    }
    std::sort(candidates.begin(), candidates.end(), CharacterAttribute::compCharacterReverse);
    HeroConsumeTableControl* table = HeroConsumeTableControl::control();
    if (!table)
        return;
    table->setResponder(this);
    table->show(candidates);
}

void HeroUpgradeControl::onHeroConsumeTableClickConsumeHero(HeroConsumeTableControl* table, CharacterAttribute* hero)
{
    // -1 means no slot is waiting, so a second answer from the table is ignored.
    if (m_FillingSlot < 0)
        return;
    // A null hero leaves the slot empty.
    m_Slots[m_FillingSlot] = hero ? hero->m_UID : 0;
    m_FillingSlot = -1;
    table->removeFromParentAndCleanup(true);
    reloadConsumeMenu();
}

void HeroUpgradeControl::reloadConsumeMenu()
{
    std::vector<uint64_t> materials;
    for (auto& slot : m_Slots) {
        CCMenuItemImage* item = m_Menu ? dynamic_cast<CCMenuItemImage*>(m_Menu->getChildByTag(slot.first)) : nullptr;
        CharacterAttribute* hero = slot.second ? account()->getHero(slot.second) : nullptr;
        // A uid the account no longer holds is dropped from its slot here, so getMaterialUids
        // never sends it.
        if (!hero)
            slot.second = 0;
        else
            materials.push_back(hero->m_UID);
        if (!item)
            continue;
        if (!hero) {
            if (CCNode* face = CustomSprites::heroReadyCardPlaceholder())
                item->setNormalImage(face);
            continue;
        }
        // The new face takes the old face's size with the card centred in it, which keeps the
        // item's touch area unchanged; a 90x120 face puts the card at (45, 60).
        const CCSize size = item->getNormalImage() ? item->getNormalImage()->getContentSize() : CCSizeZero;
        CCNode* face = CCNode::create();
        face->setContentSize(size);
        if (CardSmallControl* card = CardSmallControl::control()) {
            card->updateCard(hero->getCurrentQuality(), CustomSprites::characterReadySpriteFrameByCharacterID(hero->m_ID),
                             int(hero->m_Level), hero->m_Name.c_str(), false, false, true);
            card->setNameLabelAtBelow();
            card->setAnchorPoint(CCPoint(0.5f, 0.5f));
            card->setPosition(CCPoint(size.width / 2, size.height / 2));
            face->addChild(card);
        }
        item->setNormalImage(face);
    }
    // With no materials there is nothing to preview: the panel's preview is stopped and no request
    // is sent.
    if (materials.empty()) {
        if (m_BasicInfoPanel)
            m_BasicInfoPanel->stopPreviewValueAnimation();
        return;
    }
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getHeroUpgradePreview(this, m_HeroUid, materials);
}

void HeroUpgradeControl::onFilter(CCObject*)
{
    if (m_Busy)
        return;
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->getHeroUpgradeFullStuffs(this, m_HeroUid);
    // The tutorial's filter step counts as done once the request is sent.
    focusLocationEventDidHandled(kGuideFilter);
}

void HeroUpgradeControl::onUpgrade(CCObject*)
{
    // Completed before the checks, so even a refused tap finishes the tutorial's upgrade step.
    focusLocationEventDidHandled(kGuideUpgrade);
    std::vector<uint64_t> materials = getMaterialUids();
    if (materials.empty() || m_Busy)
        return;
    // A negative cost counts as 0. Example: 1500 copper owned against a cost of 2000 shows the
    // hint and sends nothing.
    if (account()->m_TongqianAmount < uint64_t(std::max(m_Cost, 0))) {
        HintControl::showHint("铜钱不足");
        return;
    }
    IndicatorControl::showIndicator("Loading...", true, this);
    NetworkManager::sharedManager()->upgradeHero(this, m_HeroUid, materials);
    // Stays busy until the reply fails or the upgrade animation has finished.
    setButtonsBusy(true);
}

void HeroUpgradeControl::setButtonsBusy(bool busy)
{
    m_Busy = busy;
    for (CCMenuItemImage* item : {m_FilterCardMenuItem, m_UpgradeMenuItem})
        if (item)
            QuvUtils::setColor(item, busy ? kBusyTint : kIdleTint);
}

// Clears the busy state; the info panel is given this control as its responder in onNodeLoaded.
void HeroUpgradeControl::updateValueComplete() { setButtonsBusy(false); }

void HeroUpgradeControl::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    CCRefPtr<HeroUpgradeControl> hold(this);
    const Json::Value& reply = ReplyReading::replyOf(result);
    // An upgrade's reply is read whole (applyUpgrade); the others only need to be readable.
    const bool ok = ReplyReading::statusOf(result) == 200 &&
                    (task->getType() == kTaskUpgrade || ReplyCheck(reply, "hero upgrade preview").ok());
    // Each case reports its own failure: alerts for the material and full-level requests, hints
    // for previews and upgrades.
    switch (task->getType()) {
    case kTaskFullStuffs:
        if (ok)
            fillOneKeyMaterials(reply);
        else
            ReplyReading::alertFailure("获取武将一键升级材料失败\n", result, AlertControl::ControlTypeConfirmCancel);
        break;
    case kTaskFullPreview:
        if (!ok) {
            ReplyReading::alertFailure("获取武将满级预览信息失败\n", result, AlertControl::ControlTypeConfirmCancel);
        } else if (CharacterAttribute* hero = getHero()) {
            const int full = QuvJson::intOf(QuvJson::member(reply, "exp"), "full");
            // Example: a full value of 5000 for a hero with 1200 experience shows 3800.
            setLabelText(m_EXPFullNeedLabel, QuvUtils::format("%d", full - int(hero->m_Exp)));
        }
        break;
    case kTaskPreview:
        if (ok)
            showPreview(reply);
        else
            refusalHint(result);
        break;
    case kTaskUpgrade: {
        screenreplies::UpgradeReply upgraded;
        // A failed or unreadable upgrade reply clears busy at once.
        if (!ok || !screenreplies::readUpgrade(reply, upgraded)) {
            refusalHint(result);
            setButtonsBusy(false);
            // Upgraded, perhaps, to what is not known: the account is fetched again.
        } else if (const auto* asked = dynamic_cast<HeroUpgradeParameter*>(task->getParameter());
                   asked && applyUpgrade(upgraded, asked->materialIds)) {
            // Marked only when applyUpgrade took the result; when the hero or a material is gone,
            // busy is cleared and nothing is marked.
            result->markApplied();
        } else {
            setButtonsBusy(false);
        }
        break;
    }
    default:
        break;
    }
    // Hidden for every reply, including unknown task types.
    IndicatorControl::hideIndicator(this);
}

// The server names its choice by 64-bit uid; only heroes with exactly those uids are slotted.
void HeroUpgradeControl::fillOneKeyMaterials(const Json::Value& reply)
{
    // firstEntries limits the entries read to ReplyCaps::kHeroes.
    std::set<uint64_t> proposed;
    for (const Json::Value& entry :
         firstEntries(QuvJson::member(QuvJson::member(reply, "stuffs"), "characters"), ReplyCaps::kHeroes,
                      "upgrade materials", "characters")) {
        uint64_t uid = 0;
        if (QuvJson::readUInt64(entry, uid))
            proposed.insert(uid);
    }
    // Earlier choices are dropped even when the server proposes nothing.
    emptySlots();
    std::vector<CharacterAttribute*> eligible;
    GameDataManager::sharedManager()->getHeroesForUpgrade(getHero(), eligible);
    // Slots fill in ascending key order, taking eligible heroes in getHeroesForUpgrade's order and
    // skipping any not proposed. Example: six slots and eight proposed eligible heroes place the
    // first six and leave out two.
    auto slot = m_Slots.begin();
    int placed = 0;
    for (CharacterAttribute* hero : eligible) {
        if (slot == m_Slots.end())
            break;
        if (!proposed.count(hero->m_UID))
            continue;
        slot->second = hero->m_UID;
        ++slot;
        ++placed;
    }
    reloadConsumeMenu();
    // Nothing matched: a message invites manual choice, and reloadConsumeMenu has already stopped
    // the preview, since no material remains.
    if (placed == 0)
        AlertControl::showAlert("没有符合筛选条件的卡牌，您可以手动选择", AlertControl::ControlTypeConfirm,
                                kCCTextAlignmentLeft);
}

void HeroUpgradeControl::showPreview(const Json::Value& reply)
{
    // m_Cost is kept for onUpgrade's copper check.
    m_Cost = QuvJson::intOf(QuvJson::member(reply, "price"), "amount");
    setLabelText(m_TongqianWillCostLabel, QuvUtils::format("%d", m_Cost));
    const Json::Value& exp = QuvJson::member(reply, "exp");
    setLabelText(m_EXPWillGetLabel, std::to_string(QuvJson::intOf(exp, "count")));
    const Json::Value& result = QuvJson::member(reply, "character");
    const int level = QuvJson::intOf(result, "level");
    CharacterAttribute* hero = getHero();
    if (m_BasicInfoPanel && hero) {
        // A negative level is read as 0 before the experience lookup.
        const int needed = int(ResourceManage::sharedResourceMange()->getObjParseEngine()->getExperienceByLevel(
            unsigned(std::max(level, 0))));
        m_BasicInfoPanel->showPreviewValueAnimation(QuvJson::intOf(result, "life"), QuvJson::intOf(result, "attack"),
                                                    QuvJson::intOf(result, "defense"), level,
                                                    int(hero->getCurrentQualityLevel()), QuvJson::intOf(result, "exp"),
                                                    needed);
    }
    // The cost label turns red when copper is short and goes back to the layout's colour
    // otherwise.
    const bool short_ = account()->m_TongqianAmount < uint64_t(std::max(m_Cost, 0));
    if (short_)
        HintControl::showHint("铜钱不足");
    if (m_TongqianWillCostLabel)
        m_TongqianWillCostLabel->setColor(short_ ? kShortTint : m_CostColour);
    // At most one alert: the wasted-experience warning takes precedence over the purple-material
    // one.
    if (QuvJson::boolOf(exp, "waste"))
        AlertControl::showAlert(
            QuvUtils::format("当前武将最高可升至%u级，多余的经验将损失，确定要升级吗？", unsigned(std::max(level, 0))).c_str(),
            AlertControl::ControlTypeConfirm, kCCTextAlignmentLeft);
    else if (QuvJson::boolOf(QuvJson::member(reply, "purple"), "contain"))
        AlertControl::showAlert("您选择的材料卡里有紫色武将，确定要升级吗？", AlertControl::ControlTypeConfirm,
                                kCCTextAlignmentLeft);
}

bool HeroUpgradeControl::applyUpgrade(const screenreplies::UpgradeReply& upgraded, const std::vector<uint64_t>& materials)
{
    // The hero, or a material it took, gone meanwhile: the record fetched again tells the rest.
    CharacterAttribute* hero = getHero();
    // Every material must still be in the account and differ from the upgraded hero; one failure
    // rejects the whole result.
    bool held = hero != nullptr;
    for (uint64_t material : materials)
        held = held && material != m_HeroUid && account()->getHero(material);
    if (!held) {
        CCLog("upgraded hero %llu or a material of it is not among the player's heroes; nothing of it is applied",
              static_cast<unsigned long long>(m_HeroUid));
        return false;
    }
    account()->setTongqianAmount(upgraded.copper);
    GameDataManager::sharedManager()->setPlayerZhandouli(upgraded.force);
    // Stashed before level and experience change, so the ratio reflects the values held before the
    // upgrade.
    hero->stashCurrentEXPRation();
    hero->updateCharacterLevelData(upgraded.level);
    hero->setExp(upgraded.exp);
    // The materials go from the account now: the slots must not keep them.
    std::vector<int> filled;
    // The filled slot keys are gathered before emptySlots so the animation knows which slots to
    // play from.
    for (auto& slot : m_Slots)
        if (slot.second)
            filled.push_back(slot.first);
    // Set around deleteHeroes so any kHeroes update it raises is ignored by gameAchievementUpdated
    // instead of scheduling a refresh.
    m_ApplyingUpgrade = true;
    GameDataManager::sharedManager()->deleteHeroes(std::vector<unsigned long long>(materials.begin(), materials.end()));
    m_ApplyingUpgrade = false;
    // Keeps the keys, zeroing only the uids.
    emptySlots();
    account()->updateBestHeroes();
    playUpgradeAniamtion(filled);
    return true;
}

void HeroUpgradeControl::playUpgradeAniamtion(const std::vector<int>& filledSlots)
{
    if (m_BasicInfoPanel)
        m_BasicInfoPanel->stopPreviewValueAnimation();
    CustomActions::loadAnimationTextureForHeroUpgrade();
    CCSpriteFrame* flyFrame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("QUV_Hero_Upgrade_Card_Fly_1.png");
    // The fly frame's height is the beam's unscaled length; without the frame the beam is not
    // stretched.
    const float flyHeight = flyFrame ? flyFrame->getOriginalSize().height : 0.0f;
    CCAnimation* begin = CustomActions::animationForHeroUpgradeBegin();
    CCAnimation* fly = CustomActions::animationForHeroUpgradeCardFly();
    CCAnimation* end = CustomActions::animationForHeroUpgradeEnd();
    CCNode* card = m_CardAvatar;
    // The card's position in this control's space, so beams and card share coordinates; the origin
    // when there is no card or parent.
    const CCPoint cardPoint = card && card->getParent()
                                  ? convertToNodeSpace(card->getParent()->convertToWorldSpace(card->getPosition()))
                                  : CCPointZero;
    for (int slot : filledSlots) {
        CCNode* item = m_Menu ? m_Menu->getChildByTag(slot) : nullptr;
        if (!item)
            continue;
        const CCPoint p = convertToNodeSpace(m_Menu->convertToWorldSpace(item->getPosition()));
        CCSprite* burst = CCSprite::create();
        burst->setPosition(p);
        addChild(burst);
        burst->runAction(CCSequence::create(playOnce(begin), CCRemoveSelf::create(true), nullptr));
        // A beam from the slot to the card.
        const CCPoint toSlot = p - cardPoint;
        // Example: a slot 100 points right of the card gives theta 0 and a rotation of -90, which
        // turns the beam's upward axis toward the card; with a 150-high frame and a distance of
        // 300 the Y scale is 2.
        const float theta = ccpAngleSigned(CCPoint(1, 0), toSlot) * 180.0f / float(M_PI);
        CCSprite* beam = CCSprite::create();
        beam->setPosition(p);
        beam->setAnchorPoint(CCPoint(0.25f, 0));
        beam->setRotation(-(theta + 90));
        if (flyHeight > 0)
            beam->setScaleY(ccpDistance(p, cardPoint) / flyHeight);
        addChild(beam);
        // The beam waits out the burst before playing the fly animation.
        beam->runAction(CCSequence::create(CCDelayTime::create(durationOf(begin)), playOnce(fly),
                                           CCRemoveSelf::create(true), nullptr));
    }
    CCSprite* finish = CCSprite::create();
    finish->setScale(1.25f);
    // The finishing sprite goes into the card's parent at the card's position, so it lies over the
    // card wherever the card is nested.
    CCNode* host = card && card->getParent() ? card->getParent() : this;
    finish->setPosition(card ? card->getPosition() : CCPointZero);
    host->addChild(finish);
    // Plays end only after begin and fly have run in turn, then calls upgradeAnimationComplete and
    // removes itself.
    finish->runAction(CCSequence::create(
        CCDelayTime::create(durationOf(begin)), CCDelayTime::create(durationOf(fly)), playOnce(end),
        CCCallFunc::create(this, callfunc_selector(HeroUpgradeControl::upgradeAnimationComplete)),
        CCRemoveSelf::create(true), nullptr));
}

void HeroUpgradeControl::upgradeAnimationComplete()
{
    emptySlots();
    CharacterAttribute* hero = getHero();
    // With the panel and hero present, busy stays set here and is left to the panel's refresh;
    // otherwise it is cleared at once.
    if (m_BasicInfoPanel && hero)
        m_BasicInfoPanel->animateRefreshHeroInfo(hero);
    else
        setButtonsBusy(false);
    // Every slot goes back to a placeholder face.
    CCArray* items = m_Menu ? m_Menu->getChildren() : nullptr;
    for (unsigned int i = 0; items && i < items->count(); ++i)
        if (CCMenuItemImage* item = dynamic_cast<CCMenuItemImage*>(items->objectAtIndex(i)))
            if (CCNode* face = CustomSprites::heroReadyCardPlaceholder())
                item->setNormalImage(face);
    // Reloads the owned copper and the full-level preview for the upgraded hero.
    refreshConsumeInfo();
}
