#pragma once

#include <functional>

#include "cocoa/CCObject.h"
#include "cocoa/CCRefPtr.h"
#include "menu_nodes/CCMenu.h"

namespace cc {
class CCMenuItemSprite;
}
class NetworkTask;

// A list a screen fills from a server reply, as loading, loaded or failed. A list whose
// load failed says so where it stands, in words a tap asks again with; the screen asks
// again as well whenever it shows the list anew (askIfFailed), so a failed list never
// passes for an empty one. While its screen is on (listen), the rows are asked again each
// time the player record fetched again after a lost request is settled
// (GameLogicHandler::kServerStateRefetched): a lost action may have changed them.
// A screen that names its requests (reads) fills its rows only from the answer of the read
// under way (answers): an ask supersedes the read before it, and a panel gone from the
// screen waits for none.
class ServerList : public cc::CCObject {
public:
    enum State { kNotAsked, kLoading, kLoaded, kFailed };
    static const char* const kFailedWords;

    explicit ServerList(std::function<void()> ask) : m_Ask(std::move(ask)) {}
    ~ServerList() override;
    ServerList(const ServerList&) = delete;
    ServerList& operator=(const ServerList&) = delete;

    // The failed words in the middle of the box, hidden, scaled down to fit it; `list`
    // hides while they show. Either may be null (a layout that lacks the box).
    void placeIn(cc::CCNode* box, cc::CCNode* list);

    void ask();
    // The list shown anew (its tab, a tap on its words): asked when its last load failed.
    void askIfFailed();
    // Its panel left the player's sight (closed, or covered by another) and came back:
    // only a return asks again, never the panel's first entry, whose load is under way.
    void panelHidden() { m_Hidden = true; }
    void panelShown();
    void loaded();
    void failed();
    // The request the list waits for: the ask's, then each next of its chain. Returns it.
    NetworkTask* reads(NetworkTask* task);
    // The answer is to the read under way; one to a superseded ask changes nothing and
    // tells nothing.
    bool answers(const NetworkTask* task) const;

    // From the screen's onEnter and onExit; a read under way at the exit is dropped.
    void listen();
    void stopListening();

    State state() const { return m_State; }
    // The words with their tap; null before placeIn.
    cc::CCMenuItemSprite* getFailedWords() const { return m_Words; }
    bool showsFailedWords() const;

private:
    void show(State state);
    void onWords(cc::CCObject*);
    void respondToServerStateRefetched(cc::CCObject*);

    std::function<void()> m_Ask;
    State m_State = kNotAsked;
    // The id of the task whose answer fills the rows; 0 when none is awaited.
    unsigned int m_Read = 0;
    bool m_Hidden = false;
    cc::CCRefPtr<cc::CCMenu> m_Menu;
    cc::CCMenuItemSprite* m_Words = nullptr;
    cc::CCRefPtr<cc::CCNode> m_List;
};
