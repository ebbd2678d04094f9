#pragma once

#include <functional>
#include <initializer_list>

#include "cocoa/CCObject.h"

namespace cc {
class CCLabelTTF;
}

// What a screen shows of its own (prices, offers, free draws) when a request whose outcome
// is not known may have changed it: marked stale, its figures read kNotKnown and nothing is
// drawn or bought at them. They are asked for again each time the server state fetched
// again comes back (GameLogicHandler::kServerStateRefetched), and whenever the screen asks
// first, until a reply of them is read after the player record was: terms the server gave
// while a lost request may still land on it (a slow request may be applied after a quicker
// one is answered) are not known.
class StaleTerms : public cc::CCObject {
public:
    // What a figure of terms not known reads, alone or after its words.
    static constexpr const char* kNotKnown = "--";
    // Each label reads kNotKnown.
    static void showNotKnown(std::initializer_list<cc::CCLabelTTF*> labels);

    explicit StaleTerms(std::function<void()> askAgain) : m_AskAgain(std::move(askAgain)) {}
    ~StaleTerms() override;
    StaleTerms(const StaleTerms&) = delete;
    StaleTerms& operator=(const StaleTerms&) = delete;

    void mark();
    // A reply of the terms was read: known, and stale no longer, unless the player record
    // is still stale; then marked, to be asked again once it is read. True when known.
    bool read();
    bool isStale() const { return m_Stale; }

private:
    void respondToServerStateRefetched(cc::CCObject*);

    std::function<void()> m_AskAgain;
    bool m_Stale = false;
};
