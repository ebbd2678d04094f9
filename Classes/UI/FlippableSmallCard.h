#pragma once

#include "base_nodes/CCNode.h"
#include "cocoa/CCRefPtr.h"

namespace cc {
class CCSequence;
}

// A card with a face and a back that turns between them: each half of a flip is a
// quarter camera orbit, and the faces change while the card stands edge-on. The card
// tips about its horizontal axis through its anchor point, the lower edge unless the
// caller moves the anchor.
class FlippableSmallCard : public cc::CCNode {
public:
    // Null when either node is missing.
    static FlippableSmallCard* create(cc::CCNode* front, cc::CCNode* back);
    // Holds both, the front showing and drawn above the back, the card as large as the
    // front with both centred on it.
    bool initWithNodes(cc::CCNode* front, cc::CCNode* back);

    // Shows the face that was hidden.
    void flipCard();
    // One flip, not run: a turn away, the face change, a turn in.
    cc::CCSequence* getFlipAction(float halfDuration);
    // Runs the flip, of 0.07 s halves, the given number of times.
    void playRepeatFlipAction(int times);

    cc::CCNode* getFront() const { return m_Front.get(); }
    cc::CCNode* getBack() const { return m_Back.get(); }

private:
    cc::CCRefPtr<cc::CCNode> m_Front;
    cc::CCRefPtr<cc::CCNode> m_Back;
};
