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
class MeasureRun : public cc::CCObject {
public:
    // The run the environment asks for, scheduled on the director's scheduler; null when
    // none is asked for.
    static MeasureRun* startFromEnvironment();

    void update(float) override;

private:
    explicit MeasureRun(std::string place) : m_place(std::move(place)) {}
    void stopForMeasuring(const char* where);

    std::string m_place;
    bool m_started = false;
    bool m_done = false;
    int m_framesHome = 0;
};
