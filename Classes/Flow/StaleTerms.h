#pragma once

#include <functional>

#include "cocoa/CCObject.h"

// What a screen shows of its own (prices, offers, free draws) when a request whose outcome
// is not known may have changed it: marked stale, it is asked for again once, as the
// server state fetched again comes back (GameLogicHandler::kServerStateRefetched), or
// whenever the screen asks for it first.
class StaleTerms : public cc::CCObject {
public:
    explicit StaleTerms(std::function<void()> askAgain) : m_AskAgain(std::move(askAgain)) {}
    ~StaleTerms() override;
    StaleTerms(const StaleTerms&) = delete;
    StaleTerms& operator=(const StaleTerms&) = delete;

    void mark();
    // The terms are being asked for: stale no longer.
    void clear();
    bool isStale() const { return m_Stale; }

private:
    void respondToServerStateRefetched(cc::CCObject*);

    std::function<void()> m_AskAgain;
    bool m_Stale = false;
};
