#pragma once

#include "CCBReader/CCNodeLoader.h"
#include "Screens/Modes/ModeStartPage.h"
#include "UI/ScreenLoader.h"

// Today's invasion as the server told the hub.
struct NMRQStartControlModel {
    int finishedRuns = 0;
    int allowedRuns = 0;
    int staminaCost = 0;
};

// The invasion's start page, filled by the hub with today's runs; the page itself checks
// nothing when they look used up.
class NMRQStartControl : public ModeStartPage {
public:
    static NMRQStartControl* create();
    static const char* className() { return "NMRQStartControl"; }
    // "QUV_UIControl_NMRQStart.ccbi"; null, with a log line, when it cannot be read.
    static NMRQStartControl* control();

    void updateNMRQ(const NMRQStartControlModel& model);
    void onStart(cc::CCObject* sender) override;
};

typedef ScreenLoader<NMRQStartControl, cc::extension::CCNodeLoader> NMRQStartControlLoader;
