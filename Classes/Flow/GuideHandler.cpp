#include "Flow/GuideHandler.h"

#include <vector>

#include "Data/GuideInfo.h"
#include "Flow/GameLogicHandler.h"
#include "Flow/MainMenu.h"
#include "Flow/IBattleScene.h"
#include "Flow/ReplyReading.h"
#include "Helper/DeferredCalls.h"
#include "Helper/QuvJson.h"
#include "Network/NetworkManager.h"
#include "Network/NetworkTask.h"
#include "Network/NetworkTaskResult.h"
#include "Player/GameDataManager.h"
#include "support/ccLog.h"
#include "UI/GuideSpotLightControl.h"
#include "UI/IndicatorControl.h"
#include "UI/SceneManager.h"

namespace {

enum { kTaskFetchGuide = 94, kTaskUploadGuide = 95 };

// The main tutorial's step ranges after the first: the list shown (index = step - base)
// and, once the list is used up, the step it waits at.
struct MainRange {
    int first, last, list, base, usedUpStep;
    bool upload, finishesMain;
};
const MainRange kMainRanges[] = {
    {99, 199, 1, 100, 99, false, false},        {200, 299, 2, 200, 1000, true, false},
    {300, 1099, 3, 1000, 1099, false, false},    {1100, 1199, 4, 1100, 1099, false, false},
    {1200, 1299, 5, 1200, 1300, true, false},    {1300, 1399, 6, 1300, 1399, false, false},
    {1400, 1499, 7, 1400, 1399, false, false},   {1500, 1599, 8, 1500, 19999, true, true},
};

// The feature tutorials: list, first step; the range ends 999 steps later on its marker.
struct FeatureRange {
    int list, first;
};
const FeatureRange kFeatureRanges[] = {{9, 20000}, {10, 21000}, {11, 30000}, {12, 31000},
                                       {13, 32000}, {14, 33000}, {15, 34000}};
const int kFeatureRangeLength = 999;

const int kMainFinishedStep = 19999;
const int kBattleGuideStep = 10000;

bool isFeatureEndMarker(int step)
{
    for (const FeatureRange& range : kFeatureRanges)
        if (step == range.first + kFeatureRangeLength)
            return true;
    return false;
}

// Where a stored main-tutorial step resumes after a restart.
int mainResumeStep(int step)
{
    if (step < 200)
        return 0;
    if (step == 200)
        return 201;
    if (step <= 299)
        return 205;
    if (step <= 1199)
        return 1000;
    if (step <= 1204)
        return 1201;
    if (step <= 1206)
        return 1205;
    if (step <= 1499)
        return 1300;
    if (step <= 1505)
        return 1502;
    return step;
}

// Where a stored feature-tutorial step restarts.
int featureResumeStep(int step)
{
    if (step >= 20000 && step <= 20999)
        return 20003;
    if (step >= 21000 && step <= 21999)
        return 21001;
    if (step >= 30000 && step <= 30999)
        return 30000;
    for (int first : {31000, 32000, 33000, 34000})
        if (step < first + 1000)
            return first;
    return step;
}

} // namespace

GuideHandler::GuideHandler() {}

GuideHandler::~GuideHandler() {}

const PassItem* GuideHandler::itemAt(int list, int index)
{
    GuideInfo* info = GameDataManager::sharedManager()->m_GameConfig->m_ScriptConfig.getGuideConfig();
    if (!info || list < 0 || list >= GuideInfo::kListCount || index < 0)
        return nullptr;
    const std::vector<PassItem>& items = info->m_Lists[list];
    return static_cast<size_t>(index) < items.size() ? &items[index] : nullptr;
}

void GuideHandler::showGuide(const PassItem& item)
{
    if (item.type == 3) {
        model()->m_CurrentFocusLocation = item.location;
        removeSpotLight();
        GuideSpotLightControl* spotLight = GuideSpotLightControl::control();
        if (!spotLight)
            return;
        spotLight->setHighlight(model()->getFocusForLocation(item.location));
        spotLight->setHintString(item.text);
        spotLight->show();
        if (item.location == GuideModel::kLocationWithoutArrow)
            spotLight->setArrowVisible(false);
        m_SpotLight.reset(spotLight);
        // No screen offers a recruit's place without a hero ready to join, and a spotlight
        // with nothing under it takes every touch: the server may hold a hero this client
        // was not told of, so its record is fetched before the way is given up.
        if (GuideModel::needsReadyHero(item.location) && GameDataManager::sharedManager()->getReadyHeroCount() == 0) {
            m_AwaitedLocation = item.location;
            GameLogicHandler::sharedHandler()->fetchServerStateAgain(ReplyReading::kPlayerRecord, true);
        }
    } else if (item.type == 2) {
        GuideTipControl* tip = GuideTipControl::control();
        if (!tip)
            return;
        m_Tip.reset(tip);
        tip->setResponder(this);
        tip->show(item.text.c_str());
    }
}

