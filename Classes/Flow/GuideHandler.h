#pragma once

#include "cocoa/CCWeakRef.h"
#include "Flow/GuideModel.h"
#include "Network/AlertControlResponder.h"
#include "Network/NetworkTaskResponder.h"
#include "UI/GuideTipControl.h"

class GuideSpotLightControl;
struct PassItem;

// The tutorial's state machine: shows the item of the current step (a tip box or a
// spotlight on a screen's node), advances the step when the player confirms the tip or
// uses the pointed node, uploads and fetches the step, and starts the feature tutorials
// as the player's level opens features. The flow controller owns the one instance.
class GuideHandler : public NetworkTaskResponder, public AlertControlResponder, public GuideTipControlResponder {
public:
    GuideHandler();
    ~GuideHandler() override;

    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;
    void onGuideTipControlConfirm(GuideTipControl* tip) override;

    // Resumes after sign-in from the step just fetched: a main tutorial from a safe point
    // of its range, a feature tutorial from its start.
    void playGuide();
    // After sign-up: uploads the new player's step under the busy indicator.
    void startNewGuide();
    // Uploads the step and the main-finished flag; the reply continues the tutorial.
    void uploadGuideInfo();

    void locationEventDidHandled(GuideLocationType location);
    void updateCurrentFocusLocation(GuideLocationType location);
    void respondToGameSceneOnEnter();
    void handleSlideGuideFinished();

    // The step is past every tutorial or on a feature tutorial's end, or the main
    // tutorial is done and no feature tutorial runs.
    bool isAllGuideFinished() const;
    // A tutorial battle's result is awaited (steps 99, 1099, 1399).
    bool shouldContinueGuideAfterFight(int chapter, int stage, int difficulty, bool passed) const;
    // The main tutorial has led the player into a battle: it waits for the battle scene or
    // for the battle's result.
    bool awaitsTutorialBattle() const;
    void continueGuideAfterFight(int chapter, int stage, int difficulty, bool won);
    // A tutorial battle that never opened, or whose result panel never opens (its finish
    // request failed, or the answer could not be read): from the home menu the tutorial
    // leads back to the stage, as after a restart, and waits for that battle again.
    void leadBackToStageAfterFight();
    // Starts the feature tutorial of the level the player has just reached.
    void updateExtraGuideAfterPlayerLevelUp();
    // The player record fetched again came back, `read` when it was read and applied. A
    // recruit's way waiting for it goes on from it; with no record its spotlight goes and
    // the step waits, stored nowhere past, for the record to come.
    void accountFetched(bool read);
    // A home menu entered afresh: a recruit's way that waited for the record goes on.
    void homeMenuEntered();
    // The player is home (its own group shows, no panel over it), whichever way they came:
    // a way whose record has come goes on from a home menu entered afresh, on the next frame.
    void homeShown();
    // Sign-out or a new account: nothing of the tutorial's screens and waits is kept.
    void forgetSession();

    void continueGuide();
    void continueExtraGuide();

    GuideTipControl* getTip() const { return m_Tip.get(); }
    GuideSpotLightControl* getSpotLight() const { return m_SpotLight.get(); }

private:
    void showGuide(const PassItem& item);
    void removeSpotLight();
    // A recruit's way whose hero the account does not hold (given while the client was
    // not told, or placed in the team already): the way is left, and the tutorial goes on
    // after it.
    void leaveRecruitWay();
    // A recruit's way whose spotlight went for want of the record, once it came: left
    // when the record holds no hero ready to join, else led again from its first step.
    void resumeRecruitWay();
    // A way whose record has come, on the next frame: led again on a home menu entered
    // afresh, or from a fresh one when the player is home.
    void goOnFromHome(bool enteredAfresh);
    // The item of the list at the index, when the list has one; else null.
    static const PassItem* itemAt(int list, int index);
    static GuideModel* model() { return GuideModel::sharedModel(); }

    // Nodes of the running scene, not owned; they read null once removed with it.
    cc::CCWeakRef<GuideTipControl> m_Tip;
    cc::CCWeakRef<GuideSpotLightControl> m_SpotLight;
    // The spotlight's location whose hero is looked for in the record fetched again.
    GuideLocationType m_AwaitedLocation = 0;
    // Its spotlight went when no record came; the record has come since.
    bool m_RecruitWayPaused = false;
    bool m_RecordReadWhilePaused = false;
    // The way goes on from the home on the next frame, from a home menu entered afresh.
    bool m_GoOnAsked = false;
    bool m_HomeEnteredAfresh = false;
};
