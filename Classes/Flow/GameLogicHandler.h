#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Battle/IBattleFlow.h"
#include "cocoa/CCRefPtr.h"
#include "Data/GgzjMission.h"
#include "Network/AlertControlResponder.h"
#include "Network/GonggaoControlResponder.h"
#include "Network/NetworkErrorHandler.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/IBattleLoadingFlow.h"

namespace flowreplies {
struct FightTeamReply;
}

class BattleInfo;
class BattlePreload;
class GameResourceLoader;
class GuideHandler;
class JWCPlayer;
class MainMenu;
struct StageChallengeInfo;

namespace Json {
class Value;
}

// The flow controller: leads the game from the splash through sign-in or sign-up to the
// home menu, and answers the server replies and alerts that belong to no screen,
// including the refused sessions and versions the task layer hands it. It holds no
// screen of its own: it works through the scene manager, the task layer and the player
// state. Every request it starts names it as responder; each reply hides the busy
// indicator it showed, once. It also runs the battles of the five modes, from the open
// request through the loading views and the battle scene to the finish request and the
// result views, and is what the battle calls.
class GameLogicHandler : public AlertControlResponder,
                         public NetworkTaskResponder,
                         public GonggaoControlResponder,
                         public NetworkErrorHandler,
                         public IBattleFlow,
                         public IBattleLoadingFlow {
public:
    // Alert and popup tags that tie a question to its answer.
    enum {
        kAlertTagBuyPower = 100,
        kAlertTagBindConflict = 101,
        kAlertTagClearChallengeCount = 102,
        kAlertTagInviteReinforcement = 103,
        kNoticeTagVersion = 300,
    };

    // Made on first use (with its tutorial handler and preloader); it installs itself as
    // the task layer's handler of refused sessions and versions.
    static GameLogicHandler* sharedHandler();
    // Drops the instance (tests start from a fresh one).
    static void purgeSharedHandler();

    ~GameLogicHandler() override;

    // Start-up to the home menu.
    void startSplashLoadingView();
    void handleSplashLogoAnimationComplete();
    void loginGame();
    void signUp(const std::string& nickname, int heroModelId);
    void startStartMenu();
    void startHomeMenu();
    // The record fetched after an action whose reply does not carry what it changed; one
    // that fails leaves the record stale (fetchServerStateAgain), so that it is fetched
    // again when the server next answers.
    void downloadGameAchievement();
    // What a request whose outcome is not known may have changed on the server
    // (ReplyReading::ServerState bits), fetched again: at once when `now`, otherwise once
    // the server itself answers another request. It stays stale until a fetch reads it or
    // the server refuses that fetch in its own words; a fetch that fails otherwise is told
    // once until the state settles, and made again quietly (no busy indicator) on the next
    // answer. Once the fetches under way are all back and one of them settled its state,
    // kServerStateRefetched is posted, so that the lists shown and a screen whose own terms
    // are not known ask for them again; a kind still stale holds back none of that.
    void fetchServerStateAgain(unsigned state, bool now);
    // Some of that state is stale: what a request lost may have changed is not read yet.
    bool isServerStateStale(unsigned state) const { return (m_Stale.stale & state) != 0; }
    static const char* const kServerStateRefetched;
    // Posted when a draw of the summoning may have been made without this client hearing
    // of it: the entrance's free draws and prices are not known.
    static const char* const kSummonTermsUnknown;
    void loadServerGonggao(bool hintWhenEmpty);
    void respondToApplicationDidEnterBackgroundEvent();
    void respondToApplicationWillEnterForegroundEvent();
    void onFocusLocationEventDidHandled(int location);
    void forceLoadCharacterReadyTexture();
    bool isSigningIn() const { return m_IsSigningIn; }
    // The home menu is the current menu of the menu layer in the running scene.
    bool isHomeMenuShowing() const;

    // Player actions screens start through the flow controller.
    void askForRecoverPower();
    void askForRecoverStageChallenge(const StageChallengeInfo& stage);
    void uploadTeamArrange();
    // A fight-order reply (flowreplies::readFightTeam): the combat power, then the order
    // with each hero's equipment. False when the account lacks a hero or item it names (or
    // it names a hero twice, or more than the team's places): what it left out is not held.
    static bool applyFightTeamReply(const flowreplies::FightTeamReply& team);
    void sellEquips(const std::vector<unsigned long long>& uids);
    void zhaomuHero(int modelId);
    void dianjiang(int kind);
    // Back to the splash with a fresh session: the battle teams and the game state are
    // reset and the cookie jar emptied; the cached identity stays.
    void logoutGame();
    // Asks whether to invite the battle's reinforcement player, unless already a friend
    // or invited.
    void inviteCurrentReinforcement();

    // Battles: each start drops the record of the previous one and asks the server to
    // open the battle (the arena's contest is already open).
    void startLevel(int chapter, int section, int difficulty);
    // The ladder's bonus percents are sent with the start; the bonuses are kept, and the
    // points the server leaves taken, only when the server accepts it.
    void startGGZJ(int stage, MissionRushTable& mission, int attack = 0, int defence = 0);
    void startJWC(JWCPlayer& opponent);
    void startNMRQ();
    void startXTDW();
    // Called by the loading views, one frame after they appear.
    void prepareBeforeBattle();
    void loadStashedBattle();
    void loadLevel(int chapter, int section, int difficulty);
    void prepareAfterBattle();
    void postStashedBattle();
    void buildStashedBattle() override;
    void postStashedBattleResult() override;
    // The battle's calls.
    void updateGame() override;
    void levelComplete(bool passed, bool skipped) override;
    void updateStageKilledCount(cc::CCArray* deadUnits) override;
    void requestMoreNanmanNpcs() override;
    BattleInfo* getCurrentBattleInfo() override { return m_StashedBattle.get(); }
    void pauseGame() override;
    void resumeGame() override;
    void gameSceneDidEnter() override;
    void slideGuideDidFinished() override;
    int currentGuideStep() override;

    // The way home from the result views: each opens a new home menu at the mode's panel.
    void levelCompleteMenuSelectClose();
    void levelCompleteMenuSelectHero();
    void levelCompleteMenuSelectEquip();
    void chapterCompleteMenuChallengeHard();
    void chapterCompleteMenuChallengeNext();
    void ggzjCompleteMenuSelectClose();
    void jwcCompleteMenuSelectClose();
    void nmrqCompleteMenuSelectClose();
    void xtdwCompleteMenuSelectClose();
    // The pending chapter-complete reward's menu; the reward is then forgotten.
    void startChapterCompleteRewardMenu();

    // The 410 notice's download address, kept until the notice is confirmed.
    const std::string& getPendingUpdateLink() const { return m_UpdateLink; }

    void onAlertControlConfirm(AlertControl* alert) override;
    void onAlertControlCancel(AlertControl* alert) override;
    void onGonggaoConfirm(GonggaoControl* popup) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void handleNetworkErrorForSessionInvalidate(NetworkTask* task, NetworkTaskResult* result) override;
    void handleNetworkErrorForVersionUnsupported(NetworkTask* task, NetworkTaskResult* result) override;
    void handleServerAnswered() override;
    void handleMayHaveApplied(int messageType, bool answered) override;

    GuideHandler* getGuideHandler() const { return m_GuideHandler.get(); }
    GameResourceLoader* getResourceLoader() const { return m_ResourceLoader.get(); }
    BattlePreload* getBattlePreload() const { return m_BattlePreload.get(); }
    // The player is a tap away from starting the stage: its battle loads ahead.
    void loadStageAhead(int chapter, int stage);

private:
    GameLogicHandler();
    GameLogicHandler(const GameLogicHandler&) = delete;
    GameLogicHandler& operator=(const GameLogicHandler&) = delete;

    // Tags of the player-data and stage-records tasks: which road asked for them.
    enum TaskTag { kTagDownload = 200, kTagAfterSignUp = 201, kTagWakeup = 203, kTagRefetch = 204 };

    void showBusy();
    // Sends the fetches of the server state that is stale and not being fetched; one made
    // again after its last failed goes without the busy indicator.
    void fetchStaleServerState();
    bool isFetching(unsigned state) const { return (m_Stale.fetching & state) != 0; }
    // A fetch of the stale state came back, `read` when its reply was read and applied.
    // True when that settles the state: read, or refused in the server's own words.
    // Otherwise it stays stale and the failure is told (once until it settles) with title.
    bool settleServerState(unsigned state, const NetworkTaskResult* result, bool read, const char* title);
    // The state is what the server holds, by whatever road: stale no longer.
    void knownAgain(unsigned state);
    // A fetch made outside the stale state's own (after sign-in, after an action) failed:
    // unless the server refused it in its own words, the state is stale from here on, and
    // the failure told as settleServerState tells it. False when it was told as a refusal.
    bool staleAfterFailedFetch(unsigned state, const NetworkTaskResult* result, const char* title);
    // The stage records read (after sign-in, after a campaign battle); a fetch that fails
    // leaves them stale.
    void fetchStageRecords();
    // Posts kServerStateRefetched once the fetches under way are back, if one settled.
    void tellServerStateSettled();
    // A fetch of the stale state that leaves it stale, told once until it settles: with no
    // answer in the one alert of no answer, otherwise as ReplyReading::readAgainText says.
    void tellStaleFetchFailed(const char* title, const NetworkTaskResult* result);
    void handleRefetchedGameAchievement(NetworkTaskResult* result);
    // Sign-out or an account bound in its place: the game's state, what was stale and the
    // tutorial's waits go with the session.
    void forgetSession();
    // A new home menu, its entry operation run, shown; with music 10 when asked.
    void startHomeMenuWith(void (MainMenu::*entry)(), bool homeMusic);
    // The feature tutorial the level just reached, when every tutorial is done.
    void startExtraGuideAfterLevelUp();
    // An alert with confirm and cancel buttons and centred text; with a tag, this
    // controller hears the answer.
    void alert(const std::string& text, int tag = 0);
    // A refusal so told (ReplyReading::alertFailure): one that got no answer in the one
    // alert of no answer.
    void alertFailed(const char* title, const NetworkTaskResult* result);

    // A new record of the mode in place of the previous one, with the battle state reset.
    BattleInfo* stashNewBattle(int mode);
    // Replies of the battles.
    void respondToOpenChuZheng(NetworkTaskResult* result);
    void respondToOpenGGZJ(NetworkTaskResult* result);
    void respondToOpenNMRQ(NetworkTaskResult* result);
    void respondToGetMoreNMRQNPC(NetworkTaskResult* result);
    void respondToOpenXTDW(NetworkTaskResult* result);
    void respondToFinishChuZhengResult(NetworkTaskResult* result);
    void respondToFinishGGZJResult(NetworkTaskResult* result);
    void respondToFinishJWCResult(NetworkTaskResult* result);
    void respondToFinishNMRQResult(NetworkTaskResult* result);
    void respondToFinishXTDWResult(NetworkTaskResult* result);
    // The tutorial battle continues the tutorial once its result is in; when no result
    // panel opened, the tutorial leads back to the stage.
    void continueGuideAfterFight(bool resultShown);

    // Replies of the road to the home menu.
    // `refetch`: the sign-in that finds out whether a sign-up whose answer was lost made the
    // account.
    void respondToSignIn(NetworkTaskResult* result, bool refetch);
    void handleGetPlayerAchievementResult(NetworkTaskResult* result);
    // The stage records, `refetch` when fetched again as stale: only that fetch settles them.
    void respondToGetPlayerChuZhengProgress(NetworkTaskResult* result, bool refetch);
    void respondToGetGuideInfo(NetworkTaskResult* result);
    // Entered the account a sign-up whose answer was lost made: when it is not what the
    // player chose last, its name and hero are told.
    void tellAccountMadeBefore();
    void respondToSignUp(NetworkTaskResult* result);
    void respondToGetPlayerAchievementAfterSignUp(NetworkTaskResult* result);
    void handleDownloadGameAchievement(NetworkTaskResult* result);
    void handleUpdateGameAchievementForWakeup(NetworkTaskResult* result);
    void respondToGetGonggao(NetworkTask* task, NetworkTaskResult* result);
    // Replies of the player actions.
    void handleBindAccountResult(NetworkTaskResult* result);
    void respondToPowerRecoverPrice(NetworkTaskResult* result);
    void respondToBuyPowerRecover(NetworkTaskResult* result);
    void respondToStageChallengePrice(NetworkTaskResult* result);
    void respondToResetStageChallenge(NetworkTaskResult* result);
    void respondToUploadTeamArrange(NetworkTaskResult* result);
    void respondToSellEquips(NetworkTask* task, NetworkTaskResult* result);
    void respondToZhaomuHero(NetworkTaskResult* result);
    void respondToDianjiang(NetworkTaskResult* result);
    void respondToUploadGuide(NetworkTaskResult* result);
    void respondToAddFriend(NetworkTaskResult* result);

    std::unique_ptr<GuideHandler> m_GuideHandler;
    bool m_IsSigningIn = false;
    // The server state (ReplyReading::ServerState bits) not known to be what the server
    // holds, and its fetches.
    struct StaleState {
        unsigned stale = 0;     // to fetch again
        unsigned fetching = 0;  // its fetch under way
        unsigned failed = 0;    // its last fetch failed: the next goes quietly
        unsigned settled = 0;   // read since kServerStateRefetched was last posted
        // A failed fetch was told: the next failures are not, until nothing is stale.
        bool failureTold = false;
    } m_Stale;
    // The ids of the fetches sent without the busy indicator: their replies hide none.
    std::set<unsigned int> m_QuietTasks;
    // The player's latest sign-up: the name and hero chosen.
    std::string m_SignUpName;
    int m_SignUpHero = 0;
    // The sign-in after a sign-up whose answer was lost found the account: the player is
    // on the road into it, and a sign-up sent meanwhile is refused as the account exists.
    bool m_EnteringAccountMadeBefore = false;
    // A sign-up was answered with the account it made: a refusal as existing speaks of it.
    // Dropped when its record could not be fetched, which leaves the player on the
    // new-player menu, where a start signs in to it.
    bool m_NewAccountTaken = false;
    // Sign-ups sent and not yet answered.
    int m_SignUpsUnderWay = 0;
    cc::CCRefPtr<GameResourceLoader> m_ResourceLoader;
    // What the picked stage's battle reads, loaded ahead.
    cc::CCRefPtr<BattlePreload> m_BattlePreload;
    std::string m_UpdateLink;
    // The battle in progress, from its start to its finish request.
    std::unique_ptr<BattleInfo> m_StashedBattle;
    // The ladder mission being fought; the battle field reads it while the battle runs.
    MissionRushTable m_LadderMission;
    // The ladder bonuses asked for by the start awaiting the server's answer.
    struct LadderPurchase {
        int attack = 0;
        int defence = 0;
    } m_LadderPurchase;
};
