/*
 * Implements the interval actions, which spread their effect over a duration. step turns elapsed
 * time into a fraction t clamped to 0..1 and hands it to update, which each subclass maps to node
 * state. The composites (sequence, repeat, repeat-forever, reverse-time) start and stop the
 * actions they hold and feed them local fractions of their own. Moves and jumps are additive and
 * take in moves made by others between updates; rotate, skew and scale set absolute values from a
 * start captured in startWithTarget. startWithTarget has to run before update, since it captures
 * the state every update works from.
 */
#include "actions/CCActionInterval.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "actions/CCActionInstant.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace cc {

namespace {

// Opacity and colour bytes from an interpolated value: clamped, so an ease that
// overshoots holds the byte at its end instead of wrapping it round.
GLubyte clampToByte(float value) {
    // Not-a-number fails value > 0 and gives 0; values in between truncate, e.g. 127.9 becomes
    // 127.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<GLubyte>(value);
}

GLubyte interpolateByte(GLubyte from, GLubyte to, float t) {
    // The bytes promote to int, so to - from can be negative: from 200 to 100 at t 0.5 gives 150,
    // and from 0 to 255 at t 1.2 gives 306, clamped to 255.
    return clampToByte(from + (to - from) * t);
}

CCRGBAProtocol* rgbaOf(CCNode* node) {
    // Null when the node takes no colour or opacity; the fade and tint updates then do nothing.
    return dynamic_cast<CCRGBAProtocol*>(node);
}

// The shortest signed turn from start to destination, in degrees.
float shortestTurn(float start, float destination) {
    float diff = destination - start;
    // One full turn is taken off or added when the difference passes 180 either way: from 350 to
    // 10 the difference -340 becomes 20, a turn of 20 degrees rather than 340.
    if (diff > 180)
        diff -= 360;
    if (diff < -180)
        diff += 360;
    return diff;
}

// An angle folded into (-period, period), keeping its sign.
float foldAngle(float angle, float period) {
    // fmodf keeps the sign of the angle either way: with a period of 360, 370 folds to 10 and -370
    // to -10.
    return angle > 0 ? fmodf(angle, period) : fmodf(angle, -period);
}

} // namespace

// ---- CCActionInterval ----

CCActionInterval::CCActionInterval() : m_elapsed(0), m_bFirstTick(true) {}

bool CCActionInterval::initWithDuration(float d) {
    // A zero duration becomes FLT_EPSILON, so the first nonzero step already reaches the end.
    m_fDuration = d == 0 ? FLT_EPSILON : d;
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

CCObject* CCActionInterval::copyWithZone(CCZone* zone) {
    CCActionInterval* copy = ccCopyAs<CCActionInterval, CCFiniteTimeAction>(this, zone);
    // The copy takes the duration and starts with fresh elapsed time and first-tick state, not
    // this action's progress.
    copy->initWithDuration(m_fDuration);
    return copy;
}

bool CCActionInterval::isDone() {
    // Done once elapsed time reaches the duration; the first step's dt is not counted.
    return m_elapsed >= m_fDuration;
}

void CCActionInterval::startWithTarget(CCNode* target) {
    CCFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    // A restart resets the clock, so a reused action plays from its beginning again.
    m_bFirstTick = true;
}

void CCActionInterval::step(float dt) {
    // The first step after a start ignores its dt and shows t 0, the start state. For a duration
    // of 2 and steps of 0.5, t goes 0, 0.25, 0.5, 0.75, 1, done on the fifth step.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    float t = m_elapsed / std::max(m_fDuration, FLT_EPSILON);
    // Not-a-number counts as the end.
    if (!(t > 0 && t < 1))
        t = t <= 0 ? 0 : 1;
    update(t);
}

CCActionInterval* CCActionInterval::reverse() {
    // The base class has no reverse to give; subclasses that can run backwards override this.
    return NULL;
}

// ---- CCSequence ----

CCSequence::CCSequence() : m_split(0), m_last(-1) {}

CCSequence* CCSequence::create(CCFiniteTimeAction* action1, ...) {
    va_list args;
    va_start(args, action1);
    // The argument list has to end with a null pointer; createWithVariableList reads until it
    // finds one.
    CCSequence* sequence = createWithVariableList(action1, args);
    va_end(args);
    return sequence;
}

CCSequence* CCSequence::createWithVariableList(CCFiniteTimeAction* action1, va_list args) {
    if (!action1)
        return NULL;
    CCFiniteTimeAction* next = va_arg(args, CCFiniteTimeAction*);
    // A lone action is paired with an ExtraAction, so even a one-action sequence holds two halves.
    if (!next)
        return createWithTwoActions(action1, ExtraAction::create());
    CCFiniteTimeAction* sequence = action1;
    // Longer lists nest to the left: a, b, c build ((a, b), c), so each sequence holds exactly two
    // actions.
    for (; next; next = va_arg(args, CCFiniteTimeAction*))
        sequence = createWithTwoActions(sequence, next);
    return static_cast<CCSequence*>(sequence);
}

CCSequence* CCSequence::create(CCArray* actions) {
    // A null or empty array gives null, like a null first action in the list form.
    const unsigned int count = actions ? actions->count() : 0;
    if (count == 0)
        return NULL;
    CCFiniteTimeAction* first = static_cast<CCFiniteTimeAction*>(actions->objectAtIndex(0));
    if (count == 1)
        return createWithTwoActions(first, ExtraAction::create());
    CCFiniteTimeAction* sequence = first;
    // The loop stops once a pair fails to build, so a null entry makes the result null.
    for (unsigned int i = 1; i < count && sequence; ++i)
        sequence = createWithTwoActions(sequence, static_cast<CCFiniteTimeAction*>(actions->objectAtIndex(i)));
    return static_cast<CCSequence*>(sequence);
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCSequence* sequence = new CCSequence();
    // A failed init (a null half) releases the new object and returns null.
    if (!sequence->initWithTwoActions(one, two)) {
        sequence->release();
        return NULL;
    }
    return ccAutoreleased(sequence);
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    if (!one || !two)
        return false;
    // The duration is the sum of both halves: 1 and 3 give 4.
    CCActionInterval::initWithDuration(one->getDuration() + two->getDuration());
    m_pActions[0].reset(one);
    m_pActions[1].reset(two);
    return true;
}

CCObject* CCSequence::copyWithZone(CCZone* zone) {
    CCSequence* copy = ccCopyAs<CCSequence, CCActionInterval>(this, zone);
    // The copy runs copies of both halves, not this sequence's own halves.
    copy->initWithTwoActions(ccAutoreleasedCopy(m_pActions[0].get()), ccAutoreleasedCopy(m_pActions[1].get()));
    return copy;
}

void CCSequence::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // m_split is the first half's share of the time: durations 1 and 3 give 0.25. m_last -1 marks
    // that neither half has started.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_last = -1;
}

