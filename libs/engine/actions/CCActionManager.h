#pragma once

#include "cocoa/CCObject.h"

namespace cc {

class CCAction;
class CCNode;

// Keeps the running actions of every node and steps them once per frame. Actions may
// add or remove actions (of any node) while they are stepped. Targets and actions are
// retained while they are in the manager.
class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    // Appends and starts the action. paused only counts for a target without actions.
    void addAction(CCAction* action, CCNode* target, bool paused);
    // Removing never calls stop(): only actions that finish are stopped.
    void removeAllActionsFromTarget(CCObject* target);
    // Looked up under the action's original target.
    void removeAction(CCAction* action);
    // Only the first action with the tag (and this original target) goes.
    void removeActionByTag(unsigned int tag, CCObject* target);
    CCAction* getActionByTag(unsigned int tag, CCObject* target);

    // A target without actions is ignored.
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

    void update(float dt) override;

private:
    struct HashElement;

    // The entry of the target, or null when it has no actions.
    HashElement* find(const CCObject* target) const;
    void removeActionAtIndex(unsigned int index, HashElement* element);
    void deleteHashElement(HashElement* element);
    void salvageCurrentAction(HashElement* element);
    void dropEmptyElement(HashElement* element);

    HashElement* m_pTargets;
    HashElement* m_pCurrentTarget;
    bool m_bCurrentTargetSalvaged;
};

} // namespace cc
