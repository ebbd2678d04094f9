// The flow controller's reply dispatch, the player actions screens start through it, the
// answers to its alerts, and the refused sessions and versions.
#include <algorithm>

#include "Battle/TeamManager.h"
#include "Data/CharacterAttribute.h"
#include "Data/HumanPlayer.h"
#include "Data/EquipAttribute.h"
#include "Flow/FlowReplies.h"
#include "Flow/FlowScreens.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/GuideHandler.h"
#include "Flow/GuideModel.h"
#include "Flow/ReplyReading.h"
#include "Helper/QuvJson.h"
#include "Helper/QuvUtils.h"
#include "host/WebPage.h"
#include "Network/LoginData.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskParameter.h"
#include "Network/NetworkTaskResult.h"
#include "Network/QuvHttpClient.h"
#include "Network/ReplyCheck.h"
#include "Player/GameDataManager.h"
#include "support/ccLog.h"
#include "support/CCNotificationCenter.h"
#include "UI/AlertControl.h"
#include "UI/HintControl.h"
#include "UI/IndicatorControl.h"

using namespace cc;
using namespace ReplyReading;

namespace {

using namespace flowreplies;

// Callers read a null return as a hero the account did not take, and then leave the reply unmarked
// as applied so the record fetched again supplies it.
CharacterAttribute* addGivenHero(const Given& given)
{
    return data()->addGivenHero(given.uid, given.model, given.level, given.rating, given.exp);
}

} // namespace

void GameLogicHandler::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    // Routes each finished task to its handler by the task type number; type 5 is split again by
    // tag, and types 52 and 99 are told whether the task was tagged as a refetch.
    switch (task->getType()) {
    case 3:
        handleBindAccountResult(result);
        break;
    case 5:
        // The tag chooses which achievement handler runs; a type 5 task with any other tag, or
        // none, goes to handleGetPlayerAchievementResult.
        switch (task->getTag()) {
        case kTagWakeup:
            handleUpdateGameAchievementForWakeup(result);
            break;
        case kTagAfterSignUp:
            respondToGetPlayerAchievementAfterSignUp(result);
            break;
        case kTagDownload:
            handleDownloadGameAchievement(result);
            break;
        case kTagRefetch:
            handleRefetchedGameAchievement(result);
            break;
        default:
            handleGetPlayerAchievementResult(result);
            break;
        }
        break;
    case 9:
        respondToAddFriend(result);
        break;
    case 46:
        respondToPowerRecoverPrice(result);
        break;
    case 47:
        respondToBuyPowerRecover(result);
        break;
    case 52:
        // The second argument is true only for a task tagged kTagRefetch, so the handler can tell
        // a refetch from an ordinary progress fetch.
        respondToGetPlayerChuZhengProgress(result, task->getTag() == kTagRefetch);
        break;
    case 55:
        respondToStageChallengePrice(result);
        break;
    case 56:
        respondToResetStageChallenge(result);
        break;
    case 71:
        respondToUploadTeamArrange(result);
        break;
    case 78:
        // The task is passed along because the sold equipment ids are read from the request's
        // parameter, not from the reply.
        respondToSellEquips(task, result);
        break;
    case 83:
        respondToZhaomuHero(result);
        break;
    case 94:
        respondToGetGuideInfo(result);
        break;
    case 95:
        respondToUploadGuide(result);
        break;
    case 98:
        respondToSignUp(result);
        break;
    case 99:
        respondToSignIn(result, task->getTag() == kTagRefetch);
        break;
    case 105:
        respondToDianjiang(result);
        break;
    case 113:
        respondToGetGonggao(task, result);
        break;
    case 29:
        respondToFinishJWCResult(result);
        break;
    case 53:
        respondToOpenChuZheng(result);
        break;
    case 54:
        respondToFinishChuZhengResult(result);
        break;
    case 80:
        respondToOpenXTDW(result);
        break;
    case 81:
        respondToFinishXTDWResult(result);
        break;
    case 89:
        respondToOpenNMRQ(result);
        break;
    case 90:
        respondToGetMoreNMRQNPC(result);
        break;
    case 91:
        respondToFinishNMRQResult(result);
        break;
    case 101:
        respondToOpenGGZJ(result);
        break;
    case 102:
        respondToFinishGGZJResult(result);
        break;
    // A type with no handler is ignored here, but it still reaches the indicator step below.
    default:
        break;
    }
    // One hide per reply, but for a fetch sent quietly: it would end another's wait.
    if (m_QuietTasks.erase(task->getTaskID()) == 0)
        IndicatorControl::hideIndicator(this);
}