void CCSequence::stop() {
    // Only a half that has started is stopped.
    if (m_last != -1)
        m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

void CCSequence::update(float t) {
    int found = 0;
    float local = 0;
    // Local time within the chosen half: with split 0.25, t 0.1 gives 0.4 in the first, and t 0.5
    // gives (0.5 - 0.25) / 0.75 = 1/3 in the second. A split of 0 sends every t to the second
    // half, and a split of 1 gives the second half only t 1, as local 1.
    if (t < m_split) {
        local = m_split != 0 ? t / m_split : 1;
    } else {
        found = 1;
        local = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
    }

    if (found == 1) {
        if (m_last == -1) {
            // The first action was skipped over entirely: run it through at once.
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            // The first half was running: it is finished at 1 before the second takes over.
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    } else if (m_last == 1) {
        // Time ran backwards from the second action into the first.
        m_pActions[1]->update(0);
        m_pActions[1]->stop();
    }

    // Instant and finished actions run once only.
    if (found == m_last && m_pActions[found]->isDone())
        return;
    // A half is started when it is entered, or entered again after time ran back, and then gets
    // its local time.
    if (found != m_last)
        m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(local);
    // Remembers the running half for the next update and for stop.
    m_last = found;
}

CCActionInterval* CCSequence::reverse() {
    // Reversed halves in swapped order: a then b reverses into b reversed, then a reversed. A null
    // reverse of either half makes the result null.
    return createWithTwoActions(m_pActions[1]->reverse(), m_pActions[0]->reverse());
}

// ---- CCRepeat ----

CCRepeat::CCRepeat() : m_uTimes(0), m_uTotal(0), m_fNextDt(0), m_bActionInstant(false) {}

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times) {
    CCRepeat* repeat = new CCRepeat();
    if (!repeat->initWithAction(action, times)) {
        repeat->release();
        return NULL;
    }
    return ccAutoreleased(repeat);
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times) {
    if (!action)
        return false;
    // The duration is the inner duration times the count: 0.5 repeated 4 times gives 2.
    CCActionInterval::initWithDuration(action->getDuration() * times);
    m_uTimes = times;
    m_pInnerAction.reset(action);
    // For instant inner actions, update gives only the end-of-run update(1) in its loop and no
    // in-between time.
    m_bActionInstant = dynamic_cast<CCActionInstant*>(action) != NULL;
    m_uTotal = 0;
    return true;
}

CCObject* CCRepeat::copyWithZone(CCZone* zone) {
    CCRepeat* copy = ccCopyAs<CCRepeat, CCActionInterval>(this, zone);
    copy->initWithAction(ccAutoreleasedCopy(m_pInnerAction.get()), m_uTimes);
    return copy;
}

bool CCRepeat::isDone() {
    // Done by run count rather than elapsed time, so the repeat ends once its last run has been
    // played.
    return m_uTotal == m_uTimes;
}

void CCRepeat::startWithTarget(CCNode* target) {
    m_uTotal = 0;
    // m_fNextDt marks where the current run ends, e.g. 0.25 of the whole for 4 runs.
    m_fNextDt = runEnd(1);
    CCActionInterval::startWithTarget(target);
    // The inner action starts with the repeat, ready for the first run.
    m_pInnerAction->startWithTarget(target);
}

float CCRepeat::runEnd(unsigned int run) const {
    // Worked out from the run count, never summed: float sums over thousands of runs
    // drift past 1 and lose the last run.
    // Runs that take no time all end at once.
    if (m_pInnerAction->getDuration() == 0)
        return 0.0f;
    if (run >= m_uTimes)
        return 1.0f;
    // Run n of m ends at n/m, worked out in double: with 4 runs, run 1 ends at 0.25 and run 3 at
    // 0.75.
    return static_cast<float>(static_cast<double>(run) / m_uTimes);
}

void CCRepeat::stop() {
    // Stops the run in progress before the base stop.
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

void CCRepeat::update(float t) {
    // After its last run the inner action is stopped: times that come later (from an
    // ease past 1, or time running back) must not drive it again until a new start.
    if (m_uTimes > 0 && m_uTotal == m_uTimes)
        return;
    if (t < m_fNextDt) {
        // Still inside the current run: with 4 runs, t 0.1 gives the inner action fmod(0.4, 1) =
        // 0.4.
        m_pInnerAction->update(fmodf(t * m_uTimes, 1.0f));
        return;
    }
    // At the end every run left is over, whatever rounding put its boundary at.
    while (m_uTotal < m_uTimes && (t > m_fNextDt || t >= 1.0f)) {
        // Each run whose end t has passed is finished at 1, counted, stopped and restarted. With 4
        // runs, a jump to t 0.6 finishes runs 1 and 2 and leaves the next end at 0.75.
        m_pInnerAction->update(1.0f);
        ++m_uTotal;
        m_pInnerAction->stop();
        // The last run is over: starting it again would play one run too many.
        if (m_uTotal == m_uTimes)
            return;
        m_pInnerAction->startWithTarget(m_pTarget);
        // The boundary moves to the end of the run just started.
        m_fNextDt = runEnd(m_uTotal + 1);
    }
    // Instant inner actions had their update in the loop, and with no runs there is nothing more
    // to play.
    if (m_bActionInstant || m_uTimes == 0)
        return;
    const float start = runEnd(m_uTotal);
    const float share = m_fNextDt - start;
    // The rest of t is spread over the current run: t 0.6, in the run from 0.5 to 0.75, gives (0.6
    // - 0.5) / 0.25 = 0.4. A run of zero width gets 1.
    m_pInnerAction->update(share > 0 ? (t - start) / share : 1.0f);
}

CCActionInterval* CCRepeat::reverse() {
    // Same count, inner action reversed; a null inner reverse gives a null repeat.
    return create(m_pInnerAction->reverse(), m_uTimes);
}

// ---- CCRepeatForever ----

CCRepeatForever::CCRepeatForever() {}

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action) {
    CCRepeatForever* repeat = new CCRepeatForever();
    if (!repeat->initWithAction(action)) {
        repeat->release();
        return NULL;
    }
    return ccAutoreleased(repeat);
}

// No duration is set: step drives the inner action directly and does not use this action's own
// clock.
bool CCRepeatForever::initWithAction(CCActionInterval* action) {
    if (!action)
        return false;
    m_pInnerAction.reset(action);
    return true;
}

CCObject* CCRepeatForever::copyWithZone(CCZone* zone) {
    CCRepeatForever* copy = ccCopyAs<CCRepeatForever, CCActionInterval>(this, zone);
    copy->initWithAction(ccAutoreleasedCopy(m_pInnerAction.get()));
    return copy;
}

bool CCRepeatForever::isDone() {
    // Never finishes on its own, so it runs until it is stopped.
    return false;
}

void CCRepeatForever::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void CCRepeatForever::step(float dt) {
    // Time goes straight to the inner action's step, so the inner first-tick rule and clock apply.
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // Overshoot carries over: an inner duration of 1 with elapsed 1.2 leaves 0.2 for the
        // restarted action.
        const float overshoot = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        // The restart shows the start state, then takes the overshoot at once.
        m_pInnerAction->step(0.0f);
        // The zero step above uses up the first tick, which ignores its dt; without it the
        // overshoot would be dropped.
        m_pInnerAction->step(overshoot);
    }
}

