/*
 * Builds a two-faced card node and animates it. A flip is two camera orbits joined by a call to
 * flipCard, which swaps the visible face while the card stands edge-on. flipCard reads both faces,
 * so it needs a successful initWithNodes first.
 */
#include "UI/FlippableSmallCard.h"

#include "actions/CCActionCamera.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"

using namespace cc;

namespace {
// Half of one flip, so a whole flip takes 0.14 s.
const float kRepeatedFlipHalf = 0.07f;
}

FlippableSmallCard* FlippableSmallCard::create(CCNode* front, CCNode* back)
{
    FlippableSmallCard* card = new FlippableSmallCard();
    if (!card->initWithNodes(front, back)) {
        // Deleted rather than autoreleased, because a failed card is never handed out.
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

bool FlippableSmallCard::initWithNodes(CCNode* front, CCNode* back)
{
    if (!front || !back || !CCNode::init())
        return false;
    m_Front.reset(front);
    m_Back.reset(back);
    front->setAnchorPoint(CCPoint(0.5f, 0.5f));
    back->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The back is added first, so the front is drawn above it.
    addChild(back);
    addChild(front);
    front->setVisible(true);
    back->setVisible(false);
    const CCSize& size = front->getContentSize();
    setContentSize(size);
    front->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
    back->setPosition(front->getPosition());
    return true;
}

void FlippableSmallCard::flipCard()
{
    m_Front->setVisible(!m_Front->isVisible());
    // Reads the front's new visibility, so exactly one face shows after each call.
    m_Back->setVisible(!m_Front->isVisible());
}

CCSequence* FlippableSmallCard::getFlipAction(float halfDuration)
{
    // The first orbit turns from 0 to 90 degrees and leaves the card edge-on; the second runs from
    // -90 to 0 and brings the other face round.
    return CCSequence::create(CCOrbitCamera::create(halfDuration, 1, 0, 0, 90, 90, 0),
                              CCCallFunc::create(this, callfunc_selector(FlippableSmallCard::flipCard)),
                              CCOrbitCamera::create(halfDuration, 1, 0, -90, 90, 90, 0), nullptr);
}

void FlippableSmallCard::playRepeatFlipAction(int times)
{
    // A negative count would wrap to a huge unsigned repeat count.
    if (times <= 0)
        return;
    runAction(CCRepeat::create(getFlipAction(kRepeatedFlipHalf), unsigned(times)));
}
