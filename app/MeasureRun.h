#pragma once

#include <string>

#include "cocoa/CCObject.h"

// A run for measuring the program from outside, off unless ORVANDEL_MEASURE names a place.
// "home": the splash's start item is pressed once the preload shows it; when the home menu
// has been shown for two seconds of frames with no request in flight, the program prints
// "orvandel-measure: at home", "orvandel-measure: heap in use <bytes>, free <bytes>" (the
// allocator's count), then "orvandel-measure: texture <path>" for every image of the
// resource folder the texture cache holds, then "orvandel-measure: stopped", and stops itself
// (SIGSTOP) for its parent to read its memory; once continued it runs on as usual.
// "battle": the same at home, then, once continued, the first stage of the first chapter is
// started alone as its stage list would, its battle run for five seconds of frames and ended
// by the battle's stop button (unless it ended first), the result panel confirmed, and the
// same again once the home menu it leads to has settled ("orvandel-measure: at home after a
// battle").
class MeasureRun : public cc::CCObject {
public:
    // The run the environment asks for, scheduled on the director's scheduler; null when
    // none is asked for.
    static MeasureRun* startFromEnvironment();

    void update(float) override;

private:
    enum class Step { Splash, Home, Battle, Result, HomeAfterBattle, Done };

    explicit MeasureRun(bool battle) : m_battle(battle) {}
    // Counts the frames the home menu has been shown settled; true once it has been long enough.
    bool homeSettled();
    // Confirms the campaign's result panel if one is shown; true when it did.
    bool confirmResult();
    void stopForMeasuring(const char* where);

    bool m_battle;
    Step m_step = Step::Splash;
    int m_frames = 0;
};