CCActionInterval* CCRepeatForever::reverse() {
    return create(m_pInnerAction->reverse());
}

// ---- CCReverseTime ----

CCReverseTime::CCReverseTime() {}

CCReverseTime* CCReverseTime::create(CCFiniteTimeAction* action) {
    CCReverseTime* reverse = new CCReverseTime();
    if (!reverse->initWithAction(action)) {
        reverse->release();
        return NULL;
    }
    return ccAutoreleased(reverse);
}

bool CCReverseTime::initWithAction(CCFiniteTimeAction* action) {
    if (!action)
        return false;
    // Takes the inner action's duration; its time runs as 1 - t.
    CCActionInterval::initWithDuration(action->getDuration());
    m_pOther.reset(action);
    return true;
}

CCObject* CCReverseTime::copyWithZone(CCZone* zone) {
    CCReverseTime* copy = ccCopyAs<CCReverseTime, CCActionInterval>(this, zone);
    copy->initWithAction(ccAutoreleasedCopy(m_pOther.get()));
    return copy;
}

void CCReverseTime::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The inner action starts on the same target, so update can drive it.
    m_pOther->startWithTarget(target);
}

void CCReverseTime::stop() {
    m_pOther->stop();
    CCActionInterval::stop();
}

void CCReverseTime::update(float t) {
    // t 0.25 shows the inner action at 0.75, and the start shows its end state.
    if (m_pOther)
        m_pOther->update(1 - t);
}

