/*
 * Keeps the running actions of each target in a hash table keyed by the target's pointer,
 * retaining the target and every listed action. update() steps the actions of each unpaused target
 * in list order, then stops and removes those that report done. Since removal can happen from
 * inside a step, the action being stepped gets one extra retain (it is salvaged) and the entry
 * being stepped is only flagged; update() releases or deletes them once that step or that target's
 * loop ends.
 */
#include "actions/CCActionManager.h"

#include <algorithm>
#include <vector>
#include <uthash.h>

#include "actions/CCAction.h"
#include "base_nodes/CCNode.h"

namespace cc {

// The running actions of one target. Exists while the target has actions, and for the
// target being stepped until its step loop ends.
struct CCActionManager::HashElement {
    // Each entry holds one reference, taken in addAction and given back when it is removed.
    std::vector<CCAction*> actions;
    // Retained by the manager; the hash key is this pointer's value.
    CCObject* target;
    unsigned int actionIndex;
    // Non-null only while update() is stepping this action.
    CCAction* currentAction;
    // True once the current action was removed during its step and holds the extra retain from
    // salvageCurrentAction.
    bool currentActionSalvaged;
    bool paused;
    UT_hash_handle hh;
};

CCActionManager::CCActionManager()
    : m_pTargets(NULL), m_pCurrentTarget(NULL), m_bCurrentTargetSalvaged(false) {}

// m_pCurrentTarget is null outside update(), so each entry is deleted at once; the next link is
// read first because the removal frees the entry.
CCActionManager::~CCActionManager() {
    for (HashElement* element = m_pTargets; element != NULL;) {
        HashElement* next = static_cast<HashElement*>(element->hh.next);
        removeAllActionsFromTarget(element->target);
        element = next;
    }
}

CCActionManager::HashElement* CCActionManager::find(const CCObject* target) const {
    HashElement* element = NULL;
    // The key is the bytes of the pointer itself, matching HASH_ADD on the target field.
    HASH_FIND(hh, m_pTargets, &target, sizeof(target), element);
    return element;
}

void CCActionManager::deleteHashElement(HashElement* element) {
    while (!element->actions.empty()) {
        CCAction* action = element->actions.back();
        element->actions.pop_back();
        action->release();
    }
    HASH_DEL(m_pTargets, element);
    CCObject* target = element->target;
    delete element;
    // Last, since the target's destructor may call back into the manager.
    target->release();
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
    CCObject* object = target;
    HashElement* element = find(object);
    if (!element) {
        element = new HashElement();
        element->target = object;
        element->actionIndex = 0;
        element->currentAction = NULL;
        element->currentActionSalvaged = false;
        // A later add to an existing entry leaves its paused state as it is and ignores the
        // argument.
        element->paused = paused;
        object->retain();
        HASH_ADD(hh, m_pTargets, target, sizeof(element->target), element);
    }
    // Capacity grows 4, 8, 16 and so on, doubling whenever the list is full.
    if (element->actions.capacity() == 0) {
        element->actions.reserve(4);
    } else if (element->actions.size() == element->actions.capacity()) {
        element->actions.reserve(element->actions.capacity() * 2);
    }
    action->retain();
    element->actions.push_back(action);
    // Started only after it is retained and listed.
    action->startWithTarget(target);
}

void CCActionManager::removeActionAtIndex(unsigned int index, HashElement* element) {
    CCAction* action = element->actions[index];
    if (action == element->currentAction) {
        salvageCurrentAction(element);
    }
    element->actions.erase(element->actions.begin() + index);
    action->release();

    // Keeps the step loop on the action that moved into the freed place (0 wraps and
    // the loop's increment brings it back).
    if (element->actionIndex >= index) {
        // For example, while index 2 is being stepped, removing index 0 moves the stepped action
        // to 1; the decrement gives 1 and the loop's increment goes to 2, the action that followed
        // it.
        element->actionIndex--;
    }

    if (element->actions.empty()) {
        dropEmptyElement(element);
    }
}

void CCActionManager::salvageCurrentAction(HashElement* element) {
    // An action removed during its own step lives until the step returns.
    if (!element->currentActionSalvaged) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
}

void CCActionManager::dropEmptyElement(HashElement* element) {
    // The element being stepped is deleted when its step ends.
    if (m_pCurrentTarget == element) {
        m_bCurrentTargetSalvaged = true;
    } else {
        deleteHashElement(element);
    }
}

void CCActionManager::removeAllActionsFromTarget(CCObject* target) {
    if (!target) {
        return;
    }
    HashElement* element = find(target);
    if (!element) {
        return;
    }
    // Salvages only when an action of this entry is being stepped right now.
    if (std::find(element->actions.begin(), element->actions.end(), element->currentAction) !=
        element->actions.end()) {
        salvageCurrentAction(element);
    }
    while (!element->actions.empty()) {
        CCAction* action = element->actions.back();
        element->actions.pop_back();
        action->release();
    }
    dropEmptyElement(element);
}

void CCActionManager::removeAction(CCAction* action) {
    if (!action) {
        return;
    }
    // Entries are keyed by the original target, so the action is looked up there; only its first
    // occurrence is removed.
    CCObject* target = action->getOriginalTarget();
    if (!target) {
        return;
    }
    HashElement* element = find(target);
    if (!element) {
        return;
    }
    for (unsigned int i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] == action) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* target) {
    HashElement* element = find(target);
    if (!element) {
        return;
    }
    for (unsigned int i = 0; i < element->actions.size(); ++i) {
        CCAction* action = element->actions[i];
        CCObject* original = action->getOriginalTarget();
        // The tag is compared as unsigned, so a negative tag matches its wrapped value; only the
        // first match whose original target is this target is removed.
        if (static_cast<unsigned int>(action->getTag()) == tag && original == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* target) {
    HashElement* element = find(target);
    if (!element) {
        return NULL;
    }
    // Unlike removeActionByTag, the original target is not checked; the first action with the tag
    // is returned.
    for (CCAction* action : element->actions) {
        if (static_cast<unsigned int>(action->getTag()) == tag) {
            return action;
        }
    }
    return NULL;
}

void CCActionManager::pauseTarget(CCObject* target) {
    HashElement* element = find(target);
    // A target with no actions has no entry, so pausing or resuming it does nothing.
    if (element) {
        element->paused = true;
    }
}

void CCActionManager::resumeTarget(CCObject* target) {
    HashElement* element = find(target);
    if (element) {
        element->paused = false;
    }
}

void CCActionManager::update(float dt) {
    for (HashElement* element = m_pTargets; element != NULL;) {
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;

        if (!element->paused) {
            // The count is read again on every pass: steps may add or remove actions.
            for (element->actionIndex = 0; element->actionIndex < element->actions.size();
                 element->actionIndex++) {
                element->currentAction = element->actions[element->actionIndex];
                if (!element->currentAction) {
                    continue;
                }
                element->currentActionSalvaged = false;
                element->currentAction->step(dt);

                // The action left the list during its step; this drops the retain that kept it
                // alive through step().
                if (element->currentActionSalvaged) {
                    element->currentAction->release();
                } else if (element->currentAction->isDone()) {
                    // A finished action is stopped, then removed and released.
                    element->currentAction->stop();
                    CCAction* finished = element->currentAction;
                    // Cleared first, so that the removal does not salvage it.
                    element->currentAction = NULL;
                    removeAction(finished);
                }
                element->currentAction = NULL;
            }
        }

        // The next link is read before the current entry may be deleted below.
        element = static_cast<HashElement*>(element->hh.next);

        // An entry that received new actions during its own step survives.
        if (m_bCurrentTargetSalvaged && m_pCurrentTarget->actions.empty()) {
            deleteHashElement(m_pCurrentTarget);
        }
    }
    m_pCurrentTarget = NULL;
}

} // namespace cc
