/*
 * Plays the timelines of a loaded layout. Each node has a record with its animated properties per
 * sequence and its base values. Running a sequence stops the nodes' actions and sets each animated
 * property to its first keyframe. It then runs the keyframe-to-keyframe actions and puts every
 * other stored property back to its base value. getAction turns keyframe pairs into actions,
 * getEaseAction eases them, and the balanced sequenceOf joins them. The root also runs a delayed
 * completion call and actions built from the callback and sound channels. sequenceCompleted then
 * tells the delegate and starts any chained sequence.
 */
#include "CCBReader/CCBAnimationManager.h"

#include <cstring>
#include <map>
#include <set>

#include "CCBReader/CCBClassCast.h"
#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCBValue.h"
#include "CCBReader/CCNodeLoader.h"
#include "SimpleAudioEngine.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "support/ccLog.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace cc {
namespace extension {

namespace {

// Puts the object in the autorelease pool and returns it, so the create functions below give the
// caller no reference of its own to release.
template <class T>
T* autoreleased(T* object)
{
    object->autorelease();
    return object;
}

// The two floats of a point-like value (an array of CCBValue); false when the value is
// something else, which a damaged layout can make.
bool pairOf(CCObject* value, float* x, float* y)
{
    // Needs at least two entries, each a CCBValue; any entries beyond the second are ignored here.
    CCArray* array = classCast<CCArray>(value);
    if (!array || array->count() < 2)
        return false;
    CCBValue* first = classCast<CCBValue>(array->objectAtIndex(0));
    CCBValue* second = classCast<CCBValue>(array->objectAtIndex(1));
    if (!first || !second)
        return false;
    *x = first->getFloatValue();
    *y = second->getFloatValue();
    return true;
}

// The colour and opacity interface of a node: most such nodes are CCNodeRGBA, which the
// cast finds without a walk of the class tree.
CCRGBAProtocol* rgbaOf(CCNode* node)
{
    if (CCNodeRGBA* rgba = classCast<CCNodeRGBA>(node))
        return rgba;
    return dynamic_cast<CCRGBAProtocol*>(node);
}

// One action for a run of actions, as a balanced tree of pairs: a long timeline nests
// only log2(n) deep, where chaining pairs would nest n deep.
CCFiniteTimeAction* sequenceOf(const std::vector<CCFiniteTimeAction*>& actions, size_t from, size_t to)
{
    // The range [from, to) is never empty. Five actions split into [0,2) and [2,5), then [2,5)
    // splits into [2,3) and [3,5), three sequences deep.
    if (to - from == 1)
        return actions[from];
    const size_t middle = from + (to - from) / 2;
    return CCSequence::createWithTwoActions(sequenceOf(actions, from, middle), sequenceOf(actions, middle, to));
}

CCFiniteTimeAction* sequenceOf(const std::vector<CCFiniteTimeAction*>& actions)
{
    // Null for no actions, and callers then run nothing.
    if (actions.empty())
        return NULL;
    // A lone action still comes back inside a CCSequence, paired with an ExtraAction.
    if (actions.size() == 1)
        return CCSequence::createWithTwoActions(actions[0], ExtraAction::create());
    return sequenceOf(actions, 0, actions.size());
}

} // namespace

// ---- CCBAnimationManager ----

CCBAnimationManager::CCBAnimationManager()
    : m_nAutoPlaySequenceId(0), m_pDelegate(NULL), m_pRunningSequence(NULL), m_bJSControlled(false)
{
    // Fills all the containers at construction, so the add functions and the getters never meet a
    // null array or dictionary.
    init();
}

CCBAnimationManager::~CCBAnimationManager()
{
    // Goes through setDelegate, so a delegate that is a CCObject gets its release.
    setDelegate(NULL);
}

bool CCBAnimationManager::init()
{
    m_pSequences = CCRefPtr<CCArray>::adopt(new CCArray());
    m_pDocumentOutletNames = CCRefPtr<CCArray>::adopt(new CCArray());
    m_pDocumentCallbackNames = CCRefPtr<CCArray>::adopt(new CCArray());
    m_pDocumentCallbackControlEvents = CCRefPtr<CCArray>::adopt(new CCArray());
    m_pKeyframeCallbacks = CCRefPtr<CCArray>::adopt(new CCArray());
    m_pCallbackActions = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    return true;
}

CCBSequence* CCBAnimationManager::getSequence(int nSequenceId)
{
    CCObject* item = NULL;
    // A linear scan where the first sequence with the id wins; null means no sequence has that id.
    CCARRAY_FOREACH(m_pSequences.get(), item)
    {
        CCBSequence* sequence = static_cast<CCBSequence*>(item);
        if (sequence->getSequenceId() == nSequenceId)
            return sequence;
    }
    return NULL;
}

const CCSize& CCBAnimationManager::getContainerSize(CCNode* pNode)
{
    // Callers pass a node's parent, so a node without a parent is placed against the root
    // container size.
    return pNode ? pNode->getContentSize() : m_rootContainerSize;
}

void CCBAnimationManager::setDelegate(CCBAnimationManagerDelegate* pDelegate)
{
    // The new delegate is retained before the old one is released, so setting the same delegate
    // again never drops its count to zero in between. A delegate that is not a CCObject is only
    // kept by pointer.
    CCObject* newObject = dynamic_cast<CCObject*>(pDelegate);
    if (newObject)
        newObject->retain();
    if (CCObject* oldObject = dynamic_cast<CCObject*>(m_pDelegate))
        oldObject->release();
    m_pDelegate = pDelegate;
}

CCBAnimationManager::NodeRecord* CCBAnimationManager::recordOf(CCNode* node)
{
    if (!node)
        return NULL;
    // m_nodeIndex maps a node's m_uID to the position of its record in m_nodes.
    auto found = m_nodeIndex.find(node->m_uID);
    return found == m_nodeIndex.end() ? NULL : &m_nodes[found->second];
}

CCBAnimationManager::NodeRecord& CCBAnimationManager::recordFor(CCNode* node)
{
    if (NodeRecord* record = recordOf(node))
        return *record;
    // The index is stored before the push, so it equals the new record's position. A reference
    // returned here lasts only until the next record is added, since m_nodes may then reallocate.
    m_nodeIndex[node->m_uID] = m_nodes.size();
    m_nodes.push_back(NodeRecord());
    m_nodes.back().node.reset(node);
    return m_nodes.back();
}

void CCBAnimationManager::addNode(CCNode* pNode, CCDictionary* pSeq)
{
    // Replaces the node's dictionary of sequence properties, keyed by sequence id, and creates its
    // record on first use.
    if (pNode)
        recordFor(pNode).sequences.reset(pSeq);
}

void CCBAnimationManager::setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName)
{
    if (!pNode || !pPropName)
        return;
    // The record is made before the null-value check, so a node passed with a null value is still
    // tracked.
    NodeRecord& record = recordFor(pNode);
    if (!pValue)
        return;
    std::vector<BaseValue>& values = record.baseValues;
    // Names are unique in the list. With a and b stored, a new object for a leaves the order b, a.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->name != pPropName)
            continue;
        if (it->value.get() == pValue)
            return;
        // A new value for a name goes last, as it would in a dictionary.
        values.erase(it);
        break;
    }
    values.push_back(BaseValue{pPropName, CCRefPtr<CCObject>(pValue)});
}