CCActionInterval* CCReverseTime::reverse() {
    // Reversing a reversal gives a copy of the forward action.
    CCFiniteTimeAction* forwards = ccAutoreleasedCopy(m_pOther.get());
    if (CCActionInterval* interval = dynamic_cast<CCActionInterval*>(forwards))
        return interval;
    // An instant action is no interval action: a sequence of its own makes it one.
    return CCSequence::create(forwards, NULL);
}

// ---- CCMoveBy, CCMoveTo ----

CCMoveBy::CCMoveBy() {}

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& deltaPosition) {
    CCMoveBy* move = new CCMoveBy();
    move->initWithDuration(duration, deltaPosition);
    return ccAutoreleased(move);
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& deltaPosition) {
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

CCObject* CCMoveBy::copyWithZone(CCZone* zone) {
    CCMoveBy* copy = ccCopyAs<CCMoveBy, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_positionDelta);
    return copy;
}

void CCMoveBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Start and previous position both begin at the node's position.
    m_previousPosition = m_startPosition = target->getPosition();
}

void CCMoveBy::update(float t) {
    if (!m_pTarget)
        return;
    // Take in what others moved since the last update.
    m_startPosition = m_startPosition + (m_pTarget->getPosition() - m_previousPosition);
    // Example: start (0,0) and delta (10,0); t 0.5 sets (5,0). If something else then moves the
    // node to (5,3), t 1 shifts the start to (0,3) and sets (10,3), so both moves add up.
    const CCPoint position = m_startPosition + m_positionDelta * t;
    m_pTarget->setPosition(position);
    // Remembers what this action set, so the next update can tell moves by others apart.
    m_previousPosition = position;
}

CCActionInterval* CCMoveBy::reverse() {
    // Same duration, opposite delta.
    return CCMoveBy::create(m_fDuration, m_positionDelta * -1.0f);
}

CCMoveTo::CCMoveTo() {}

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
    CCMoveTo* move = new CCMoveTo();
    move->initWithDuration(duration, position);
    return ccAutoreleased(move);
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

CCObject* CCMoveTo::copyWithZone(CCZone* zone) {
    CCMoveTo* copy = ccCopyAs<CCMoveTo, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy;
}

void CCMoveTo::startWithTarget(CCNode* target) {
    CCMoveBy::startWithTarget(target);
    // The delta is fixed at start from the node's position. Updates stay additive as in CCMoveBy,
    // so a move by others during the action shifts the end as well.
    m_positionDelta = m_endPosition - target->getPosition();
}

// ---- CCJumpBy, CCJumpTo ----

CCJumpBy::CCJumpBy() : m_height(0), m_nJumps(0) {}

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCJumpBy* jump = new CCJumpBy();
    jump->initWithDuration(duration, position, height, jumps);
    return ccAutoreleased(jump);
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCActionInterval::initWithDuration(duration);
    m_delta = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