void GuideHandler::removeSpotLight()
{
    if (GuideSpotLightControl* spotLight = m_SpotLight.get())
        spotLight->removeFromParentAndCleanup(true);
    m_SpotLight.reset();
}

void GuideHandler::continueGuide()
{
    GuideModel* guide = model();
    // A recruit's way waiting for the record shows nothing until a home menu resumes it:
    // whatever called meanwhile (a battle scene, a draw's effect) cannot offer its node.
    if (guide->m_MainFinished || m_RecruitWayPaused)
        return;
    for (;;) {
        const int step = guide->m_Step;
        if (step <= 98) {
            if (step <= 0 && !GameLogicHandler::sharedHandler()->isHomeMenuShowing())
                GameLogicHandler::sharedHandler()->startHomeMenu();
            if (IBattleScene* battle = IBattleScene::current()) {
                if (step == 5)
                    battle->resumeGameScene();
                else if (step == 4)
                    battle->pauseUnlessOutcomeDecided();
            }
            if (const PassItem* item = itemAt(0, step < 0 ? 0 : step)) {
                showGuide(*item);
                return;
            }
            guide->m_Step = kBattleGuideStep;
            continue;
        }
        for (const MainRange& range : kMainRanges) {
            if (step < range.first || step > range.last)
                continue;
            if (const PassItem* item = itemAt(range.list, step - range.base)) {
                showGuide(*item);
                return;
            }
            guide->m_Step = range.usedUpStep;
            if (range.finishesMain) {
                guide->m_MainFinished = true;
                guide->m_CurrentFocusLocation = 0;
            }
            if (range.upload)
                uploadGuideInfo();
            return;
        }
        if (step == kBattleGuideStep) {
            if (IBattleScene* battle = IBattleScene::current())
                battle->startBattleGuide();
        } else if (step >= 1600 && step <= 10999) {
            guide->m_Step = 99;
        }
        return;
    }
}

void GuideHandler::continueExtraGuide()
{
    GuideModel* guide = model();
    if (guide->m_ExtraIdle)
        return;
    for (const FeatureRange& range : kFeatureRanges) {
        if (guide->m_Step < range.first || guide->m_Step > range.first + kFeatureRangeLength)
            continue;
        if (const PassItem* item = itemAt(range.list, guide->m_Step - range.first)) {
            showGuide(*item);
            return;
        }
        guide->m_Step = range.first + kFeatureRangeLength;
        guide->m_ExtraIdle = true;
        guide->m_CurrentFocusLocation = 0;
        uploadGuideInfo();
        return;
    }
}

void GuideHandler::onGuideTipControlConfirm(GuideTipControl* tip)
{
    m_Tip.reset();
    if (tip)
        tip->removeFromParentAndCleanup(true);
    model()->m_Step += 1;
    uploadGuideInfo();
}

void GuideHandler::locationEventDidHandled(GuideLocationType location)
{
    GuideModel* guide = model();
    // Another place the tutorial knows, used while the step waits: its spotlight stays, to
    // light its node once a screen shows it.
    if (location != guide->m_CurrentFocusLocation)
        return;
    removeSpotLight();
    if (isAllGuideFinished())
        return;
    guide->m_Step += 1;
    if (guide->m_Step > kMainFinishedStep)
        continueExtraGuide();
    else if (guide->m_Step != 4 && location != GuideModel::kLocationSummon)
        continueGuide();
}

void GuideHandler::updateCurrentFocusLocation(GuideLocationType location)
{
    GuideSpotLightControl* spotLight = m_SpotLight.get();
    if (!spotLight)
        return;
    const GuideFocus& focus = model()->getFocusForLocation(location);
    if (focus == spotLight->getHighlight())
        return;
    spotLight->replaceHighlight(focus);
    if (location == GuideModel::kLocationWithoutArrow)
        spotLight->setArrowVisible(false);
}

void GuideHandler::respondToGameSceneOnEnter()
{
    const GuideModel* guide = model();
    if (!guide->m_MainFinished && guide->m_Step >= 3 && guide->m_Step <= kBattleGuideStep)
        continueGuide();
}

void GuideHandler::handleSlideGuideFinished()
{
    model()->m_Step += 1;
    continueGuide();
}

bool GuideHandler::isAllGuideFinished() const
{
    const GuideModel* guide = GuideModel::sharedModel();
    const int step = guide->m_Step;
    return step > 34999 || isFeatureEndMarker(step) || (step < 20000 && guide->m_MainFinished);
}

