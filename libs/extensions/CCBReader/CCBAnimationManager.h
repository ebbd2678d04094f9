#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "CCBReader/CCBSequence.h"
#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"
#include "cocoa/CCWeakRef.h"

namespace cc {

class CCNode;
class CCSpriteFrame;

namespace extension {

class CCBKeyframe;

// Told the name of each sequence that completes, before a chained one starts.
class CCBAnimationManagerDelegate {
public:
    virtual ~CCBAnimationManagerDelegate() {}
    virtual void onSequenceCompleted(const char* name) = 0;
};

// The timeline player of one layout: its sequences, the keyframed properties of its
// nodes per sequence, the layout values of those properties, and playback, which turns
// keyframe pairs into eased actions on the nodes. The reader fills it; the layout's root
// keeps it as user object. Nodes and the owner are held weakly: a node the game took away
// and freed is skipped, never touched.
class CCBAnimationManager : public CCObject {
public:
    CCBAnimationManager();
    ~CCBAnimationManager() override;

    virtual bool init();

    CCArray* getSequences() const { return m_pSequences.get(); }
    // The first sequence with the id, or null.
    CCBSequence* getSequence(int nSequenceId);
    int getAutoPlaySequenceId() const { return m_nAutoPlaySequenceId; }
    void setAutoPlaySequenceId(int autoPlaySequenceId) { m_nAutoPlaySequenceId = autoPlaySequenceId; }

    CCNode* getRootNode() const { return m_pRootNode.get(); }
    void setRootNode(CCNode* pRootNode) { m_pRootNode.reset(pRootNode); }
    CCObject* getOwner() const { return m_pOwner.get(); }
    void setOwner(CCObject* pOwner) { m_pOwner.reset(pOwner); }
    const CCSize& getRootContainerSize() const { return m_rootContainerSize; }
    void setRootContainerSize(const CCSize& rootContainerSize) { m_rootContainerSize = rootContainerSize; }
    // The node's content size; the root container's size for none.
    const CCSize& getContainerSize(CCNode* pNode);

    CCBAnimationManagerDelegate* getDelegate() const { return m_pDelegate; }
    // A delegate that is a CCObject is retained while installed.
    void setDelegate(CCBAnimationManagerDelegate* pDelegate);
    // The sequence playing, or null between sequences.
    CCBSequence* getRunningSequence() const { return m_pRunningSequence; }
    const char* getRunningSequenceName() const { return m_pRunningSequence ? m_pRunningSequence->getName() : NULL; }

    // The node's timelines: sequence id to a dictionary of CCBSequenceProperty by name.
    void addNode(CCNode* pNode, CCDictionary* pSeq);
    void setBaseValue(CCObject* pValue, CCNode* pNode, const char* pPropName);
    CCObject* getBaseValue(CCNode* pNode, const char* pPropName);
    // Hands a node's base values and timelines to another (an embedded layout's root
    // taking its placeholder's place).
    void moveAnimationsFromNode(CCNode* fromNode, CCNode* toNode);

    bool isJSControlled() const { return m_bJSControlled; }
    void setJSControlled(bool controlled) { m_bJSControlled = controlled; }
    const std::string& getDocumentControllerName() const { return m_strDocumentControllerName; }
    void setDocumentControllerName(const std::string& name) { m_strDocumentControllerName = name; }
    void addDocumentOutletName(std::string name);
    void addDocumentOutletNode(CCNode* node);
    void addDocumentCallbackName(std::string name);
    void addDocumentCallbackNode(CCNode* node);
    void addDocumentCallbackControlEvents(unsigned int eventType);
    CCArray* getDocumentOutletNames() const { return m_pDocumentOutletNames.get(); }
    // New autoreleased arrays of the nodes still alive: the manager holds them weakly, as
    // the layout's root (or a node under it) holding its manager would otherwise make a cycle.
    CCArray* getDocumentOutletNodes() const { return liveNodes(m_documentOutletNodes); }
    CCArray* getDocumentCallbackNames() const { return m_pDocumentCallbackNames.get(); }
    CCArray* getDocumentCallbackNodes() const { return liveNodes(m_documentCallbackNodes); }
    CCArray* getDocumentCallbackControlEvents() const { return m_pDocumentCallbackControlEvents.get(); }
    // Keys "type:name" of the callback keyframes of a script-controlled layout.
    CCArray* getKeyframeCallbacks() const { return m_pKeyframeCallbacks.get(); }
    // Actions a script binding prepares for those keys.
    CCDictionary* getCallbackActions() const { return m_pCallbackActions.get(); }

    // Plays the sequence: every animated node moves to its first frames (over the tween
    // when it is above 0) and runs its keyframe actions; properties not animated in the
    // sequence return to their layout values. An id no sequence has does nothing.
    void runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration);
    // The end of a sequence: the delegate is told, then the chained sequence starts.
    void sequenceCompleted();

private:
    CCBAnimationManager(const CCBAnimationManager&) = delete;
    CCBAnimationManager& operator=(const CCBAnimationManager&) = delete;