CCObject* CCJumpBy::copyWithZone(CCZone* zone) {
    CCJumpBy* copy = ccCopyAs<CCJumpBy, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return copy;
}

void CCJumpBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_previousPosition = m_startPosition = target->getPosition();
}

void CCJumpBy::update(float t) {
    if (!m_pTarget)
        return;
    // frac is the place within the current jump, and 4 h frac (1 - frac) is an arc that is 0 at
    // each jump's ends and h at its middle. With 2 jumps, t 0.25 gives frac 0.5 and full height,
    // and t 0.5 gives frac 0, back on the line.
    const float frac = fmodf(t * m_nJumps, 1.0f);
    const float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
    const float x = m_delta.x * t;
    // Moves by others are taken in as in CCMoveBy; the arc rides on the straight path from the
    // start toward start + delta.
    m_startPosition = m_startPosition + (m_pTarget->getPosition() - m_previousPosition);
    const CCPoint position = m_startPosition + CCPoint(x, y);
    m_pTarget->setPosition(position);
    m_previousPosition = position;
}

CCActionInterval* CCJumpBy::reverse() {
    // Opposite delta with the same height and jump count, so the arcs still go upward.
    return CCJumpBy::create(m_fDuration, m_delta * -1.0f, m_height, m_nJumps);
}

CCJumpTo::CCJumpTo() {}

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, int jumps) {
    CCJumpTo* jump = new CCJumpTo();
    jump->initWithDuration(duration, position, height, jumps);
    return ccAutoreleased(jump);
}

bool CCJumpTo::initWithDuration(float duration, const CCPoint& position, float height, int jumps) {
    // The jump count is converted to unsigned for CCJumpBy.
    CCJumpBy::initWithDuration(duration, position, height, static_cast<unsigned int>(jumps));
    m_endPosition = position;
    return true;
}

CCObject* CCJumpTo::copyWithZone(CCZone* zone) {
    CCJumpTo* copy = ccCopyAs<CCJumpTo, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_endPosition, m_height, static_cast<int>(m_nJumps));
    return copy;
}

void CCJumpTo::startWithTarget(CCNode* target) {
    CCJumpBy::startWithTarget(target);
    // The delta comes from the target end and the start captured in CCJumpBy::startWithTarget.
    m_delta = m_endPosition - m_startPosition;
}

// ---- CCRotateTo ----

CCRotateTo::CCRotateTo()
    : m_fDstAngleX(0), m_fStartAngleX(0), m_fDiffAngleX(0), m_fDstAngleY(0), m_fStartAngleY(0), m_fDiffAngleY(0) {}

CCRotateTo* CCRotateTo::create(float duration, float angle) {
    CCRotateTo* rotate = new CCRotateTo();
    rotate->initWithDuration(duration, angle);
    return ccAutoreleased(rotate);
}

bool CCRotateTo::initWithDuration(float duration, float angle) {
    // One angle sets both the X and the Y rotation.
    return initWithDuration(duration, angle, angle);
}

bool CCRotateTo::initWithDuration(float duration, float angleX, float angleY) {
    CCActionInterval::initWithDuration(duration);
    m_fDstAngleX = angleX;
    m_fDstAngleY = angleY;
    return true;
}

CCObject* CCRotateTo::copyWithZone(CCZone* zone) {
    CCRotateTo* copy = ccCopyAs<CCRotateTo, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return copy;
}

void CCRotateTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The start is folded into (-360, 360) before the turn is worked out: a node at -370 starts
    // from -10.
    m_fStartAngleX = foldAngle(target->getRotationX(), 360);
    // For example, a node at 90 turning to 300 has a difference of 210, which passes 180 and
    // becomes -150, a turn backwards.
    m_fDiffAngleX = shortestTurn(m_fStartAngleX, m_fDstAngleX);
    m_fStartAngleY = foldAngle(target->getRotationY(), 360);
    m_fDiffAngleY = shortestTurn(m_fStartAngleY, m_fDstAngleY);
}

void CCRotateTo::update(float t) {
    if (!m_pTarget)
        return;
    // The node ends at start plus turn: 350 turning by 20 ends at 370, the same direction as 10.
    m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * t);
    m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * t);
}

// ---- CCSkewTo ----

CCSkewTo::CCSkewTo()
    : m_fStartSkewX(0), m_fStartSkewY(0), m_fEndSkewX(0), m_fEndSkewY(0), m_fDeltaX(0), m_fDeltaY(0) {}

CCSkewTo* CCSkewTo::create(float duration, float sx, float sy) {
    CCSkewTo* skew = new CCSkewTo();
    skew->initWithDuration(duration, sx, sy);
    return ccAutoreleased(skew);
}