CCObject* CCBAnimationManager::getBaseValue(CCNode* pNode, const char* pPropName)
{
    NodeRecord* record = recordOf(pNode);
    if (!record || !pPropName)
        return NULL;
    // The first match by name is returned; null when the node has no record or the name was never
    // set.
    for (const BaseValue& base : record->baseValues)
        if (base.name == pPropName)
            return base.value.get();
    return NULL;
}

void CCBAnimationManager::moveAnimationsFromNode(CCNode* fromNode, CCNode* toNode)
{
    NodeRecord* from = recordOf(fromNode);
    if (!from || !toNode || fromNode == toNode)
        return;
    // These are taken out before recordFor is called, since it may grow m_nodes and move the
    // record that from points into.
    std::vector<BaseValue> baseValues = std::move(from->baseValues);
    CCRefPtr<CCDictionary> sequences = from->sequences;
    // The placeholder's entry is emptied rather than erased, so indices stay valid.
    from->baseValues.clear();
    from->sequences = nullptr;
    from->node.reset();
    NodeRecord& to = recordFor(toNode);
    // Only non-empty parts overwrite the target, so a target keeps its own base values or
    // sequences when the placeholder had none.
    if (!baseValues.empty())
        to.baseValues = std::move(baseValues);
    if (sequences)
        to.sequences = sequences;
}

void CCBAnimationManager::addDocumentOutletName(std::string name)
{
    m_pDocumentOutletNames->addObject(CCString::create(name));
}

void CCBAnimationManager::addDocumentOutletNode(CCNode* node)
{
    // liveNodes later leaves out any entry whose get() has become null.
    if (node)
        m_documentOutletNodes.emplace_back(node);
}

void CCBAnimationManager::addDocumentCallbackName(std::string name)
{
    m_pDocumentCallbackNames->addObject(CCString::create(name));
}