// ---- Player actions ----

void GameLogicHandler::askForRecoverPower()
{
    showBusy();
    // The reply comes back through networkTaskDidFinished as type 46 and shows a confirm alert;
    // only the confirmation sends the purchase itself.
    NetworkManager::sharedManager()->getPowerRecoverPrice(this);
}

void GameLogicHandler::askForRecoverStageChallenge(const StageChallengeInfo&)
{
    NetworkManager::sharedManager()->getPriceForResetAnabasisChallengeTimes(this);
}

void GameLogicHandler::uploadTeamArrange()
{
    // The uids are sent in the same order as m_HeroFightOrder, so the server receives the panel's
    // current fight order.
    std::vector<uint64_t> uids;
    for (CharacterAttribute* hero : account()->m_HeroFightOrder)
        uids.push_back(hero->m_UID);
    showBusy();
    NetworkManager::sharedManager()->updateBattleCharacterInfo(this, true, uids);
}

void GameLogicHandler::sellEquips(const std::vector<unsigned long long>& uids)
{
    showBusy();
    // The ids are copied element by element into a uint64_t vector, the element type the network
    // call takes.
    NetworkManager::sharedManager()->saleEquipments(this, std::vector<uint64_t>(uids.begin(), uids.end()));
}

void GameLogicHandler::zhaomuHero(int modelId)
{
    showBusy();
    // The id goes through int64_t first, so a negative id is sign-extended rather than wrapped
    // from 32 bits: -1 becomes 18446744073709551615.
    NetworkManager::sharedManager()->recruitCharacter(this, static_cast<uint64_t>(static_cast<int64_t>(modelId)));
}

void GameLogicHandler::dianjiang(int kind)
{
    showBusy();
    NetworkManager::sharedManager()->pointCharacter(this, kind);
}

void GameLogicHandler::respondToPowerRecoverPrice(NetworkTaskResult* result)
{
    // A failed query only alerts and leaves the account unchanged.
    if (result->isFailed()) {
        alertFailed("查询恢复体力价格失败\n", result);
        return;
    }
    // A result of another type returns without any alert.
    const GetPowerRecoverPriceResult* price = dynamic_cast<GetPowerRecoverPriceResult*>(result);
    if (!price)
        return;
    // The alert carries kAlertTagBuyPower, so onAlertControlConfirm sends buyPowerRecover when the
    // player agrees; declining sends nothing.
    alert(QuvUtils::format("当前体力不足，要花费%llu元宝恢复%d点体力吗？",
                           static_cast<unsigned long long>(price->data.silvers), price->data.points),
          kAlertTagBuyPower);
}

void GameLogicHandler::respondToBuyPowerRecover(NetworkTaskResult* result)
{
    if (result->isFailed()) {
        // A 403 shows a short hint instead of the failure alert, and nothing in the account
        // changes.
        if (statusOf(result) == 403)
            HintControl::showHint("元宝不足");
        else
            alertFailed("购买体力失败\n", result);
        return;
    }
    if (const BuyPowerRecoverResult* bought = dynamic_cast<BuyPowerRecoverResult*>(result)) {
        // The reply's totals replace the account's ingot and power values outright instead of
        // being added to them.
        result->markApplied();
        account()->setYuanbaoAmount(bought->data.silvers);
        account()->setPowerValue(static_cast<unsigned int>(bought->data.powers));
    }
}