bool CCSkewTo::initWithDuration(float duration, float sx, float sy) {
    CCActionInterval::initWithDuration(duration);
    m_fEndSkewX = sx;
    m_fEndSkewY = sy;
    return true;
}

CCObject* CCSkewTo::copyWithZone(CCZone* zone) {
    CCSkewTo* copy = ccCopyAs<CCSkewTo, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_fEndSkewX, m_fEndSkewY);
    return copy;
}

void CCSkewTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // A skew repeats every 180 degrees; X folds by that, Y by a full turn.
    m_fStartSkewX = foldAngle(target->getSkewX(), 180);
    // X folds by 180, so a skew X of 200 starts from 20 and moves from there by the difference.
    m_fDeltaX = shortestTurn(m_fStartSkewX, m_fEndSkewX);
    m_fStartSkewY = foldAngle(target->getSkewY(), 360);
    m_fDeltaY = shortestTurn(m_fStartSkewY, m_fEndSkewY);
}

void CCSkewTo::update(float t) {
    if (!m_pTarget)
        return;
    // Absolute, not additive: a skew set by others during the action is overwritten.
    m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * t);
    m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * t);
}

// ---- CCScaleTo ----

CCScaleTo::CCScaleTo()
    : m_fStartScaleX(0), m_fStartScaleY(0), m_fEndScaleX(0), m_fEndScaleY(0), m_fDeltaX(0), m_fDeltaY(0) {}

CCScaleTo* CCScaleTo::create(float duration, float s) {
    // One factor for both axes.
    return create(duration, s, s);
}

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy) {
    CCScaleTo* scale = new CCScaleTo();
    scale->initWithDuration(duration, sx, sy);
    return ccAutoreleased(scale);
}

bool CCScaleTo::initWithDuration(float duration, float sx, float sy) {
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    return true;
}

CCObject* CCScaleTo::copyWithZone(CCZone* zone) {
    CCScaleTo* copy = ccCopyAs<CCScaleTo, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy;
}

void CCScaleTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The deltas are fixed at start: scale 1 to 3 gives a delta of 2, so t 0.5 sets 2.
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float t) {
    if (!m_pTarget)
        return;
    // Absolute like skew; an ease past 1 scales beyond the end value.
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * t);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * t);
}

// ---- CCBlink ----

CCBlink::CCBlink() : m_nTimes(0), m_bOriginalState(false) {}

CCBlink* CCBlink::create(float duration, unsigned int blinks) {
    CCBlink* blink = new CCBlink();
    blink->initWithDuration(duration, blinks);
    return ccAutoreleased(blink);
}

bool CCBlink::initWithDuration(float duration, unsigned int blinks) {
    CCActionInterval::initWithDuration(duration);
    m_nTimes = blinks;
    return true;
}

CCObject* CCBlink::copyWithZone(CCZone* zone) {
    CCBlink* copy = ccCopyAs<CCBlink, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_nTimes);
    return copy;
}

void CCBlink::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The visibility before blinking, put back by stop.
    m_bOriginalState = target->isVisible();
}

void CCBlink::stop() {
    // Puts the visibility back whether the blink finished or was cut short.
    if (m_pTarget)
        m_pTarget->setVisible(m_bOriginalState);
    CCActionInterval::stop();
}

void CCBlink::update(float t) {
    // Once done, update changes nothing more and stop sets the original state.
    if (m_pTarget && !isDone()) {
        // Each blink takes a slice of 1/times: hidden in its first half, visible in its second.
        // With 2 blinks the slice is 0.5: t 0.1 hides, t 0.3 shows, t 0.6 hides.
        const float slice = 1.0f / m_nTimes;
        m_pTarget->setVisible(fmodf(t, slice) > slice / 2);
    }
}

CCActionInterval* CCBlink::reverse() {
    // Blinking looks the same backwards, so the reverse is the same blink.
    return CCBlink::create(m_fDuration, m_nTimes);
}

// ---- Fades and tint ----

CCFadeIn* CCFadeIn::create(float duration) {
    CCFadeIn* fade = new CCFadeIn();
    fade->initWithDuration(duration);
    return ccAutoreleased(fade);
}

CCObject* CCFadeIn::copyWithZone(CCZone* zone) {
    return ccCopyAs<CCFadeIn, CCActionInterval>(this, zone);
}

void CCFadeIn::update(float t) {
    // Opacity is 255 t, clamped: an ease giving t 1.1 holds 255 rather than wrapping.
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget))
        rgba->setOpacity(clampToByte(255 * t));
}