void CCBAnimationManager::addDocumentCallbackNode(CCNode* node)
{
    if (node)
        m_documentCallbackNodes.emplace_back(node);
}

void CCBAnimationManager::addDocumentCallbackControlEvents(unsigned int eventType)
{
    // Control events are kept as CCInteger objects in the order they are added.
    m_pDocumentCallbackControlEvents->addObject(CCInteger::create(int(eventType)));
}

CCArray* CCBAnimationManager::liveNodes(const std::vector<CCWeakRef<CCNode>>& nodes)
{
    // Entries whose get() is null are left out, so the array can be shorter than the list.
    CCArray* array = CCArray::createWithCapacity(unsigned(nodes.size()));
    for (const CCWeakRef<CCNode>& node : nodes) {
        if (node.get())
            array->addObject(node.get());
    }
    return array;
}

// ---- playback ----

void CCBAnimationManager::runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration)
{
    // An unknown id does nothing, and any running sequence goes on.
    CCBSequence* seq = getSequence(nSeqId);
    if (!seq)
        return;
    CCNode* root = m_pRootNode.get();
    // Stops the completion call and the channel actions of any sequence already running on the
    // root.
    if (root)
        root->stopAllActions();

    // Records added while playing (none are) would not move the ones walked here.
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        CCNode* node = m_nodes[i].node.get();
        // Skips records emptied by moveAnimationsFromNode and nodes with no timelines.
        if (!node || !m_nodes[i].sequences)
            continue;
        // Kept by reference so the dictionary stays alive while properties are set. It is null
        // when the node has nothing in this sequence, and then only the node's base values are
        // reapplied.
        CCRefPtr<CCDictionary> seqProps(classCast<CCDictionary>(m_nodes[i].sequences->objectForKey(nSeqId)));
        // Runs even when the node has no properties in this sequence, so actions left from the
        // previous sequence stop.
        node->stopAllActions();

        CCDictElement* element = NULL;
        CCDICT_FOREACH(seqProps.get(), element)
        {
            CCBSequenceProperty* prop = classCast<CCBSequenceProperty>(element->getObject());
            if (!prop)
                continue;
            // The first keyframe is applied before the keyframe actions start, tweened to over
            // fTweenDuration when that is positive.
            setFirstFrame(node, prop, fTweenDuration);
            runAction(node, prop, fTweenDuration);
        }

        // By index, each taken whole first: setting a property may add records.
        for (size_t k = 0; k < m_nodes[i].baseValues.size(); ++k) {
            const BaseValue base = m_nodes[i].baseValues[k];
            CCObject* animated = seqProps ? seqProps->objectForKey(base.name) : NULL;
            // Puts back every base value this sequence does not animate, so a property moved by
            // the previous sequence does not stay at its last keyframe.
            if (!classCast<CCBSequenceProperty>(animated) && base.value)
                setAnimatedProperty(base.name.c_str(), node, base.value.get(), fTweenDuration);
        }
    }

    if (root) {
        // The completion call waits for the sequence length plus the tween, so a 2-second sequence
        // with a 0.5 tween calls sequenceCompleted after 2.5 seconds.
        root->runAction(CCSequence::createWithTwoActions(
            CCDelayTime::create(seq->getDuration() + fTweenDuration),
            CCCallFunc::create(this, callfunc_selector(CCBAnimationManager::sequenceCompleted))));
        // Channel actions run on the root alongside the completion call; a channel with no call or
        // sound that can be used gives null, and nothing runs for it.
        if (seq->getCallbackChannel()) {
            if (CCAction* action = static_cast<CCAction*>(actionForCallbackChannel(seq->getCallbackChannel())))
                root->runAction(action);
        }
        if (seq->getSoundChannel()) {
            if (CCAction* action = static_cast<CCAction*>(actionForSoundChannel(seq->getSoundChannel())))
                root->runAction(action);
        }
    }
    // sequenceCompleted reads this and clears it.
    m_pRunningSequence = seq;
}

void CCBAnimationManager::sequenceCompleted()
{
    if (!m_pRunningSequence)
        return;
    // The delegate may start or free things: keep what is needed first.
    CCRefPtr<CCBAnimationManager> self(this);
    const std::string name = m_pRunningSequence->getName();
    const int nextSeqId = m_pRunningSequence->getChainedSequenceId();
    // Cleared before the delegate call, so a sequence the delegate starts is not cleared here
    // afterwards.
    m_pRunningSequence = NULL;

    if (m_pDelegate)
        m_pDelegate->onSequenceCompleted(name.c_str());
    // -1 means no chained sequence; a chained sequence starts with no tween.
    if (nextSeqId != -1)
        runAnimationsForSequenceIdTweenDuration(nextSeqId, 0);
}

