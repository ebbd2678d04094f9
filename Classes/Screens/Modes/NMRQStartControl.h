#pragma once

#include "CCBReader/CCNodeLoader.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Modes/ModeStartPage.h"
#include "UI/ScreenLoader.h"

// Today's invasion as the server told the hub.
struct NMRQStartControlModel {
    int finishedRuns = 0;
    int allowedRuns = 0;
    int staminaCost = 0;
};

// The invasion's start page, filled by the hub with today's runs (asked again by the page
// itself only when they may have changed); the page checks nothing when they look used up.
class NMRQStartControl : public ModeStartPage, public NetworkTaskResponder {
public:
    static NMRQStartControl* create();
    static const char* className() { return "NMRQStartControl"; }
    // "QUV_UIControl_NMRQStart.ccbi"; null, with a log line, when it cannot be read.
    static NMRQStartControl* control();

    ~NMRQStartControl() override;

    void updateNMRQ(const NMRQStartControlModel& model);
    void onStart(cc::CCObject* sender) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

protected:
    void askToday() override;
};

typedef ScreenLoader<NMRQStartControl, cc::extension::CCNodeLoader> NMRQStartControlLoader;