CCActionInterval* CCFadeIn::reverse() {
    return CCFadeOut::create(m_fDuration);
}

CCFadeOut* CCFadeOut::create(float duration) {
    CCFadeOut* fade = new CCFadeOut();
    fade->initWithDuration(duration);
    return ccAutoreleased(fade);
}

CCObject* CCFadeOut::copyWithZone(CCZone* zone) {
    return ccCopyAs<CCFadeOut, CCActionInterval>(this, zone);
}

void CCFadeOut::update(float t) {
    // Opacity goes from 255 to 0 as t goes from 0 to 1.
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget))
        rgba->setOpacity(clampToByte(255 * (1 - t)));
}

CCActionInterval* CCFadeOut::reverse() {
    return CCFadeIn::create(m_fDuration);
}

CCFadeTo::CCFadeTo() : m_toOpacity(0), m_fromOpacity(0) {}

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity) {
    CCFadeTo* fade = new CCFadeTo();
    fade->initWithDuration(duration, opacity);
    return ccAutoreleased(fade);
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity) {
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

CCObject* CCFadeTo::copyWithZone(CCZone* zone) {
    CCFadeTo* copy = ccCopyAs<CCFadeTo, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy;
}

void CCFadeTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Only RGBA targets give a start opacity; for other targets update does nothing, since rgbaOf
    // is null there too.
    if (CCRGBAProtocol* rgba = rgbaOf(target))
        m_fromOpacity = rgba->getOpacity();
}

void CCFadeTo::update(float t) {
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget))
        rgba->setOpacity(interpolateByte(m_fromOpacity, m_toOpacity, t));
}

// White until a start reads the node's own colour.
CCTintTo::CCTintTo() : m_to(ccWHITE), m_from(ccWHITE) {}

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    CCTintTo* tint = new CCTintTo();
    tint->initWithDuration(duration, red, green, blue);
    return ccAutoreleased(tint);
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    CCActionInterval::initWithDuration(duration);
    m_to = ccc3(red, green, blue);
    return true;
}

CCObject* CCTintTo::copyWithZone(CCZone* zone) {
    CCTintTo* copy = ccCopyAs<CCTintTo, CCActionInterval>(this, zone);
    copy->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
    return copy;
}

void CCTintTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // The start colour is read here; each channel then moves on its own from it to m_to.
    if (CCRGBAProtocol* rgba = rgbaOf(target))
        m_from = rgba->getColor();
}

void CCTintTo::update(float t) {
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget)) {
        // Red from 0 to 255 at t 0.5 gives 127.5, truncated to 127.
        rgba->setColor(ccc3(interpolateByte(m_from.r, m_to.r, t), interpolateByte(m_from.g, m_to.g, t),
                            interpolateByte(m_from.b, m_to.b, t)));
    }
}

// ---- CCAnimate ----

CCAnimate::CCAnimate() : m_nNextFrame(0), m_uExecutedLoops(0) {}

CCAnimate::~CCAnimate() {}

CCAnimate* CCAnimate::create(CCAnimation* animation) {
    CCAnimate* animate = new CCAnimate();
    if (!animate->initWithAnimation(animation)) {
        animate->release();
        return NULL;
    }
    return ccAutoreleased(animate);
}

bool CCAnimate::initWithAnimation(CCAnimation* animation) {
    if (!animation)
        return false;
    const float singleDuration = animation->getDuration();
    // The duration covers all loops: a 2-second animation with 3 loops lasts 6.
    CCActionInterval::initWithDuration(singleDuration * static_cast<float>(animation->getLoops()));
    m_nNextFrame = 0;
    setAnimation(animation);
    m_pOrigFrame = nullptr;
    m_uExecutedLoops = 0;

    m_splitTimes.clear();
    CCArray* frames = animation->getFrames();
    const unsigned int count = frames ? frames->count() : 0;
    m_splitTimes.reserve(count);
    // Delay units become time, then a fraction of one loop: delays 1, 2, 1 over 2 seconds give a
    // unit of 0.5 and frame starts 0, 0.25, 0.75.
    const float newUnitOfTimeValue = singleDuration / animation->getTotalDelayUnits();
    float accumUnitsOfTime = 0;
    for (unsigned int i = 0; i < count; ++i) {
        CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(i));
        // A null frame ends the table; frames after it get no start time and update never shows
        // them.
        if (!frame)
            break;
        m_splitTimes.push_back((accumUnitsOfTime * newUnitOfTimeValue) / singleDuration);
        accumUnitsOfTime += frame->getDelayUnits();
    }
    return true;
}

CCAnimation* CCAnimate::getAnimation() {
    return m_pAnimation.get();
}