void CCBAnimationManager::setFirstFrame(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration)
{
    CCArray* keyframes = pSeqProp->getKeyframes();
    // With no keyframes the base value is used, and with any, the first keyframe's value whatever
    // its time.
    if (keyframes->count() == 0) {
        if (CCObject* baseValue = getBaseValue(pNode, pSeqProp->getName()))
            setAnimatedProperty(pSeqProp->getName(), pNode, baseValue, fTweenDuration);
    } else {
        CCBKeyframe* keyframe = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(0));
        setAnimatedProperty(pSeqProp->getName(), pNode, keyframe->getValue(), fTweenDuration);
    }
}

void CCBAnimationManager::runAction(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration)
{
    CCArray* keyframes = pSeqProp->getKeyframes();
    const unsigned int count = keyframes->count();
    // Fewer than two keyframes give no segment to animate; setFirstFrame has already set the
    // single value.
    if (count < 2)
        return;

    std::vector<CCFiniteTimeAction*> actions;
    actions.reserve(count);
    // The tween pushes every segment later. Keyframes at 0.5, 1.0 and 2.0 with a 0.25 tween give a
    // 0.75 delay, then segments of 0.5 and 1.0.
    const float timeFirst = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(0))->getTime() + fTweenDuration;
    if (timeFirst > 0)
        actions.push_back(CCDelayTime::create(timeFirst));
    for (unsigned int i = 1; i < count; ++i) {
        CCBKeyframe* from = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(i - 1));
        CCBKeyframe* to = static_cast<CCBKeyframe*>(keyframes->objectAtIndex(i));
        // Each segment is eased with the easing of its starting keyframe; a segment that getAction
        // cannot build is left out.
        if (CCActionInterval* action = getAction(from, to, pSeqProp->getName(), pNode))
            actions.push_back(getEaseAction(action, from->getEasingType(), from->getEasingOpt()));
    }
    if (CCFiniteTimeAction* sequence = sequenceOf(actions))
        pNode->runAction(sequence);
}

int CCBAnimationManager::storedType(CCNode* pNode, const char* pPropName)
{
    CCArray* baseValue = classCast<CCArray>(getBaseValue(pNode, pPropName));
    // The stored type is the third entry of the node's base value array; the result is 0 when that
    // entry is absent or is not a CCBValue.
    if (!baseValue || baseValue->count() < 3)
        return 0;
    CCBValue* type = classCast<CCBValue>(baseValue->objectAtIndex(2));
    return type ? type->getIntValue() : 0;
}

CCActionInterval* CCBAnimationManager::getAction(CCBKeyframe* pKeyframe0, CCBKeyframe* pKeyframe1,
                                                 const char* pPropName, CCNode* pNode)
{
    // With no start keyframe, the end keyframe's time is the whole duration. setAnimatedProperty
    // uses this to make a tween as long as fTweenDuration.
    const float duration = pKeyframe1->getTime() - (pKeyframe0 ? pKeyframe0->getTime() : 0);
    const char* name = pPropName;
    CCObject* value = pKeyframe1->getValue();
    CCBValue* number = classCast<CCBValue>(value);
    float x = 0, y = 0;

    // Numeric properties need a CCBValue, and a value of another type falls through to the refusal
    // at the end.
    if (number && std::strcmp(name, "rotation") == 0)
        return CCBRotateTo::create(duration, number->getFloatValue());
    if (number && std::strcmp(name, "rotationX") == 0)
        return CCBRotateXTo::create(duration, number->getFloatValue());
    if (number && std::strcmp(name, "rotationY") == 0)
        return CCBRotateYTo::create(duration, number->getFloatValue());
    if (number && std::strcmp(name, "opacity") == 0)
        return CCFadeTo::create(duration, number->getByteValue());
    if (std::strcmp(name, "color") == 0) {
        if (ccColor3BWapper* color = classCast<ccColor3BWapper>(value))
            return CCTintTo::create(duration, color->getColor().r, color->getColor().g, color->getColor().b);
    } else if (number && std::strcmp(name, "visible") == 0) {
        // Visibility does not interpolate: the action waits the whole segment, then shows or hides
        // the node.
        CCFiniteTimeAction* change = number->getBoolValue() ? static_cast<CCFiniteTimeAction*>(CCShow::create())
                                                            : static_cast<CCFiniteTimeAction*>(CCHide::create());
        return CCSequence::createWithTwoActions(CCDelayTime::create(duration), change);
    } else if (std::strcmp(name, "displayFrame") == 0) {
        // The frame switches at the end of the segment. A value that is not a sprite frame gives a
        // null frame, which CCBSetSpriteFrame ignores in update.
        return CCSequence::createWithTwoActions(CCDelayTime::create(duration),
                                                CCBSetSpriteFrame::create(classCast<CCSpriteFrame>(value)));
    } else if (std::strcmp(name, "position") == 0 && pairOf(value, &x, &y)) {
        // getAbsolutePosition converts the stored point using the stored type and the parent's
        // size, or the root container's size when there is no parent.
        const CCSize& container = getContainerSize(pNode->getParent());
        return CCMoveTo::create(duration, getAbsolutePosition(CCPoint(x, y), storedType(pNode, pPropName), container,
                                                              pPropName));
    } else if (std::strcmp(name, "scale") == 0 && pairOf(value, &x, &y)) {
        // Only this stored type scales by resolution: a 0.5 scale with a resolution scale of 2
        // targets 1.0.
        if (storedType(pNode, pPropName) == kCCBScaleTypeMultiplyResolution) {
            x *= CCBReader::getResolutionScale();
            y *= CCBReader::getResolutionScale();
        }
        return CCScaleTo::create(duration, x, y);
    } else if (std::strcmp(name, "skew") == 0 && pairOf(value, &x, &y)) {
        return CCSkewTo::create(duration, x, y);
    }
    CCLogRefusal("layout timeline", "CCBReader: Failed to create animation for property: %s", pPropName);
    return NULL;
}