void GameLogicHandler::respondToStageChallengePrice(NetworkTaskResult* result)
{
    // The price object is looked up before the reply is checked, but its money field is read only
    // after readPrice has passed.
    const Json::Value& price = QuvJson::member(replyOf(result), "price");
    int amount = 0;
    const auto readPrice = [&] {
        ReplyCheck check(replyOf(result), "stage reset price");
        check.need(check.object(replyOf(result), "price"), "amount", amount);
        return check.ok();
    };
    // Because of the short-circuit, readPrice runs only on a 200, so a non-200 reply never reaches
    // the field checks.
    if (statusOf(result) != 200 || !readPrice()) {
        alertFailed("查询清空闯关次数失败\n", result);
        return;
    }
    // Only a money value of "gold" gets a unit; any other value shows the bare amount.
    const char* unit = QuvJson::stringOf(price, "money") == "gold" ? "元宝" : "";
    // Confirming this alert calls consumeRecoverStageChallengeOrder and cancelling calls
    // cancelRecoverStageChallengeOrder, both in the alert handlers below.
    alert(QuvUtils::format("今日挑战次数已满，是否花费%d%s将挑战次数清空？", amount, unit), kAlertTagClearChallengeCount);
}

void GameLogicHandler::respondToResetStageChallenge(NetworkTaskResult* result)
{
    ResetStageReply reset;
    if (statusOf(result) != 200 || !readResetStage(replyOf(result), reset)) {
        alertFailed("清空闯关次数失败\n", result);
        return;
    }
    result->markApplied();
    account()->setYuanbaoAmount(reset.ingots);
    // The stage record is fetched by reference by chapter, section and difficulty, so the count
    // and state written next change the account's own entry.
    StageChallengeInfo& stage = account()->getStageChallengeInfo(
        reset.chapter, reset.section, StageChallengeInfo::convertDifficultyFromServerString(reset.degree));
    stage.count = reset.times;
    stage.state = StageChallengeInfo::convertStateFromServerString(reset.status);
    // Posted only after the entry is updated, so listeners read the new count and state.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("quvevent_stage_challengeinfo_update");
}

void GameLogicHandler::respondToUploadTeamArrange(NetworkTaskResult* result)
{
    FightTeamReply team;
    if (statusOf(result) != 200 || !readFightTeam(replyOf(result), team)) {
        // The panel already shows the refused order: back to the one the server holds,
        // unless the server may have taken it, when its order is fetched again.
        if (!result->mayHaveApplied())
            account()->restoreServerFightOrder();
        alertFailed("更新上阵武将信息失败\n", result);
        return;
    }
    CCLog("更新上阵武将信息成功");
    // What the account lacks of it is left to the record fetched again.
    if (applyFightTeamReply(team))
        result->markApplied();
}

bool GameLogicHandler::applyFightTeamReply(const flowreplies::FightTeamReply& team)
{
    data()->setPlayerZhandouli(team.force);
    std::vector<unsigned long long> order;
    bool whole = true;
    // However many heroes a reply names that the account does not hold, it logs a few lines.
    CCRefusalCap refusals("更新上阵武将信息");
    // The checks run in a fixed order: unknown hero, then repeated hero, then a full team. Example
    // with two places and a reply naming A, B, A, C: A and B are kept, the second A is skipped as
    // a repeat, C stops the loop, and the result is false.
    for (const flowreplies::FightTeamReply::Hero& entry : team.heroes) {
        CharacterAttribute* hero = account()->getHero(entry.uid);
        // A hero the account does not hold is left out of the order.
        if (!hero) {
            CCLogRefusal("更新上阵武将信息", "no hero %llu", static_cast<unsigned long long>(entry.uid));
            whole = false;
            continue;
        }
        // A linear scan is enough here, since the order holds at most kFightPlaces entries.
        if (std::find(order.begin(), order.end(), entry.uid) != order.end()) {
            CCLogRefusal("更新上阵武将信息", "hero %llu is named twice", static_cast<unsigned long long>(entry.uid));
            whole = false;
            continue;
        }
        // The check runs before the push, so the loop stops at the first acceptable hero beyond
        // the last place.
        if (order.size() == GameAchievement::kFightPlaces) {
            CCLogRefusal("更新上阵武将信息", "the fight team has %zu places; the heroes after them are left out",
                         GameAchievement::kFightPlaces);
            whole = false;
            break;
        }
        order.push_back(entry.uid);
        // Items are attached only for heroes that were kept. A missing item is skipped, but its
        // hero stays in the order.
        for (uint64_t equipUid : entry.items) {
            EquipAttribute* equip = account()->getEquip(equipUid);
            if (!equip) {
                CCLogRefusal("更新上阵武将信息", "no item %llu", static_cast<unsigned long long>(equipUid));
                whole = false;
                continue;
            }
            hero->m_EquipSlot.addEquip(equip);
            account()->setEquipHeroRelation(equipUid, entry.uid);
        }
    }
    // The order written here holds only the heroes that passed the checks, in the reply's order.
    account()->setHeroFightOrder(order);
    return whole;
}