void CCAnimate::setAnimation(CCAnimation* animation) {
    // Setting the animation it already holds changes nothing.
    if (animation != m_pAnimation.get())
        m_pAnimation.reset(animation);
}

CCObject* CCAnimate::copyWithZone(CCZone* zone) {
    CCAnimate* copy = ccCopyAs<CCAnimate, CCActionInterval>(this, zone);
    // The copy gets its own copy of the animation and rebuilds the frame times from it.
    copy->initWithAnimation(ccAutoreleasedCopy(m_pAnimation.get()));
    return copy;
}

void CCAnimate::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pOrigFrame = nullptr;
    // The target is taken to be a sprite; its current frame is kept so that stop can put it back.
    if (m_pAnimation->getRestoreOriginalFrame())
        m_pOrigFrame.reset(static_cast<CCSprite*>(target)->displayFrame());
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimate::stop() {
    // Puts back the frame saved at start, only when the animation asks for it.
    if (m_pAnimation->getRestoreOriginalFrame() && m_pTarget)
        static_cast<CCSprite*>(m_pTarget)->setDisplayFrame(m_pOrigFrame.get());
    CCActionInterval::stop();
}

void CCAnimate::update(float t) {
    // Below 1, t is scaled by the loop count and its whole part picks the loop: with 3 loops, t
    // 0.5 gives 1.5, which is loop 1, 0.5 into it. At 1, t stays 1 and every frame left is shown.
    if (t < 1.0f) {
        t *= m_pAnimation->getLoops();
        // A new loop starts from the first frame again. Times below 0 (from an
        // overshooting ease) are in no loop yet.
        const unsigned int loopNumber = t > 0 ? static_cast<unsigned int>(t) : 0;
        if (loopNumber > m_uExecutedLoops) {
            m_nNextFrame = 0;
            ++m_uExecutedLoops;
        }
        t = fmodf(t, 1.0f);
    }

    CCArray* frames = m_pAnimation->getFrames();
    const unsigned int count = frames ? frames->count() : 0;
    // Frames from m_nNextFrame whose start is at or before t are set in order, and the last one
    // set stays shown. m_nNextFrame moves past them, so a frame is not set again until a new loop
    // resets it. With starts 0, 0.25, 0.75, t 0.5 sets frames 0 and 1.
    for (unsigned int i = m_nNextFrame; i < count && i < m_splitTimes.size(); ++i) {
        if (m_splitTimes[i] > t)
            break;
        CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(i));
        static_cast<CCSprite*>(m_pTarget)->setDisplayFrame(frame->getSpriteFrame());
        m_nNextFrame = static_cast<int>(i) + 1;
    }
}

CCActionInterval* CCAnimate::reverse() {
    CCArray* frames = m_pAnimation->getFrames();
    CCArray* reversed = CCArray::createWithCapacity(frames ? frames->count() : 0);
    // Frames are copied back to front; a null frame ends the list there.
    for (unsigned int i = frames ? frames->count() : 0; i > 0; --i) {
        CCObject* frame = frames->objectAtIndex(i - 1);
        if (!frame)
            break;
        reversed->addObject(ccAutoreleasedCopy(frame));
    }
    // Same delay per unit, loop count and restore flag as this animation.
    CCAnimation* animation =
        CCAnimation::create(reversed, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    animation->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return create(animation);
}

// ---- CCDelayTime ----

CCDelayTime* CCDelayTime::create(float d) {
    CCDelayTime* delay = new CCDelayTime();
    delay->initWithDuration(d);
    return ccAutoreleased(delay);
}

CCObject* CCDelayTime::copyWithZone(CCZone* zone) {
    return ccCopyAs<CCDelayTime, CCActionInterval>(this, zone);
}

// Does nothing: a delay only lets its duration pass, e.g. between the halves of a sequence.
void CCDelayTime::update(float t) {
    (void)t;
}

CCActionInterval* CCDelayTime::reverse() {
    // Waiting backwards is the same wait.
    return CCDelayTime::create(m_fDuration);
}

// ---- ExtraAction ----

ExtraAction* ExtraAction::create() {
    // An action that does nothing; CCSequence pairs it with a lone action.
    return ccAutoreleased(new ExtraAction());
}

CCObject* ExtraAction::copyWithZone(CCZone* zone) {
    (void)zone;
    // The copy is a new ExtraAction, and the zone is not used.
    return new ExtraAction();
}

void ExtraAction::update(float t) {
    (void)t;
}

// step is overridden as well, so not even the interval clock runs.
void ExtraAction::step(float dt) {
    (void)dt;
}

ExtraAction* ExtraAction::reverse() {
    return create();
}

} // namespace cc