CCActionInterval* CCBAnimationManager::getEaseAction(CCActionInterval* pAction, int nEasingType, float fEasingOpt)
{
    // Only visibility and frame segments are sequences, and they pass through unchanged, so their
    // delay is never eased.
    if (classCast<CCSequence>(pAction))
        return pAction;
    switch (nEasingType) {
    case kCCBKeyframeEasingInstant:
        // Sends the segment straight to its end value as the segment starts.
        return CCBEaseInstant::create(pAction);
    case kCCBKeyframeEasingLinear:
        return pAction;
    case kCCBKeyframeEasingCubicIn:
        return CCEaseIn::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingCubicOut:
        return CCEaseOut::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingCubicInOut:
        return CCEaseInOut::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingElasticIn:
        return CCEaseElasticIn::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingElasticOut:
        return CCEaseElasticOut::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingElasticInOut:
        return CCEaseElasticInOut::create(pAction, fEasingOpt);
    case kCCBKeyframeEasingBounceIn:
        return CCEaseBounceIn::create(pAction);
    case kCCBKeyframeEasingBounceOut:
        return CCEaseBounceOut::create(pAction);
    case kCCBKeyframeEasingBounceInOut:
        return CCEaseBounceInOut::create(pAction);
    case kCCBKeyframeEasingBackIn:
        return CCEaseBackIn::create(pAction);
    case kCCBKeyframeEasingBackOut:
        return CCEaseBackOut::create(pAction);
    case kCCBKeyframeEasingBackInOut:
        return CCEaseBackInOut::create(pAction);
    default:
        // An unknown type plays linearly, with one log line.
        CCLog("CCBReader: Unkown easing type %d", nEasingType);
        return pAction;
    }
}