void GameLogicHandler::respondToSellEquips(NetworkTask* task, NetworkTaskResult* result)
{
    SaleReply sale;
    if (statusOf(result) != 200 || !readSale(replyOf(result), sale)) {
        tellRefusal(result);
        // Sold, perhaps, but which items and for how much is not known: fetched again.
        return;
    }
    // The copper total from the reply replaces the account's amount.
    account()->setTongqianAmount(sale.coppers);
    // Any money value other than "copper" or "gold" shows no unit.
    const char* unit = sale.money == "copper" ? "铜钱" : sale.money == "gold" ? "元宝" : "";
    HintControl::showHint(
        QuvUtils::format("出售装备共得%s%llu", unit, static_cast<unsigned long long>(sale.price)).c_str());
    // The items removed are the ones the request named. If the parameter is not a
    // SaleEquipmentsParameter, nothing is removed and the result stays unmarked.
    const SaleEquipmentsParameter* sold = dynamic_cast<SaleEquipmentsParameter*>(task->getParameter());
    if (sold)
        account()->removeEquips(std::vector<unsigned long long>(sold->equipmentIds.begin(), sold->equipmentIds.end()));
    // The reply's only total is copper: what a sale paid in anything else is left to the record.
    if (sold && sale.money == "copper")
        result->markApplied();
}

void GameLogicHandler::respondToZhaomuHero(NetworkTaskResult* result)
{
    RecruitReply recruit;
    if (statusOf(result) != 200 || !readRecruit(replyOf(result), recruit)) {
        tellRefusal(result);
        return;
    }
    // The soul count is set before the hero is added, whether or not the account then takes the
    // hero.
    account()->setNPCSoulAmount(recruit.soulModel, recruit.souls);
    // A hero the account cannot take (a model its tables lack) is left to the record.
    if (addGivenHero(recruit.hero))
        result->markApplied();
    // The effect screen opens with the reply's model even when addGivenHero returned null.
    FlowScreens::open(FlowScreens::shared().presentRecruitedHero, "ZhaomuEffectControl",
                      static_cast<int>(recruit.hero.model));
}