    // A property's value in the layout, for a sequence that does not animate it.
    struct BaseValue {
        std::string name;
        CCRefPtr<CCObject> value;
    };
    // What the manager keeps of one animated node. A node has a base value for each
    // animated property, a few: a list costs less than a dictionary.
    struct NodeRecord {
        CCWeakRef<CCNode> node;
        CCRefPtr<CCDictionary> sequences;
        std::vector<BaseValue> baseValues;
    };
    NodeRecord* recordOf(CCNode* node);
    NodeRecord& recordFor(CCNode* node);

    void setFirstFrame(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration);
    void runAction(CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration);
    CCActionInterval* getAction(CCBKeyframe* pKeyframe0, CCBKeyframe* pKeyframe1, const char* pPropName, CCNode* pNode);
    CCActionInterval* getEaseAction(CCActionInterval* pAction, int nEasingType, float fEasingOpt);
    void setAnimatedProperty(const char* pPropName, CCNode* pNode, CCObject* pValue, float fTweenDuration);
    CCObject* actionForCallbackChannel(CCBSequenceProperty* channel);
    CCObject* actionForSoundChannel(CCBSequenceProperty* channel);
    static CCArray* liveNodes(const std::vector<CCWeakRef<CCNode>>& nodes);
    // The stored type of a node's position or scale (index 2 of its base value).
    int storedType(CCNode* pNode, const char* pPropName);

    CCRefPtr<CCArray> m_pSequences;
    // In pieces, as the reader's string cache: one growing block would be the read's first
    // largish one, which makes the allocator merge every small block the last screen freed.
    std::deque<NodeRecord> m_nodes;
    // Node id to index in m_nodes; ids are never reused.
    std::unordered_map<unsigned int, size_t> m_nodeIndex;
    int m_nAutoPlaySequenceId;
    CCWeakRef<CCNode> m_pRootNode;
    CCSize m_rootContainerSize;
    CCBAnimationManagerDelegate* m_pDelegate;
    CCBSequence* m_pRunningSequence;

    CCRefPtr<CCArray> m_pDocumentOutletNames;
    std::vector<CCWeakRef<CCNode>> m_documentOutletNodes;
    CCRefPtr<CCArray> m_pDocumentCallbackNames;
    std::vector<CCWeakRef<CCNode>> m_documentCallbackNodes;
    CCRefPtr<CCArray> m_pDocumentCallbackControlEvents;
    CCRefPtr<CCArray> m_pKeyframeCallbacks;
    CCRefPtr<CCDictionary> m_pCallbackActions;
    std::string m_strDocumentControllerName;
    bool m_bJSControlled;
    CCWeakRef<CCObject> m_pOwner;
};

// Turns a node from its rotation at the start to an angle, without wrapping into the
// shorter way round.
class CCBRotateTo : public CCActionInterval {
public:
    CCBRotateTo();
    static CCBRotateTo* create(float fDuration, float fAngle);
    bool initWithDuration(float fDuration, float fAngle);

    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;
    void startWithTarget(CCNode* pNode) override;

    float getDestinationAngle() const { return mDstAngle; }

protected:
    // The rotation the action drives: the node's rotation, or one axis of it.
    virtual float currentAngle(CCNode* pNode);
    virtual void applyAngle(CCNode* pNode, float angle);

    float mStartAngle;
    float mDstAngle;
    float mDiffAngle;
};

class CCBRotateXTo : public CCBRotateTo {
public:
    static CCBRotateXTo* create(float fDuration, float fAngle);
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float currentAngle(CCNode* pNode) override;
    void applyAngle(CCNode* pNode, float angle) override;
};

class CCBRotateYTo : public CCBRotateTo {
public:
    static CCBRotateYTo* create(float fDuration, float fAngle);
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float currentAngle(CCNode* pNode) override;
    void applyAngle(CCNode* pNode, float angle) override;
};

// Shows a sprite frame on the target sprite (a null frame changes nothing).
class CCBSetSpriteFrame : public CCActionInstant {
public:
    static CCBSetSpriteFrame* create(CCSpriteFrame* pSpriteFrame);
    bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame);

    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

private:
    CCRefPtr<CCSpriteFrame> mSpriteFrame;
};

// Plays a sound effect once, at the audio engine's own settings; pitch, pan and gain are
// kept with the action but not applied.
class CCBSoundEffect : public CCActionInstant {
public:
    CCBSoundEffect();
    static CCBSoundEffect* actionWithSoundFile(const std::string& file, float pitch, float pan, float gain);
    bool initWithSoundFile(const std::string& file, float pitch, float pan, float gain);

    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float time) override;

    const std::string& getSoundFile() const { return mSoundFile; }

private:
    std::string mSoundFile;
    float mPitch;
    float mPan;
    float mGain;
};

// The easing of keyframe code 0: the property jumps to the next keyframe's value at the
// first step.
class CCBEaseInstant : public CCActionEase {
public:
    static CCBEaseInstant* create(CCActionInterval* pAction);

    CCObject* copyWithZone(CCZone* pZone) override;
    void update(float dt) override;
};

} // namespace extension
} // namespace cc