void CCBAnimationManager::setAnimatedProperty(const char* pPropName, CCNode* pNode, CCObject* pValue,
                                              float fTweenDuration)
{
    // A positive tween turns the set into a one-segment action from the node's current value to
    // pValue, lasting fTweenDuration.
    if (fTweenDuration > 0) {
        CCRefPtr<CCBKeyframe> keyframe = CCRefPtr<CCBKeyframe>::adopt(new CCBKeyframe());
        keyframe->setValue(pValue);
        keyframe->setTime(fTweenDuration);
        keyframe->setEasingType(kCCBKeyframeEasingLinear);
        if (CCActionInterval* tween = getAction(NULL, keyframe.get(), pPropName, pNode))
            pNode->runAction(tween);
        return;
    }

    const char* name = pPropName;
    // Each name needs its own value type here. A wrong type, or a node without the needed
    // interface, changes nothing and logs nothing.
    CCBValue* number = classCast<CCBValue>(pValue);
    float x = 0, y = 0;
    if (std::strcmp(name, "position") == 0) {
        if (pairOf(pValue, &x, &y)) {
            const CCSize& container = getContainerSize(pNode->getParent());
            pNode->setPosition(getAbsolutePosition(CCPoint(x, y), storedType(pNode, pPropName), container, pPropName));
        }
    } else if (std::strcmp(name, "scale") == 0) {
        if (pairOf(pValue, &x, &y))
            setRelativeScale(pNode, x, y, storedType(pNode, pPropName), pPropName);
    } else if (std::strcmp(name, "skew") == 0) {
        if (pairOf(pValue, &x, &y)) {
            pNode->setSkewX(x);
            pNode->setSkewY(y);
        }
    } else if (std::strcmp(name, "rotation") == 0) {
        if (number)
            pNode->setRotation(number->getFloatValue());
    } else if (std::strcmp(name, "rotationX") == 0) {
        if (number)
            pNode->setRotationX(number->getFloatValue());
    } else if (std::strcmp(name, "rotationY") == 0) {
        if (number)
            pNode->setRotationY(number->getFloatValue());
    } else if (std::strcmp(name, "opacity") == 0) {
        CCRGBAProtocol* rgba = rgbaOf(pNode);
        if (number && rgba)
            rgba->setOpacity(number->getByteValue());
    } else if (std::strcmp(name, "color") == 0) {
        CCRGBAProtocol* rgba = rgbaOf(pNode);
        ccColor3BWapper* color = classCast<ccColor3BWapper>(pValue);
        if (color && rgba)
            rgba->setColor(color->getColor());
    } else if (std::strcmp(name, "displayFrame") == 0) {
        CCSprite* sprite = classCast<CCSprite>(pNode);
        CCSpriteFrame* frame = classCast<CCSpriteFrame>(pValue);
        if (sprite && frame)
            sprite->setDisplayFrame(frame);
    } else if (std::strcmp(name, "visible") == 0) {
        if (number)
            pNode->setVisible(number->getBoolValue());
    } else {
        // Only names outside this list log; a known name with a bad value stays silent.
        CCLogRefusal("layout timeline", "unsupported property name is %s", pPropName);
    }
}

CCObject* CCBAnimationManager::actionForCallbackChannel(CCBSequenceProperty* channel)
{
    std::vector<CCFiniteTimeAction*> actions;
    float lastKeyframeTime = 0;
    bool called = false;
    CCObject* item = NULL;
    CCARRAY_FOREACH(channel->getKeyframes(), item)
    {
        CCBKeyframe* keyframe = static_cast<CCBKeyframe*>(item);
        // Gaps are measured from the previous keyframe, starting at 0, so keyframes at 1.0 and 1.5
        // give delays of 1.0 and 0.5, and equal times add none. The delay is added before the
        // value check, so a skipped keyframe still keeps later calls on time.
        const float gap = keyframe->getTime() - lastKeyframeTime;
        lastKeyframeTime = keyframe->getTime();
        if (gap > 0)
            actions.push_back(CCDelayTime::create(gap));

        // The value holds the callback name and the target type, both as strings.
        CCArray* value = dynamic_cast<CCArray*>(keyframe->getValue());
        CCString* name = value && value->count() >= 2 ? dynamic_cast<CCString*>(value->objectAtIndex(0)) : NULL;
        CCString* type = value && value->count() >= 2 ? dynamic_cast<CCString*>(value->objectAtIndex(1)) : NULL;
        if (!name || !type)
            continue;
        const int targetType = type->intValue();

        if (m_bJSControlled) {
            // A script-controlled layout looks up a prepared call under the target type, a colon
            // and the name, so type 1 with name foo gives the key 1:foo.
            const std::string key = std::to_string(targetType) + ":" + name->getCString();
            if (CCCallFunc* prepared = dynamic_cast<CCCallFunc*>(m_pCallbackActions->objectForKey(key))) {
                // A copy runs, so each run of the channel gets its own action and the stored one
                // is never started.
                actions.push_back(ccAutoreleasedCopy(prepared));
                called = true;
            }
            continue;
        }
        // Any target type other than document root or owner gets no target, and its keyframe is
        // skipped.
        CCObject* target = targetType == kCCBTargetTypeDocumentRoot ? static_cast<CCObject*>(m_pRootNode.get())
                           : targetType == kCCBTargetTypeOwner      ? m_pOwner.get()
                                                                    : NULL;
        CCBSelectorResolver* resolver = dynamic_cast<CCBSelectorResolver*>(target);
        if (!resolver || name->length() == 0)
            continue;
        if (SEL_CallFuncN selector = resolver->onResolveCCBCCCallFuncSelector(target, name->getCString())) {
            actions.push_back(CCCallFuncN::create(target, selector));
            called = true;
        }
    }
    // Null unless at least one call was resolved, so a channel of delays alone never runs.
    return called ? sequenceOf(actions) : NULL;
}