bool GuideHandler::shouldContinueGuideAfterFight(int, int, int, bool) const
{
    const GuideModel* guide = GuideModel::sharedModel();
    return !guide->m_MainFinished && (guide->m_Step == 99 || guide->m_Step == 1099 || guide->m_Step == 1399);
}

bool GuideHandler::awaitsTutorialBattle() const
{
    // The first battle's scene and lessons (4 to 98, then the in-battle tutorial), or a
    // tutorial battle's result; a way on the menus (a recruit's among them) awaits none.
    const GuideModel* guide = GuideModel::sharedModel();
    const int step = guide->m_Step;
    return !guide->m_MainFinished && !m_RecruitWayPaused &&
           ((step > 3 && step <= 98) || step == kBattleGuideStep || shouldContinueGuideAfterFight(0, 0, 0, false));
}

void GuideHandler::continueGuideAfterFight(int, int, int, bool won)
{
    model()->m_Step += won ? 101 : 1;
    uploadGuideInfo();
}

void GuideHandler::leadBackToStageAfterFight()
{
    // After a defeat the tutorial goes on from the defeat panel, which does not open here;
    // the way a restart resumes starts at the home menu the player is on.
    removeSpotLight();
    model()->m_CurrentFocusLocation = 0;
    model()->m_Step = mainResumeStep(model()->m_Step);
    continueGuide();
}

void GuideHandler::accountFetched(bool read)
{
    const GuideLocationType awaited = m_AwaitedLocation;
    if (awaited == 0)
        return;
    GuideModel* guide = model();
    if (!read) {
        // No record (no server, or an answer that cannot be read): the step waits for one,
        // stored nowhere past, and meanwhile no spotlight takes the touches.
        if (guide->m_CurrentFocusLocation == awaited) {
            removeSpotLight();
            guide->m_CurrentFocusLocation = 0;
            m_RecruitWayPaused = true;
        }
        return;
    }
    if (m_RecruitWayPaused) {
        // The player may be anywhere by now, and a button tapped meanwhile no longer offers
        // itself to a spotlight: the way goes on from a home menu entered afresh, at once
        // when the player is home, else when they next come home. A player on a panel of
        // the home menu (the campaign's map, a stage list) is not taken from it.
        m_RecordReadWhilePaused = true;
        homeShown();
        return;
    }
    m_AwaitedLocation = 0;
    if (guide->m_CurrentFocusLocation != awaited)
        return;
    // A hero ready to join now: the team's screen offers its place to the spotlight as it
    // shows the record. None: the way is left.
    if (GameDataManager::sharedManager()->getReadyHeroCount() == 0)
        leaveRecruitWay();
}

void GuideHandler::homeMenuEntered() { goOnFromHome(true); }

void GuideHandler::homeShown() { goOnFromHome(false); }

void GuideHandler::goOnFromHome(bool enteredAfresh)
{
    if (!m_RecruitWayPaused || !m_RecordReadWhilePaused)
        return;
    m_HomeEnteredAfresh = m_HomeEnteredAfresh || enteredAfresh;
    if (m_GoOnAsked)
        return;
    // On the next frame: not inside the home menu's own calls, and with its scene running
    // (a home entered after a battle comes with a scene of its own).
    m_GoOnAsked = true;
    DeferredCalls::sharedDeferredCalls()->post([] {
        GuideHandler* guide = GameLogicHandler::sharedHandler()->getGuideHandler();
        guide->m_GoOnAsked = false;
        const bool afresh = guide->m_HomeEnteredAfresh;
        guide->m_HomeEnteredAfresh = false;
        if (!guide->m_RecruitWayPaused || !guide->m_RecordReadWhilePaused || !GameLogicHandler::sharedHandler()->isHomeMenuShowing())
            return;
        MainMenu* home = SceneManager::sharedManager()->getHomeMenu();
        if (afresh)
            guide->resumeRecruitWay();
        else if (home && home->showsHome())
            GameLogicHandler::sharedHandler()->startHomeMenu();
    });
}

void GuideHandler::resumeRecruitWay()
{
    m_RecruitWayPaused = false;
    m_RecordReadWhilePaused = false;
    m_AwaitedLocation = 0;
    if (GameDataManager::sharedManager()->getReadyHeroCount() == 0) {
        leaveRecruitWay();
        return;
    }
    // Back to the step that leads onto the way (the home button), as a restart resumes it.
    GuideModel* guide = model();
    for (const MainRange& range : kMainRanges) {
        if (guide->m_Step < range.first || guide->m_Step > range.last)
            continue;
        for (;;) {
            const PassItem* before = itemAt(range.list, guide->m_Step - 1 - range.base);
            if (!before || !GuideModel::needsReadyHero(before->location))
                break;
            --guide->m_Step;
        }
        if (guide->m_Step > range.first && itemAt(range.list, guide->m_Step - 1 - range.base))
            --guide->m_Step;
        continueGuide();
        return;
    }
}