void GameLogicHandler::respondToDianjiang(NetworkTaskResult* result)
{
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    SummonReply summon;
    if (statusOf(result) != 200 || !readSummon(replyOf(result), summon)) {
        tellRefusal(result);
        // The complete notification is posted on this failure path before returning.
        centre->postNotification("quvevent_dianjiang_complete");
        // A draw perhaps made: the heroes are fetched again, and the entrance takes its
        // free draws and prices as not known until it has asked for them again.
        if (result->mayHaveApplied())
            centre->postNotification(kSummonTermsUnknown);
        return;
    }
    GuideModel* guide = GuideModel::sharedModel();
    // A guide step is uploaded only while the tutorial's focus is on the summon location. Its
    // reply goes to respondToUploadGuide, with finish left false.
    if (guide->m_CurrentFocusLocation == GuideModel::kLocationSummon) {
        showBusy();
        UpdateAccountGuideInfoRP rp;
        rp.step = guide->m_Step;
        rp.finish = false;
        NetworkManager::sharedManager()->updateAccountGuideInfo(this, account()->m_PlayerId, rp);
    }
    account()->setYuanbaoAmount(summon.ingots);
    account()->setYouqingdian(summon.friendship);
    std::vector<int> models;
    bool whole = true;
    // Every given hero's model is collected for the effect, including heroes the account did not
    // take.
    for (const Given& given : summon.heroes) {
        if (CharacterAttribute* hero = addGivenHero(given)) {
            hero->setDefaultAttack(static_cast<unsigned int>(given.attack));
            hero->setDefaultDefense(static_cast<unsigned int>(given.defense));
            hero->m_DefaultHealth = static_cast<float>(given.life);
            hero->updateHealthLimitValue();
        } else {
            whole = false;
        }
        models.push_back(static_cast<int>(given.model));
    }
    // A hero the account cannot take is left to the record fetched again.
    if (whole)
        result->markApplied();
    // Two or more models open the summon effect with all of them, exactly one opens the recruit
    // effect, and none opens no effect.
    if (models.size() >= 2)
        FlowScreens::open(FlowScreens::shared().showSummonEffect, "DianjiangEffectControl", models);
    else if (models.size() == 1)
        FlowScreens::open(FlowScreens::shared().presentRecruitedHero, "ZhaomuEffectControl", models[0]);
    centre->postNotification("quvevent_dianjiang_info_invalidated");
}

void GameLogicHandler::respondToUploadGuide(NetworkTaskResult* result)
{
    // Only a 204 counts as success; any other status, including 200, logs the error text.
    if (statusOf(result) == 204) {
        result->markApplied();
        CCLog("更新新手引导信息成功");
    } else {
        CCLog("%s", result->getError().getErrorWithTitle("更新新手引导信息失败").c_str());
    }
}

void GameLogicHandler::respondToAddFriend(NetworkTaskResult* result)
{
    if (result->isFailed()) {
        alertFailed("发送好友邀请失败\n", result);
    } else {
        result->markApplied();
        CCLog("发送好友邀请成功");
    }
}

// ---- Alerts and popups ----

void GameLogicHandler::onAlertControlConfirm(AlertControl* alertControl)
{
    switch (alertControl->getTag()) {
    case kAlertTagBuyPower:
        showBusy();
        NetworkManager::sharedManager()->buyPowerRecover(this);
        break;
    case kAlertTagBindConflict:
        // The bind task kept back by handleBindAccountResult is found by its tag. If it is already
        // gone, confirming does nothing.
        if (NetworkTask* bind = NetworkManager::sharedManager()->getTaskByTag(kAlertTagBindConflict))
            bind->startBind(true);
        break;
    case kAlertTagClearChallengeCount:
        data()->consumeRecoverStageChallengeOrder(this);
        break;
    case kAlertTagInviteReinforcement:
        // The friend request is sent only if the reinforcement player is still set. The player is
        // cleared after either answer, here and in onAlertControlCancel.
        if (HumanPlayer* player = TeamManager::sharedManager()->getReinforcementPlayer()) {
            showBusy();
            NetworkManager::sharedManager()->addFriend(this, player->m_UID);
        }
        TeamManager::sharedManager()->clearReinforcementPlayer();
        break;
    default:
        break;
    }
}

void GameLogicHandler::onAlertControlCancel(AlertControl* alertControl)
{
    switch (alertControl->getTag()) {
    case kAlertTagBindConflict:
        // Cancelling drops the bind task that was kept back, so the conflicting bind is never
        // resent.
        NetworkManager::sharedManager()->removeTaskByTag(kAlertTagBindConflict);
        break;
    case kAlertTagClearChallengeCount:
        data()->cancelRecoverStageChallengeOrder();
        break;
    case kAlertTagInviteReinforcement:
        TeamManager::sharedManager()->clearReinforcementPlayer();
        break;
    default:
        break;
    }
}

void GameLogicHandler::onGonggaoConfirm(GonggaoControl*)
{
    // Only the version notice answers here (announcements have no responder).
    if (m_UpdateLink.empty())
        return;
    // Only a secure address, and never through a shell.
    if (m_UpdateLink.rfind("https://", 0) == 0)
        host::openWebPage(m_UpdateLink);
    // The link is cleared after each confirm, so a later notice confirm returns at the empty
    // check.
    m_UpdateLink.clear();
}