CCObject* CCBAnimationManager::actionForSoundChannel(CCBSequenceProperty* channel)
{
    // Each sound is looked for once per run of the channel; a missing one gets one line
    // and its keyframes are left out, never tried again and again.
    CCRefusalCap refusals("layout sounds");
    std::map<std::string, bool> found;
    auto present = [&found](const std::string& file) {
        auto known = found.find(file);
        if (known == found.end()) {
            CCFileUtils* files = CCFileUtils::sharedFileUtils();
            const std::string path = files->fullPathForFilename(file);
            // A file counts as present only when it resolves to an absolute path that exists.
            const bool exists = files->isAbsolutePath(path) && files->isFileExist(path);
            if (!exists)
                CCLogRefusal(file, "not found");
            known = found.emplace(file, exists).first;
        }
        return known->second;
    };
    std::vector<CCFiniteTimeAction*> actions;
    float lastKeyframeTime = 0;
    bool played = false;
    CCObject* item = NULL;
    CCARRAY_FOREACH(channel->getKeyframes(), item)
    {
        CCBKeyframe* keyframe = static_cast<CCBKeyframe*>(item);
        const float gap = keyframe->getTime() - lastKeyframeTime;
        lastKeyframeTime = keyframe->getTime();
        if (gap > 0)
            actions.push_back(CCDelayTime::create(gap));

        CCArray* value = dynamic_cast<CCArray*>(keyframe->getValue());
        // The value holds four strings: the sound file, then pitch, pan and gain, in the order
        // actionWithSoundFile takes them.
        if (!value || value->count() < 4)
            continue;
        CCString* parts[4] = {};
        for (unsigned int i = 0; i < 4; ++i)
            parts[i] = dynamic_cast<CCString*>(value->objectAtIndex(i));
        if (!parts[0] || !parts[1] || !parts[2] || !parts[3] || !present(parts[0]->getCString()))
            continue;
        actions.push_back(CCBSoundEffect::actionWithSoundFile(parts[0]->getCString(), parts[1]->floatValue(),
                                                              parts[2]->floatValue(), parts[3]->floatValue()));
        played = true;
    }
    // As with callbacks, null unless at least one sound was added.
    return played ? sequenceOf(actions) : NULL;
}

// ---- timeline actions ----

CCBRotateTo::CCBRotateTo() : mStartAngle(0), mDstAngle(0), mDiffAngle(0) {}

namespace {

template <class T>
T* newRotation(float fDuration, float fAngle)
{
    T* action = new T();
    action->initWithDuration(fDuration, fAngle);
    return autoreleased(action);
}

// The copy is a T: the zone's object when a subclass builds its copy, else a new one.
template <class T>
CCObject* copyRotation(T* self, CCZone* pZone)
{
    // The base zone points at the copy, so CCActionInterval::copyWithZone fills it in place. The
    // copy then gets this action's duration and destination angle.
    T* copy = pZone && pZone->m_pCopyObject ? static_cast<T*>(pZone->m_pCopyObject) : new T();
    CCZone baseZone(copy);
    self->CCActionInterval::copyWithZone(&baseZone);
    copy->initWithDuration(self->getDuration(), self->getDestinationAngle());
    return copy;
}

} // namespace

CCBRotateTo* CCBRotateTo::create(float fDuration, float fAngle)
{
    return newRotation<CCBRotateTo>(fDuration, fAngle);
}

bool CCBRotateTo::initWithDuration(float fDuration, float fAngle)
{
    CCActionInterval::initWithDuration(fDuration);
    // Only the destination is stored here; the start angle and the difference are read from the
    // target in startWithTarget.
    mDstAngle = fAngle;
    return true;
}

CCObject* CCBRotateTo::copyWithZone(CCZone* pZone)
{
    return copyRotation(this, pZone);
}

void CCBRotateTo::startWithTarget(CCNode* pNode)
{
    CCActionInterval::startWithTarget(pNode);
    // CCBRotateXTo and CCBRotateYTo supply their own currentAngle and applyAngle, and otherwise
    // use this start and update.
    mStartAngle = currentAngle(pNode);
    // The difference is used as it is, with no wrap, so 350 to 10 turns back through 340 degrees.
    mDiffAngle = mDstAngle - mStartAngle;
}

void CCBRotateTo::update(float time)
{
    // The angle at time t from 0 to 1 is the start plus the difference times t: from 30 towards
    // 90, t of 0.5 gives 60.
    if (m_pTarget)
        applyAngle(m_pTarget, mStartAngle + mDiffAngle * time);
}

float CCBRotateTo::currentAngle(CCNode* pNode)
{
    return pNode->getRotation();
}

