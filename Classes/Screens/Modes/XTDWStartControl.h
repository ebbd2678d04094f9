#pragma once

#include "CCBReader/CCNodeLoader.h"
#include "Network/NetworkTaskResponder.h"
#include "Screens/Modes/ModeStartPage.h"
#include "UI/ScreenLoader.h"

// The hunt's start page: it asks the server for today's runs and the stamina a run costs
// while it loads.
class XTDWStartControl : public ModeStartPage, public NetworkTaskResponder {
public:
    static XTDWStartControl* create();
    static const char* className() { return "XTDWStartControl"; }
    // "QUV_UIControl_XTDWStart.ccbi"; null, with a log line, when it cannot be read.
    static XTDWStartControl* control();

    ~XTDWStartControl() override;

    void onStart(cc::CCObject* sender) override;
    void onNodeLoaded(cc::CCNode* node, cc::extension::CCNodeLoader* loader) override;
    void networkTaskDidFinished(NetworkTask* task, NetworkTaskResult* result) override;

protected:
    void askToday() override;
};

typedef ScreenLoader<XTDWStartControl, cc::extension::CCNodeLoader> XTDWStartControlLoader;