// ---- Account bind, session and version ----

void GameLogicHandler::handleBindAccountResult(NetworkTaskResult* result)
{
    // The cast is made before the failure check, because the 409 path needs the platform, uid and
    // nickname to prepare the forced bind.
    const BindAccountTaskResult* bound = dynamic_cast<BindAccountTaskResult*>(result);
    if (result->isFailed()) {
        if (statusOf(result) == 409 && bound) {
            alert("该帐号已被其他游戏帐号绑定，如果绑定该帐号，原来绑定的游戏帐号将丢失，你确定要绑定吗？",
                  kAlertTagBindConflict);
            // The delayed task is tagged with the alert's own tag, so the confirm and cancel
            // handlers can find it with getTaskByTag and removeTaskByTag.
            NetworkTask* task = NetworkManager::sharedManager()->delayBindAccount(
                bound->platform, bound->uid.c_str(), bound->nickname.c_str(), true, this);
            task->setTag(kAlertTagBindConflict);
        } else {
            alertFailed("绑定失败\n", result);
        }
        return;
    }
    CCLog("绑定成功");
    result->markApplied();
    // The session is dropped before the new login data is cached and the splash view restarts.
    forgetSession();
    if (bound)
        data()->m_LoginData->cacheData(bound->platform, bound->uid.c_str(), bound->nickname.c_str());
    startSplashLoadingView();
}

void GameLogicHandler::handleNetworkErrorForSessionInvalidate(NetworkTask*, NetworkTaskResult*)
{
    CCLog("session失效处理");
    logoutGame();
}

void GameLogicHandler::inviteCurrentReinforcement()
{
    const HumanPlayer* player = TeamManager::sharedManager()->getReinforcementPlayer();
    // The alert appears only for a helper who is neither a friend nor already invited.
    if (!player || player->m_IsFriend || player->m_IsInvited)
        return;
    alert(player->m_Name + "还不是你的好友，你要向其发出邀请吗？", kAlertTagInviteReinforcement);
}

void GameLogicHandler::forgetSession()
{
    // What the last session left unsettled is the server's business now.
    m_Stale = StaleState();
    // Both account flags are cleared, along with the guide handler's session and the game state.
    m_EnteringAccountMadeBefore = false;
    m_NewAccountTaken = false;
    m_GuideHandler->forgetSession();
    data()->resetGameState();
}

void GameLogicHandler::logoutGame()
{
    // The team manager is reset first. After that the session is dropped, the splash view starts,
    // and the cookie file is cleared.
    TeamManager::resetSharedManager();
    forgetSession();
    startSplashLoadingView();
    QuvUtils::clearCookie(strCookieFilename);
}

void GameLogicHandler::handleNetworkErrorForVersionUnsupported(NetworkTask*, NetworkTaskResult* result)
{
    CCLog("版本号更新处理");
    // A null result reads as a null reply, so the notice shows only its heading and no link is
    // stored.
    const Json::Value& reply = result ? replyOf(result) : Json::Value::nullSingleton();
    std::string text = "新版本更新:\n";
    int index = 1;
    // Only the first ReplyCaps::kAnnouncements changelog entries are shown, numbered from 1. For
    // example, two entries become "1. " and "2. " lines, each followed by the entry's
    // QuvJson::toString text.
    for (const Json::Value& entry : firstEntries(QuvJson::member(reply, "changelog"), ReplyCaps::kAnnouncements,
                                                 "version notice", "changelog"))
        text += std::to_string(index++) + ". " + QuvJson::toString(entry) + "\n";
    // The stored link is what onGonggaoConfirm opens; when the link is empty, that handler returns
    // without doing anything.
    m_UpdateLink = QuvJson::stringOf(reply, "link");
    FlowScreens::open(FlowScreens::shared().showNotice, "GonggaoControl", text,
                      static_cast<GonggaoControlResponder*>(this), static_cast<int>(kNoticeTagVersion));
}