void CCBRotateTo::applyAngle(CCNode* pNode, float angle)
{
    pNode->setRotation(angle);
}

// Only create, copy and the angle accessors differ from CCBRotateTo.
CCBRotateXTo* CCBRotateXTo::create(float fDuration, float fAngle)
{
    return newRotation<CCBRotateXTo>(fDuration, fAngle);
}

CCObject* CCBRotateXTo::copyWithZone(CCZone* pZone)
{
    return copyRotation(this, pZone);
}

float CCBRotateXTo::currentAngle(CCNode* pNode)
{
    return pNode->getRotationX();
}

void CCBRotateXTo::applyAngle(CCNode* pNode, float angle)
{
    pNode->setRotationX(angle);
}

CCBRotateYTo* CCBRotateYTo::create(float fDuration, float fAngle)
{
    return newRotation<CCBRotateYTo>(fDuration, fAngle);
}

CCObject* CCBRotateYTo::copyWithZone(CCZone* pZone)
{
    return copyRotation(this, pZone);
}

float CCBRotateYTo::currentAngle(CCNode* pNode)
{
    return pNode->getRotationY();
}

void CCBRotateYTo::applyAngle(CCNode* pNode, float angle)
{
    pNode->setRotationY(angle);
}

CCBSetSpriteFrame* CCBSetSpriteFrame::create(CCSpriteFrame* pSpriteFrame)
{
    CCBSetSpriteFrame* action = new CCBSetSpriteFrame();
    action->initWithSpriteFrame(pSpriteFrame);
    return autoreleased(action);
}

bool CCBSetSpriteFrame::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame)
{
    // mSpriteFrame keeps a reference to the frame for as long as the action holds it.
    mSpriteFrame.reset(pSpriteFrame);
    return true;
}

CCObject* CCBSetSpriteFrame::copyWithZone(CCZone* pZone)
{
    CCBSetSpriteFrame* copy = ccCopyAs<CCBSetSpriteFrame, CCActionInstant>(this, pZone);
    // The copy refers to the same frame object.
    copy->initWithSpriteFrame(mSpriteFrame.get());
    return copy;
}

void CCBSetSpriteFrame::update(float time)
{
    (void)time;
    // Only sprites change; on any other node the action does nothing.
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (sprite && mSpriteFrame)
        sprite->setDisplayFrame(mSpriteFrame.get());
}

CCBSoundEffect::CCBSoundEffect() : mPitch(1), mPan(0), mGain(1) {}

CCBSoundEffect* CCBSoundEffect::actionWithSoundFile(const std::string& file, float pitch, float pan, float gain)
{
    CCBSoundEffect* action = new CCBSoundEffect();
    action->initWithSoundFile(file, pitch, pan, gain);
    return autoreleased(action);
}

bool CCBSoundEffect::initWithSoundFile(const std::string& file, float pitch, float pan, float gain)
{
    mSoundFile = file;
    mPitch = pitch;
    mPan = pan;
    mGain = gain;
    return true;
}

CCObject* CCBSoundEffect::copyWithZone(CCZone* pZone)
{
    CCBSoundEffect* copy = ccCopyAs<CCBSoundEffect, CCActionInstant>(this, pZone);
    copy->initWithSoundFile(mSoundFile, mPitch, mPan, mGain);
    return copy;
}

void CCBSoundEffect::update(float time)
{
    (void)time;
    // Plays the file once, not looped, each time the action is updated.
    ccaudio::SimpleAudioEngine::sharedEngine()->playEffect(mSoundFile.c_str(), false);
}

CCBEaseInstant* CCBEaseInstant::create(CCActionInterval* pAction)
{
    CCBEaseInstant* ease = new CCBEaseInstant();
    if (!ease->initWithAction(pAction)) {
        ease->release();
        return NULL;
    }
    return autoreleased(ease);
}

CCObject* CCBEaseInstant::copyWithZone(CCZone* pZone)
{
    CCBEaseInstant* copy = pZone && pZone->m_pCopyObject ? static_cast<CCBEaseInstant*>(pZone->m_pCopyObject)
                                                         : new CCBEaseInstant();
    // The inner action is copied as well, so the copy shares no state with this one.
    copy->initWithAction(ccAutoreleasedCopy(m_pInner.get()));
    return copy;
}

void CCBEaseInstant::update(float dt)
{
    // Any time from 0 up sends the inner action straight to its end, 1, so the property jumps to
    // the keyframe value as the segment starts; only a negative time maps to the start.
    m_pInner->update(dt < 0 ? 0 : 1);
}

} // namespace extension
} // namespace cc
