/*
 * Animates a ring of circles built by a layout file. When the layout is loaded, the places of the
 * container's children tagged 0 to n-1 are recorded. Each time the node enters the stage, every
 * circle runs a sequence that repeats forever and steps it through those places. Places exist only
 * if the container was bound in onAssignCCBMemberVariable before onNodeLoaded runs. Each restart
 * and the destructor stop the circles' actions first, so a circle never runs two turns at once.
 */
#include "UI/LoadingEffectControl.h"

#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "UI/CreateNode.h"

using namespace cc;

namespace {
const int kTurnActionTag = 1;
const float kStepTime = 0.1f;
}

LoadingEffectControl* LoadingEffectControl::create() { return createNode<LoadingEffectControl>(); }

LoadingEffectControl::~LoadingEffectControl()
{
    if (m_CirclesContainer)
        m_CirclesContainer->stopAllActions();
    stopCircles();
}

void LoadingEffectControl::stopCircles()
{
    // Only tags below the child count are visited, so a circle tagged outside 0 to n-1 is never
    // stopped.
    const int n = m_CirclesContainer ? int(m_CirclesContainer->getChildrenCount()) : 0;
    for (int i = 0; i < n; ++i) {
        if (CCNode* circle = m_CirclesContainer->getChildByTag(i))
            circle->stopAllActions();
    }
}

void LoadingEffectControl::onEnter()
{
    CCNode::onEnter();
    starLoadingAnimation();
}

void LoadingEffectControl::starLoadingAnimation()
{
    const int n = m_CirclesContainer ? int(m_CirclesContainer->getChildrenCount()) : 0;
    if (n < 1)
        return;
    stopCircles();
    for (int i = 0; i < n; ++i) {
        CCNode* circle = m_CirclesContainer->getChildByTag(i);
        if (!circle)
            continue;
        // The capacity is 2n because each of the n steps is a delay plus at most one move.
        CCArray* steps = CCArray::createWithCapacity(2 * n);
        for (int k = 0; k < n; ++k) {
            steps->addObject(CCDelayTime::create(kStepTime));
            // Circle i's k-th jump goes to the place of tag i-1-k, wrapped into 0 to n-1; the
            // double modulo keeps negative values in range. With n = 4 and i = 0 the places are 3,
            // 2, 1, 0, so after n steps the circle is back on its own place and the repeat joins
            // up.
            const auto place = m_CirclePositions.find(((i - 1 - k) % n + n) % n);
            if (place != m_CirclePositions.end())
                steps->addObject(CCMoveTo::create(0, place->second));
        }
        CCAction* turn = CCRepeatForever::create(CCSequence::create(steps));
        turn->setTag(kTurnActionTag);
        circle->runAction(turn);
    }
}

SEL_MenuHandler LoadingEffectControl::onResolveCCBCCMenuItemSelector(CCObject*, const char*) { return nullptr; }

SEL_CCControlHandler LoadingEffectControl::onResolveCCBCCControlSelector(CCObject*, const char*) { return nullptr; }

bool LoadingEffectControl::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node)
{
    // The container is taken as whatever node the layout names.
    if (target == this && std::strcmp(name, "m_CirclesContainer") == 0)
        m_CirclesContainer = node;
    return true;
}

void LoadingEffectControl::onNodeLoaded(CCNode*, extension::CCNodeLoader*)
{
    const int n = m_CirclesContainer ? int(m_CirclesContainer->getChildrenCount()) : 0;
    for (int i = 0; i < n; ++i) {
        // Places are taken once, at load, so moving a circle later does not change where the
        // circles jump.
        if (CCNode* circle = m_CirclesContainer->getChildByTag(i))
            m_CirclePositions[i] = circle->getPosition();
    }
}