void GuideHandler::forgetSession()
{
    removeSpotLight();
    if (GuideTipControl* tip = m_Tip.get())
        tip->removeFromParentAndCleanup(true);
    m_Tip.reset();
    m_AwaitedLocation = 0;
    m_RecruitWayPaused = false;
    m_RecordReadWhilePaused = false;
    m_HomeEnteredAfresh = false;
}

void GuideHandler::leaveRecruitWay()
{
    GuideModel* guide = model();
    m_AwaitedLocation = 0;
    for (const MainRange& range : kMainRanges) {
        if (guide->m_Step < range.first || guide->m_Step > range.last)
            continue;
        removeSpotLight();
        guide->m_CurrentFocusLocation = 0;
        // Past the list's last item: the range ends as when its list is used up.
        int end = guide->m_Step;
        while (itemAt(range.list, end - range.base))
            ++end;
        guide->m_Step = end;
        continueGuide();
        return;
    }
}

void GuideHandler::updateExtraGuideAfterPlayerLevelUp()
{
    GameAchievement* account = GameDataManager::sharedManager()->m_GameAchievement;
    if (!account->m_PlayerLevelUp)
        return;
    // Consumed here: a later result menu of the same level must not start it again.
    account->m_PlayerLevelUp = false;
    const struct {
        FeatureType feature;
        int firstStep;
    } features[] = {{kFeatureGGZJ, 30000}, {kFeatureJWC, 31000}, {kFeatureJXLFirstVolume, 32000},
                    {kFeatureNMRQ, 33000}, {kFeatureXTDW, 34000}};
    GuideModel* guide = model();
    for (const auto& entry : features) {
        if (static_cast<int>(account->m_PlayerLevel) !=
            GameDataManager::sharedManager()->getFeaturePlayerLevelLimit(entry.feature))
            continue;
        guide->m_ExtraIdle = false;
        guide->m_Step = entry.firstStep;
        uploadGuideInfo();
        return;
    }
    guide->m_ExtraIdle = true;
}

void GuideHandler::playGuide()
{
    GuideModel* guide = model();
    if (!guide->m_MainFinished) {
        guide->m_Step = mainResumeStep(guide->m_Step);
        continueGuide();
        return;
    }
    if (guide->m_Step < 20000)
        return;
    if (isFeatureEndMarker(guide->m_Step)) {
        guide->m_ExtraIdle = true;
        return;
    }
    guide->m_Step = featureResumeStep(guide->m_Step);
    continueExtraGuide();
}

void GuideHandler::startNewGuide()
{
    IndicatorControl::showIndicator("Loading...", true, this);
    UpdateAccountGuideInfoRP rp;
    rp.step = model()->m_Step;
    rp.finish = model()->m_MainFinished;
    NetworkManager::sharedManager()->updateAccountGuideInfo(
        this, GameDataManager::sharedManager()->m_GameAchievement->m_PlayerId, rp);
}

void GuideHandler::uploadGuideInfo()
{
    IndicatorControl::showIndicator("", false, this);
    UpdateAccountGuideInfoRP rp;
    rp.step = model()->m_Step;
    rp.finish = model()->m_MainFinished;
    NetworkManager::sharedManager()->updateAccountGuideInfo(
        this, GameDataManager::sharedManager()->m_GameAchievement->m_PlayerId, rp);
}

void GuideHandler::networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result)
{
    if (task->getType() == kTaskUploadGuide) {
        if (result->getError().code == 204) {
            result->markApplied();
            cc::CCLog("更新新手引导信息成功");
        } else {
            cc::CCLog("%s", result->getError().getErrorWithTitle("更新新手引导信息失败").c_str());
        }
        if (model()->m_Step > kMainFinishedStep)
            continueExtraGuide();
        else
            continueGuide();
    } else if (task->getType() == kTaskFetchGuide) {
        GuideModel* guide = model();
        const Json::Value* reply = result->getJsonData();
        int step = 0;
        if (result->getError().code == 200 && reply && ReplyReading::readTotal(result, "tutorial step", "step", step)) {
            guide->m_Step = step;
            guide->m_MainFinished = QuvJson::boolOf(*reply, "finish");
            playGuide();
        } else {
            cc::CCLog("获取新手引导信息失败:%d-%d", result->getError().code, result->getErrorCode());
            guide->m_Step = 0;
            guide->m_MainFinished = true;
        }
    }
    IndicatorControl::hideIndicator(this);
}
