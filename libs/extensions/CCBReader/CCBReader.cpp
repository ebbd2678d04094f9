/*
 * Reads a binary layout into a node tree: the header, a string cache, the sequences, and then the
 * node records depth first, each made by the loader its class name selects. Every primitive read
 * checks the bytes left. On a bad record, refuse keeps the first reason and sets a failed flag
 * that later reads and loops test, so one error unwinds the whole read. A read-wide budget, shared
 * with the readers of embedded layouts, caps nodes, keyframes, particles and file reads. Each
 * layout gets its own animation manager, and once the tree is built the outermost read gives each
 * manager to its root as user object.
 */
#include "CCBReader/CCBReader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <endian.h>
#include <typeinfo>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBFile.h"
#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBSequence.h"
#include "CCBReader/CCBSequenceProperty.h"
#include "CCBReader/CCBValue.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCString.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "textures/CCTexture2D.h"
#include "support/ccLog.h"
#include "textures/CCTextureCache.h"

namespace cc {
namespace extension {

namespace {

// Shared by all readers through the static accessors.
float s_resolutionScale = 1.0f;
// Called with the full path of each file that reads load successfully, outermost or embedded.
CCBReader::FileReadObserver s_fileReadObserver;

// Node records open at once, across embedded layouts, and layouts embedded in one another.
const int kMaxNodeDepth = 64;
const size_t kMaxSubFileDepth = 8;

// "ibcc" read as a little-endian 32-bit number.
const uint32_t kMagic = 0x63636269;

// Counts the node records open on the way down while it lives.
class DepthGuard {
public:
    // Raises the count on entry; the destructor lowers it on every return path, early or not.
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

// A node record read in vain: the node it made is dropped with what it scheduled and
// ran (an emitter schedules its update when made, an embedded layout may play), which the
// scheduler and the action manager would otherwise hold for ever.
class DroppedUnlessKept {
public:
    // Holds the caller's pointer by reference, so a later reset (a placeholder swapped for its
    // embedded root) moves the guard to the new node.
    explicit DroppedUnlessKept(CCRefPtr<CCNode>& node) : m_node(node) {}
    ~DroppedUnlessKept()
    {
        if (m_kept || !m_node)
            return;
        // cleanup also reaches the node's children, so a subtree already added is stopped with it.
        m_node->cleanup();
        // A placeholder's embedded root is not its child yet, so it is cleaned separately.
        if (CCBFile* placeholder = dynamic_cast<CCBFile*>(m_node.get()))
            if (CCNode* embedded = placeholder->getCCBFileNode())
                embedded->cleanup();
    }
    DroppedUnlessKept(const DroppedUnlessKept&) = delete;
    DroppedUnlessKept& operator=(const DroppedUnlessKept&) = delete;

    void keep() { m_kept = true; }

private:
    CCRefPtr<CCNode>& m_node;
    bool m_kept = false;
};

// What the read asks of a node's class, found once per class: a dynamic_cast across a
// sprite's several bases costs more than the rest of its record, and a layout holds few
// classes. A cast's outcome depends only on the object's class.
struct NodeClass {
    const std::type_info* type;
    bool placeholder;
    bool listener;
    bool assigner;
};

NodeClass classOf(CCNode* node)
{
    thread_local std::vector<NodeClass> known;
    const std::type_info& type = typeid(*node);
    // A class has one type_info in this program: names are compared only when none matches.
    for (const NodeClass& entry : known)
        if (entry.type == &type)
            return entry;
    for (const NodeClass& entry : known)
        if (*entry.type == type)
            return entry;
    // The three casts run only for a class seen for the first time on this thread.
    const NodeClass found = {&type, dynamic_cast<CCBFile*>(node) != NULL,
                             dynamic_cast<CCNodeLoaderListener*>(node) != NULL,
                             dynamic_cast<CCBMemberVariableAssigner*>(node) != NULL};
    known.push_back(found);
    return found;
}

// A new autoreleased array of copies of the names, in order; it is empty for no names.
CCArray* stringsOf(const std::vector<std::string>& names)
{
    CCArray* array = CCArray::createWithCapacity(unsigned(names.size()));
    for (const std::string& name : names)
        array->addObject(CCString::create(name));
    return array;
}

} // namespace

// ---- construction ----

CCBReader::CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary, CCBMemberVariableAssigner* pCCBMemberVariableAssigner,
                     CCBSelectorResolver* pCCBSelectorResolver, CCNodeLoaderListener* pCCNodeLoaderListener)
    : m_pBytes(NULL),
      m_nSize(0),
      m_nCurrentByte(-1),
      m_nCurrentBit(-1),
      m_pCCNodeLoaderLibrary(pCCNodeLoaderLibrary),
      m_pCCNodeLoaderListener(pCCNodeLoaderListener),
      m_pCCBMemberVariableAssigner(pCCBMemberVariableAssigner),
      m_pCCBSelectorResolver(pCCBSelectorResolver),
      m_bJSControlled(false),
      m_bFailed(false),
      m_nDepth(0),
      m_pBudget(std::make_shared<ReadBudget>())
{
    // Starts a fresh read-wide budget at depth 0; init then adds the owner arrays and the manager.
    init();
}

// The reader of an embedded layout. It shares the parent's budget, so limits count across the
// whole read. It continues the parent's node depth and starts from a copy of its loaded sprite
// sheets and the same resource root path.
CCBReader::CCBReader(CCBReader* pCCBReader)
    : m_pBytes(NULL),
      m_nSize(0),
      m_nCurrentByte(-1),
      m_nCurrentBit(-1),
      m_loadedSpriteSheets(pCCBReader->m_loadedSpriteSheets),
      m_pCCNodeLoaderLibrary(pCCBReader->m_pCCNodeLoaderLibrary),
      m_pCCNodeLoaderListener(pCCBReader->m_pCCNodeLoaderListener),
      m_pCCBMemberVariableAssigner(pCCBReader->m_pCCBMemberVariableAssigner),
      m_pCCBSelectorResolver(pCCBReader->m_pCCBSelectorResolver),
      m_strCCBRootPath(pCCBReader->m_strCCBRootPath),
      m_bJSControlled(false),
      m_bFailed(false),
      m_nDepth(pCCBReader->m_nDepth),
      m_pBudget(pCCBReader->m_pBudget)
{
    init();
}

CCBReader::~CCBReader()
{
    // Lets go of the owner, the bytes, the arrays and the manager in the body, before the members'
    // own destructors run.
    m_pOwner = nullptr;
    m_pData = nullptr;
    m_pCCNodeLoaderLibrary = nullptr;
    m_pOwnerOutletNodes = nullptr;
    m_ownerOutletNames.clear();
    m_pOwnerCallbackNodes = nullptr;
    m_ownerCallbackNames.clear();
    m_pOwnerOwnerCallbackControlEvents = nullptr;
    m_vStringCache.clear();
    m_pNodesWithAnimationManagers = nullptr;
    m_pAnimationManagersForNodes = nullptr;
    m_pAnimationManager = nullptr;
}

bool CCBReader::init()
{
    // adopt takes over the reference that new gives, so each object ends with one owner.
    m_pOwnerOutletNodes = CCRefPtr<CCArray>::adopt(new CCArray());
    m_pOwnerCallbackNodes = CCRefPtr<CCArray>::adopt(new CCArray());
    m_pOwnerOwnerCallbackControlEvents = CCRefPtr<CCArray>::adopt(new CCArray());
    CCRefPtr<CCBAnimationManager> manager = CCRefPtr<CCBAnimationManager>::adopt(new CCBAnimationManager());
    setAnimationManager(manager.get());
    // The window is the root's container until a read sets the size of the layout's parent.
    manager->setRootContainerSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

void CCBReader::setAnimationManager(CCBAnimationManager* pAnimationManager)
{
    m_pAnimationManager.reset(pAnimationManager);
}

float CCBReader::getResolutionScale()
{
    return s_resolutionScale;
}

void CCBReader::setResolutionScale(float scale)
{
    s_resolutionScale = scale;
}

void CCBReader::setFileReadObserver(FileReadObserver observer) { s_fileReadObserver = std::move(observer); }

// ---- reading a layout ----

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName)
{
    // No owner, and the window as the size of the layout's parent.
    return readNodeGraphFromFile(pCCBFileName, NULL, CCDirector::sharedDirector()->getWinSize());
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize)
{
    // A null or empty name reads nothing.
    if (!pCCBFileName || pCCBFileName[0] == '\0')
        return NULL;
    std::string name = pCCBFileName;
    // A name without the extension gets it, so "menu" and "menu.ccbi" load the same file.
    if (!endsWith(pCCBFileName, ".ccbi"))
        name += ".ccbi";

    CCFileUtils* fileUtils = CCFileUtils::sharedFileUtils();
    const std::string path = fileUtils->fullPathForFilename(name);
    CCRefPtr<CCData> data = CCData::readFile(path);
    // The file utilities log why a file cannot be read.
    if (!data)
        return NULL;
    if (s_fileReadObserver)
        s_fileReadObserver(path);

    m_strFileName = name;
    m_openFiles.assign(1, path);
    // The chain of open files starts with this one; readSubFile checks it so a layout cannot embed
    // itself.
    return readNodeGraphFromData(data.get(), pOwner, parentSize);
}

void CCBReader::beginRead()
{
    // Every outermost read starts with a new budget and depth 0, so limits count per read, not per
    // reader.
    m_pBudget = std::make_shared<ReadBudget>();
    m_nDepth = 0;
}

CCNodeLoader* CCBReader::loaderFor(const std::string& className)
{
    // Class names come from the string cache: a layout names a few classes many times.
    for (const auto& entry : m_loadersByName)
        if (entry.first == &className)
            return entry.second;
    // Only loaders that are found are remembered, so an unknown class is asked of the library
    // again each time.
    CCNodeLoader* loader = m_pCCNodeLoaderLibrary->getCCNodeLoader(className.c_str());
    if (loader)
        m_loadersByName.emplace_back(&className, loader);
    return loader;
}

bool CCBReader::isAnimatedProperty(const char* name) const
{
    // Compares text, not addresses, so a name stored under another cache index still matches.
    for (const std::string* animated : m_animatedProps)
        if (*animated == name)
            return true;
    return false;
}

bool CCBReader::chargeKeyframes(unsigned int count)
{
    // A single count is clamped to one past the limit. A huge count therefore adds only
    // kMaxKeyframes + 1 and fails at once, instead of adding its full size.
    m_pBudget->keyframes += std::min(count, kMaxKeyframes + 1);
    if (m_pBudget->keyframes <= kMaxKeyframes)
        return true;
    refuse("the layout holds more than %u keyframes", kMaxKeyframes);
    return false;
}

bool CCBReader::chargeParticles(unsigned int count)
{
    // Clamped in the same way as the keyframe count.
    m_pBudget->particles += std::min(count, kMaxParticles + 1);
    if (m_pBudget->particles <= kMaxParticles)
        return true;
    refuse("the layout's emitters ask for more than %u particles", kMaxParticles);
    return false;
}

CCTexture2D* CCBReader::textureFor(const std::string& path)
{
    // A path that failed once in this read is not asked of the texture cache again.
    if (m_pBudget->missing.count(path))
        return NULL;
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(path.c_str());
    if (!texture)
        m_pBudget->missing.insert(path);
    return texture;
}

CCNode* CCBReader::readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize)
{
    // A read from data alone has no file name, so its refusals are logged under this text.
    if (m_strFileName.empty())
        m_strFileName = "layout data";
    // The read and what it looks up log at most a few lines between them.
    CCRefusalCap refusals(m_strFileName);
    // A new budget, even when the bytes are missing.
    beginRead();
    if (!pData) {
        CCLogRefusal(m_strFileName, "no bytes to read");
        return NULL;
    }
    // Retained, because m_pBytes points into it for the whole read.
    m_pData.reset(pData);
    m_pBytes = pData->getBytes();
    m_nSize = pData->getSize();
    // Reading starts at the first byte, bit 0.
    m_nCurrentByte = 0;
    m_nCurrentBit = 0;
    m_pOwner.reset(pOwner);
    m_bFailed = false;
    m_strFailure.clear();

    // Given to the manager before the tree is read, so the root's container size is the parent's.
    m_pAnimationManager->setRootContainerSize(parentSize);
    m_pAnimationManager->setOwner(pOwner);

    // Held by the reader, not the autorelease pool: a drain that also lets the screen go
    // would free the players' records after the whole tree, and one of those frees makes
    // the allocator merge every small block the screen freed, which the next read then
    // takes on its slow path.
    CCRefPtr<CCDictionary> managers = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    CCDictionary* animationManagers = managers.get();
    // The outermost read clears user objects off the tree before the managers are installed below.
    CCNode* nodeGraph = readFileWithCleanUp(true, animationManagers);
    if (!nodeGraph) {
        // Only a refusal with a reason is logged; a read stopped without one logs nothing here.
        if (m_bFailed && !m_strFailure.empty())
            CCLogRefusal(m_strFileName, "%s", m_strFailure.c_str());
        return NULL;
    }

    // A script-controlled layout leaves the auto-play sequence to its script; -1 means there is
    // none.
    if (m_pAnimationManager->getAutoPlaySequenceId() != -1 && !m_bJSControlled)
        m_pAnimationManager->runAnimationsForSequenceIdTweenDuration(m_pAnimationManager->getAutoPlaySequenceId(), 0);

    // The script side gets each root and its manager side by side, at equal indexes.
    if (m_bJSControlled) {
        m_pNodesWithAnimationManagers = CCRefPtr<CCArray>::adopt(new CCArray());
        m_pAnimationManagersForNodes = CCRefPtr<CCArray>::adopt(new CCArray());
    }
    CCDictElement* element = NULL;
    CCDICT_FOREACH(animationManagers, element)
    {
        CCBAnimationManager* manager = static_cast<CCBAnimationManager*>(element->getObject());
        CCNode* root = manager->getRootNode();
        // A manager whose root is gone is skipped, because roots are held weakly.
        if (!root)
            continue;
        // Set after cleanUpNodeGraph has run, so the manager is not cleared along with the other
        // user objects.
        root->setUserObject(manager);
        if (m_bJSControlled) {
            m_pNodesWithAnimationManagers->addObject(root);
            m_pAnimationManagersForNodes->addObject(manager);
        }
    }
    return nodeGraph;
}

CCNode* CCBReader::readFileWithCleanUp(bool bCleanUp, CCDictionary* pAnimationManagers)
{
    // Each section is read from where the last one stopped, so this order is fixed by the format.
    if (!readHeader() || !readStringCache() || !readSequences())
        return NULL;
    // Kept for readSubFile, which registers the managers of embedded layouts in the same
    // dictionary.
    m_pAnimationManagers.reset(pAnimationManagers);

    CCNode* nodeGraph = readNodeGraph(NULL);
    if (!nodeGraph || m_bFailed)
        return NULL;
    // Keyed by the root's id; an embedded read registers its own manager under its own root.
    if (pAnimationManagers)
        pAnimationManagers->setObject(m_pAnimationManager.get(), long(nodeGraph->m_uID));
    // Only the outermost read cleans, and it does so once, after every embedded layout has been
    // read into the tree.
    if (bCleanUp)
        cleanUpNodeGraph(nodeGraph);
    return nodeGraph;
}

void CCBReader::cleanUpNodeGraph(CCNode* pNode)
{
    // Every node of the tree is visited (a listener may have set a user object anywhere),
    // but only the few that carry one are changed.
    if (pNode->getUserObject())
        pNode->setUserObject(NULL);
    // A node without children has a null array.
    CCArray* children = pNode->getChildren();
    if (!children)
        return;
    const ccArray* list = children->data;
    for (unsigned int i = 0; i < list->num; ++i)
        cleanUpNodeGraph(static_cast<CCNode*>(list->arr[i]));
}

bool CCBReader::readHeader()
{
    // The magic alone needs four bytes.
    if (bytesLeft() < 4) {
        refuse("the file is shorter than a layout's header");
        return false;
    }
    // Assembled byte by byte, so the magic reads the same on any host byte order.
    const uint32_t magic = uint32_t(m_pBytes[m_nCurrentByte]) | uint32_t(m_pBytes[m_nCurrentByte + 1]) << 8 |
                           uint32_t(m_pBytes[m_nCurrentByte + 2]) << 16 | uint32_t(m_pBytes[m_nCurrentByte + 3]) << 24;
    m_nCurrentByte += 4;
    // Another format: not this reader's to complain about.
    if (magic != kMagic) {
        stopReading();
        return false;
    }
    // An unsigned read; the version must equal the reader's exactly.
    const int version = readInt(false);
    if (m_bFailed)
        return false;
    if (version != kCCBVersion) {
        CCLog("WARNING! Incompatible ccbi file version (file: %d reader: %d)", version, int(kCCBVersion));
        stopReading();
        return false;
    }
    // The flag also decides whether node records carry a controller name and how members are
    // bound.
    m_bJSControlled = readBool();
    m_pAnimationManager->setJSControlled(m_bJSControlled);
    return !m_bFailed;
}

bool CCBReader::readStringCache()
{
    const unsigned int numStrings = readCount();
    // Every cache that holds addresses into the old strings is emptied with them. Otherwise a new
    // string at a freed address could match a stale entry.
    m_vStringCache.clear();
    m_loadersByName.clear();
    m_checkedNames.clear();
    m_pLastSheet = NULL;
    // The loop stops at the first string that fails.
    for (unsigned int i = 0; i < numStrings && !m_bFailed; ++i)
        m_vStringCache.push_back(readUTF8());
    return !m_bFailed;
}

bool CCBReader::readSequences()
{
    CCArray* sequences = m_pAnimationManager->getSequences();
    const unsigned int numSeqs = readCount();
    for (unsigned int i = 0; i < numSeqs && !m_bFailed; ++i) {
        CCRefPtr<CCBSequence> seq = CCRefPtr<CCBSequence>::adopt(new CCBSequence());
        // The fields come in this order: duration, name, id, then the signed id of the chained
        // sequence.
        seq->setDuration(readFloat());
        seq->setName(readCachedString().c_str());
        seq->setSequenceId(readInt(false));
        seq->setChainedSequenceId(readInt(true));
        // A failed channel ends the read before the sequence is kept.
        if (!readCallbackKeyframesForSeq(seq.get()) || !readSoundKeyframesForSeq(seq.get()))
            return false;
        sequences->addObject(seq.get());
    }
    // Signed, because -1 is the "none" that readNodeGraphFromData tests for.
    m_pAnimationManager->setAutoPlaySequenceId(readInt(true));
    return !m_bFailed;
}

bool CCBReader::readCallbackKeyframesForSeq(CCBSequence* seq)
{
    // For each sequence the callback channel is read first, then the sound channel.
    if (CCBSequenceProperty* channel = readChannel(false))
        seq->setCallbackChannel(channel);
    return !m_bFailed;
}

bool CCBReader::readSoundKeyframesForSeq(CCBSequence* seq)
{
    if (CCBSequenceProperty* channel = readChannel(true))
        seq->setSoundChannel(channel);
    return !m_bFailed;
}

CCBSequenceProperty* CCBReader::readChannel(bool sounds)
{
    const unsigned int numKeyframes = readCount();
    // An empty channel makes no object, and a count over the budget refuses.
    if (numKeyframes == 0 || !chargeKeyframes(numKeyframes))
        return NULL;
    CCBSequenceProperty* channel = new CCBSequenceProperty();
    // Autoreleased, so a channel dropped on failure is freed with the pool.
    channel->autorelease();
    for (unsigned int i = 0; i < numKeyframes; ++i) {
        CCRefPtr<CCBKeyframe> keyframe = CCRefPtr<CCBKeyframe>::adopt(new CCBKeyframe());
        keyframe->setTime(readFloat());
        CCArray* value = sounds ? readSoundValue() : readCallbackValue();
        // A null value means the read failed, and the channel is dropped.
        if (!value)
            return NULL;
        keyframe->setValue(value);
        channel->getKeyframes()->addObject(keyframe.get());
    }
    return channel;
}

CCArray* CCBReader::readCallbackValue()
{
    const std::string& callbackName = readCachedString();
    const int callbackType = readInt(false);
    if (m_bFailed)
        return NULL;
    // The key is "type:name": type 1 and name onHit give "1:onHit".
    if (m_bJSControlled) {
        m_pAnimationManager->getKeyframeCallbacks()->addObject(
            CCString::create(std::to_string(callbackType) + ":" + callbackName));
    }
    // The value is the name, then the type as text.
    return CCArray::create(CCString::create(callbackName), CCString::createWithFormat("%d", callbackType), NULL);
}

CCArray* CCBReader::readSoundValue()
{
    const std::string& soundFile = readCachedString();
    const float pitch = readFloat();
    const float pan = readFloat();
    const float gain = readFloat();
    // An empty file name skips the resource check.
    if (m_bFailed || (!soundFile.empty() && !checkResourceName(soundFile)))
        return NULL;
    // Pitch, pan and gain are stored as %f text, so a pitch of 1 becomes "1.000000".
    return CCArray::create(CCString::create(soundFile), CCString::createWithFormat("%f", pitch),
                           CCString::createWithFormat("%f", pan), CCString::createWithFormat("%f", gain), NULL);
}

CCRefPtr<CCBKeyframe> CCBReader::readKeyframe(int type)
{
    CCRefPtr<CCBKeyframe> keyframe = CCRefPtr<CCBKeyframe>::adopt(new CCBKeyframe());
    keyframe->setTime(readFloat());
    const int easingType = readInt(false);
    float easingOpt = 0;
    // Only the parameterized easings, from cubic in to elastic in-out, carry an option float; the
    // others keep 0.
    if (easingType >= kCCBKeyframeEasingCubicIn && easingType <= kCCBKeyframeEasingElasticInOut)
        easingOpt = readFloat();
    keyframe->setEasingType(easingType);
    keyframe->setEasingOpt(easingOpt);

    CCObject* value = NULL;
    switch (type) {
    case kCCBPropTypePosition:
    case kCCBPropTypeScaleLock:
    // Two floats, x then y, stored as an array of two values.
    case kCCBPropTypeFloatXY: {
        const float x = readFloat();
        const float y = readFloat();
        value = CCArray::create(CCBValue::create(x), CCBValue::create(y), NULL);
        break;
    }
    case kCCBPropTypeDegrees:
        value = CCBValue::create(readFloat());
        break;
    case kCCBPropTypeCheck:
        value = CCBValue::create(readBool());
        break;
    case kCCBPropTypeByte:
        value = CCBValue::create(readByte());
        break;
    case kCCBPropTypeColor3: {
        ccColor3B color;
        color.r = readByte();
        color.g = readByte();
        color.b = readByte();
        value = ccColor3BWapper::create(color);
        break;
    }
    case kCCBPropTypeSpriteFrame: {
        const std::string& spriteSheet = readCachedString();
        const std::string& spriteFile = readCachedString();
        // After a failed read nothing is looked up, and the value stays null.
        if (!m_bFailed)
            value = spriteFrameFor(spriteSheet, spriteFile);
        break;
    }
    // Other types read no value, so the keyframe keeps null.
    default:
        break;
    }
    keyframe->setValue(value);
    return keyframe;
}

bool CCBReader::readAnimatedProperties(CCNode* node, unsigned int numSequence)
{
    // The records live in the manager: none of them passes through the autorelease pool.
    CCRefPtr<CCDictionary> seqs = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
    // For each sequence: its id, then its properties, each with a name, a type and keyframes.
    for (unsigned int i = 0; i < numSequence && !m_bFailed; ++i) {
        const int seqId = readInt(false);
        CCRefPtr<CCDictionary> seqNodeProps = CCRefPtr<CCDictionary>::adopt(new CCDictionary());
        const unsigned int numProps = readCount();
        for (unsigned int j = 0; j < numProps && !m_bFailed; ++j) {
            CCRefPtr<CCBSequenceProperty> seqProp = CCRefPtr<CCBSequenceProperty>::adopt(new CCBSequenceProperty());
            const std::string& name = readCachedString();
            seqProp->setName(name.c_str());
            seqProp->setType(readInt(false));
            // The name's address in the string cache is kept once. The list serves
            // isAnimatedProperty until readNodeGraph clears it after this node's properties are
            // parsed.
            if (std::find(m_animatedProps.begin(), m_animatedProps.end(), &name) == m_animatedProps.end())
                m_animatedProps.push_back(&name);
            const unsigned int numKeyframes = readCount();
            // Over budget: the failed flag set by the charge also ends the outer loop.
            if (!chargeKeyframes(numKeyframes))
                break;
            CCArray* keyframes = seqProp->getKeyframes();
            // Room for all the keyframes is made up front, since their count is known.
            ccArrayReserve(keyframes->data, numKeyframes);
            for (unsigned int k = 0; k < numKeyframes && !m_bFailed; ++k)
                keyframes->addObject(readKeyframe(seqProp->getType()).get());
            // Properties are keyed by name; each sequence's dictionary is keyed by its id below.
            seqNodeProps->setObject(seqProp.get(), name);
        }
        seqs->setObject(seqNodeProps.get(), long(seqId));
    }
    if (m_bFailed)
        return false;
    if (numSequence > 0)
        m_pAnimationManager->addNode(node, seqs.get());
    return true;
}

CCNode* CCBReader::readNodeGraph(CCNode* pParent)
{
    // Depth counts open records, so the root is at 1 and a record at 65 is refused.
    DepthGuard depth(m_nDepth);
    if (m_nDepth > kMaxNodeDepth) {
        refuse("nodes nest deeper than %d", kMaxNodeDepth);
        return NULL;
    }

    // The record head: class name, the controller name when the layout is script-controlled, the
    // assignment type, and the member name when that type is not none.
    const std::string& className = readCachedString();
    std::string jsControlledName;
    if (m_bJSControlled)
        jsControlledName = readCachedString();
    const int memberVarAssignmentType = readInt(false);
    std::string memberVarAssignmentName;
    if (memberVarAssignmentType != kCCBTargetTypeNone)
        memberVarAssignmentName = readCachedString();
    if (m_bFailed)
        return NULL;

    CCNodeLoader* ccNodeLoader = loaderFor(className);
    if (!ccNodeLoader) {
        CCLogRefusal(m_strFileName, "no corresponding node loader for %s", className.c_str());
        stopReading();
        return NULL;
    }
    // Counted before the loader runs, so a refused record makes no node.
    if (++m_pBudget->nodes > kMaxNodes) {
        refuse("the layout makes more than %u nodes", kMaxNodes);
        return NULL;
    }
    CCRefPtr<CCNode> node(ccNodeLoader->loadCCNode(pParent, this));
    if (!node) {
        refuse("the loader of %s made no node", className.c_str());
        return NULL;
    }
    // From here on, each early return cleans up the node and whatever it started.
    DroppedUnlessKept dropped(node);

    // The first node this reader makes is the root of its layout; a layout embedded below has its
    // own reader and manager.
    if (!m_pAnimationManager->getRootNode())
        m_pAnimationManager->setRootNode(node.get());
    if (m_bJSControlled && node.get() == m_pAnimationManager->getRootNode())
        m_pAnimationManager->setDocumentControllerName(jsControlledName);

    // Emptied for each record, because the list belongs to one node's properties only.
    m_animatedProps.clear();
    // Most nodes animate nothing: their count is all there is to read.
    const unsigned int numSequence = readCount();
    // parseProperties returns nothing, so the comma makes the failed flag its outcome.
    const bool read = (numSequence == 0 ? !m_bFailed : readAnimatedProperties(node.get(), numSequence)) &&
                      (ccNodeLoader->parseProperties(node.get(), pParent, this), !m_bFailed);
    if (!read) {
        m_animatedProps.clear();
        return NULL;
    }

    const bool isPlaceholder = classOf(node.get()).placeholder;
    // A placeholder's own record is read first. The embedded root then takes its place for
    // binding, custom properties and children.
    if (isPlaceholder) {
        CCNode* embedded = replacePlaceholder(node.get(), pParent);
        if (!embedded) {
            m_animatedProps.clear();
            return NULL;
        }
        // The guard follows the reset, so from here a failure cleans up the embedded root.
        node.reset(embedded);
    }

    // Bound after the replacement, so the member receives the embedded root, not the placeholder.
    if (memberVarAssignmentType != kCCBTargetTypeNone)
        bindMember(node.get(), memberVarAssignmentType, memberVarAssignmentName);
    // Script-controlled layouts skip custom properties.
    if (!m_bJSControlled)
        offerCustomProperties(node.get(), ccNodeLoader);
    m_animatedProps.clear();

    const unsigned int numChildren = readCount();
    // Children are read depth first and added in file order; one failed child fails the whole
    // subtree.
    for (unsigned int i = 0; i < numChildren; ++i) {
        CCNode* child = readNodeGraph(node.get());
        if (!child)
            return NULL;
        node->addChild(child);
    }
    if (m_bFailed)
        return NULL;

    if (!isPlaceholder) {
        // The node itself is told first; the reader's listener is told only when the node is not a
        // listener.
        if (classOf(node.get()).listener)
            dynamic_cast<CCNodeLoaderListener*>(node.get())->onNodeLoaded(node.get(), ccNodeLoader);
        else if (m_pCCNodeLoaderListener)
            m_pCCNodeLoaderListener->onNodeLoaded(node.get(), ccNodeLoader);
    }
    // The node lives on in the pool (and in its parent once added).
    dropped.keep();
    return node.get();
}

CCNode* CCBReader::replacePlaceholder(CCNode* placeholder, CCNode* pParent)
{
    CCBFile* file = static_cast<CCBFile*>(placeholder);
    // A placeholder needs a parent, because the root of a layout cannot be swapped for another
    // layout.
    if (!pParent) {
        refuse("an embedded layout cannot be the root of a layout");
        return NULL;
    }
    // Held here across the release of the placeholder's hold below.
    CCRefPtr<CCNode> embedded(file->getCCBFileNode());
    if (!embedded) {
        refuse("a CCBFile placeholder names no layout");
        return NULL;
    }
    // The placeholder's transform and tag pass to the embedded root, which is always made visible.
    embedded->setPosition(file->getPosition());
    embedded->setRotation(file->getRotation());
    embedded->setScaleX(file->getScaleX());
    embedded->setScaleY(file->getScaleY());
    embedded->setTag(file->getTag());
    embedded->setVisible(true);
    // The placeholder's timelines and layout values now drive the embedded root.
    m_pAnimationManager->moveAnimationsFromNode(file, embedded.get());
    // The placeholder no longer holds the root, so dropping the placeholder leaves the root alone.
    file->setCCBFileNode(NULL);
    return embedded.get();
}

void CCBReader::bindMember(CCNode* node, int memberType, const std::string& memberName)
{
    // A script-controlled layout records names and nodes for the script instead of assigning them.
    // Document-root members go to the manager, and all others go to the reader's owner lists.
    if (m_bJSControlled) {
        if (memberType == kCCBTargetTypeDocumentRoot) {
            m_pAnimationManager->addDocumentOutletName(memberName);
            m_pAnimationManager->addDocumentOutletNode(node);
        } else {
            addOwnerOutletName(memberName);
            addOwnerOutletNode(node);
        }
        return;
    }
    // The target is the layout's root or the read's owner; any other type binds nothing.
    CCObject* target = memberType == kCCBTargetTypeDocumentRoot ? m_pAnimationManager->getRootNode()
                       : memberType == kCCBTargetTypeOwner      ? m_pOwner.get()
                                                                : NULL;
    if (!target)
        return;
    bool assigned = false;
    // The target itself is asked first; the reader's assigner is asked only when the target does
    // not take the name.
    if (CCBMemberVariableAssigner* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target))
        assigned = assigner->onAssignCCBMemberVariable(target, memberName.c_str(), node);
    if (!assigned && m_pCCBMemberVariableAssigner)
        m_pCCBMemberVariableAssigner->onAssignCCBMemberVariable(target, memberName.c_str(), node);
}

void CCBReader::offerCustomProperties(CCNode* node, CCNodeLoader* loader)
{
    CCDictionary* customProperties = loader->getCustomProperties();
    // Nothing is offered when the loader kept no properties or the node's class cannot take them.
    if (!customProperties || customProperties->count() == 0 || !classOf(node).assigner)
        return;
    CCBMemberVariableAssigner* assigner = dynamic_cast<CCBMemberVariableAssigner*>(node);
    CCDictElement* element = NULL;
    CCDICT_FOREACH(customProperties, element)
    {
        // A value that is not a CCBValue is offered as null.
        CCBValue* value = dynamic_cast<CCBValue*>(element->getObject());
        const bool assigned = assigner->onAssignCCBCustomProperty(node, element->getStrKey(), value);
        if (!assigned && m_pCCBMemberVariableAssigner)
            m_pCCBMemberVariableAssigner->onAssignCCBCustomProperty(node, element->getStrKey(), value);
    }
}

CCNode* CCBReader::readSubFile(const std::string& ccbFileName, CCNode* pParent)
{
    // Any extension is replaced, so "menu.ccb" and "menu" both name menu.ccbi.
    const std::string name = deletePathExtension(ccbFileName.c_str()) + ".ccbi";
    if (!checkResourceName(name))
        return NULL;
    // The outermost layout is open too: it may embed kMaxSubFileDepth levels below it.
    if (m_openFiles.size() > kMaxSubFileDepth) {
        refuse("layouts embed one another deeper than %zu", kMaxSubFileDepth);
        return NULL;
    }
    CCFileUtils* fileUtils = CCFileUtils::sharedFileUtils();
    const std::string path = fileUtils->fullPathForFilename(name);
    // A path already in the chain of open files would recurse without end.
    if (std::find(m_openFiles.begin(), m_openFiles.end(), path) != m_openFiles.end()) {
        refuse("the embedded layout %s embeds itself", name.c_str());
        return NULL;
    }
    // Each embedded file is read once per read, however often it is named.
    auto cached = m_pBudget->subFiles.find(path);
    if (cached == m_pBudget->subFiles.end()) {
        // A file that cannot be read is cached as null too, so it is tried only once; the observer
        // hears only of files that were read.
        cached = m_pBudget->subFiles.emplace(path, CCData::readFile(path)).first;
        if (cached->second && s_fileReadObserver)
            s_fileReadObserver(path);
    }
    if (!cached->second) {
        stopReading();
        return NULL;
    }

    // A fresh reader with its own string cache, position and manager, sharing this read's budget
    // and depth.
    CCBReader* reader = new CCBReader(this);
    reader->autorelease();
    // The embedded layout is sized against its parent's content size, or the root container's size
    // when there is no parent.
    reader->getAnimationManager()->setRootContainerSize(m_pAnimationManager->getContainerSize(pParent));
    // Every use of the file in this read shares the cached bytes.
    reader->m_pData = cached->second;
    reader->m_pBytes = reader->m_pData->getBytes();
    reader->m_nSize = reader->m_pData->getSize();
    reader->m_nCurrentByte = 0;
    reader->m_nCurrentBit = 0;
    reader->m_pOwner = m_pOwner;
    reader->getAnimationManager()->setOwner(m_pOwner.get());
    reader->m_strFileName = name;
    // Its chain is this reader's chain plus its own path.
    reader->m_openFiles = m_openFiles;
    reader->m_openFiles.push_back(path);

    // No cleanup here; its manager joins the outermost read's dictionary.
    CCNode* ccbFileNode = reader->readFileWithCleanUp(false, m_pAnimationManagers.get());
    if (!ccbFileNode) {
        // A reason from inside gains the embedded file's name, as in "in menu.ccbi: nodes nest
        // deeper than 64".
        if (reader->m_strFailure.empty())
            stopReading();
        else
            refuse("in %s: %s", name.c_str(), reader->m_strFailure.c_str());
        return NULL;
    }

    CCBAnimationManager* manager = reader->getAnimationManager();
    // The embedded layout's auto-play sequence starts at once, without the script check the
    // outermost read makes.
    if (manager->getAutoPlaySequenceId() != -1)
        manager->runAnimationsForSequenceIdTweenDuration(manager->getAutoPlaySequenceId(), 0);

    // Owner names and nodes of an embedded script layout that has no owner pass up to this reader.
    if (reader->isJSControlled() && m_bJSControlled && !reader->m_pOwner) {
        m_ownerCallbackNames.insert(m_ownerCallbackNames.end(), reader->m_ownerCallbackNames.begin(),
                                    reader->m_ownerCallbackNames.end());
        m_pOwnerCallbackNodes->addObjectsFromArray(reader->m_pOwnerCallbackNodes.get());
        m_ownerOutletNames.insert(m_ownerOutletNames.end(), reader->m_ownerOutletNames.begin(),
                                  reader->m_ownerOutletNames.end());
        m_pOwnerOutletNodes->addObjectsFromArray(reader->m_pOwnerOutletNodes.get());
    }
    return ccbFileNode;
}

// ---- bounds ----

void CCBReader::refuse(const char* pReasonFormat, ...)
{
    // Only the first reason is kept; later refusals change nothing but the flag.
    if (!m_bFailed) {
        char reason[512];
        va_list args;
        va_start(args, pReasonFormat);
        // A reason longer than 511 characters is cut.
        std::vsnprintf(reason, sizeof reason, pReasonFormat, args);
        va_end(args);
        m_strFailure = reason;
    }
    m_bFailed = true;
}

bool CCBReader::checkCachedResourceName(const std::string& cached)
{
    // An entry matches by address and by the text kept with it: another string made later
    // at a freed one's address is checked anew.
    for (const auto& checked : m_checkedNames)
        if (checked.first == &cached && checked.second == cached)
            return true;
    // The check is of the path under the resource root, the path the file is loaded from.
    if (!checkResourceName(m_strCCBRootPath + cached))
        return false;
    m_checkedNames.emplace_back(&cached, cached);
    return true;
}

bool CCBReader::checkResourceName(const std::string& name)
{
    // A name the file utilities reject fails the read.
    if (CCFileUtils::isSafeResourceName(name))
        return true;
    refuse("the layout names the file '%s', which would leave the resources", name.c_str());
    return false;
}

// ---- primitive items ----

int CCBReader::readIntByBytes(bool pSigned)
{
    // After a failure, every read gives 0 and moves the cursor nowhere.
    if (m_bFailed)
        return 0;
    // The value is an Elias gamma code read from the least significant bit of each byte upward: n
    // zero bits, a one bit, then n bits of value.
    unsigned long byte = static_cast<unsigned long>(m_nCurrentByte);
    int bit = m_nCurrentBit;
    int numBits = 0;
    for (;;) {
        // A wider code cannot come from a 32-bit value.
        if (numBits > 32) {
            refuse("an Integer longer than 32 bits");
            return 0;
        }
        if (byte >= m_nSize) {
            refuse("the file ends inside a record");
            return 0;
        }
        // Bits below the current one are dropped, and the lowest set bit left ends the zeros.
        const unsigned int rest = unsigned(m_pBytes[byte]) >> bit;
        if (rest != 0) {
            // Worked example: byte 0b00010100 at bit 0 gives rest 20 and 2 zeros, so numBits is 2
            // and the value's bits start at bit 3.
            const int zeros = __builtin_ctz(rest);
            numBits += zeros;
            bit += zeros + 1;
            break;
        }
        // A byte with no set bit from the current one adds all its remaining bits to the count.
        numBits += 8 - bit;
        bit = 0;
        ++byte;
    }
    if (numBits > 32) {
        refuse("an Integer longer than 32 bits");
        return 0;
    }
    // When the marker was the byte's last bit, the value starts at the next byte.
    if (bit == 8) {
        bit = 0;
        ++byte;
    }
    // The marker becomes the value's top bit, so numBits 2 gives a code from 4 to 7.
    uint64_t current = uint64_t(1) << numBits;
    if (numBits > 0) {
        // The number of bytes that hold the value's bits: starting at bit 3 with 2 bits needs (3 +
        // 2 + 7) / 8 = 1.
        const unsigned long needed = (unsigned(bit) + unsigned(numBits) + 7) / 8;
        if (byte + needed > m_nSize) {
            refuse("the file ends inside a record");
            return 0;
        }
        uint64_t chunk = 0;
        for (unsigned long i = 0; i < needed; ++i)
            chunk |= uint64_t(m_pBytes[byte + i]) << (8 * i);
        // The first bit read is the value's highest.
        const uint32_t low = uint32_t(chunk >> bit);
        // In the example, bits 3 and 4 are 0 and 1, so current is 4 | 0b01 = 5.
        current |= uint64_t(reversedBits(low) >> (32 - numBits));
        byte += (unsigned(bit) + unsigned(numBits)) / 8;
        bit = (bit + numBits) % 8;
    }
    // A partly used byte is skipped, so the next item starts on a byte boundary.
    m_nCurrentByte = int(byte + (bit != 0 ? 1 : 0));
    m_nCurrentBit = 0;

    // decodedInt maps the code to the result, signed or unsigned as asked.
    return decodedInt(uint32_t(current), pSigned);
}

unsigned int CCBReader::refuseCount(unsigned int count)
{
    // The 0 returned stands in for the count, so it reads as nothing.
    if (!m_bFailed)
        refuse("a count of %u exceeds the %lu bytes left", count, bytesLeft());
    return 0;
}

unsigned char CCBReader::refuseByte()
{
    if (!m_bFailed)
        refuse("the file ends inside a record");
    return 0;
}

bool CCBReader::readBool()
{
    // Any nonzero byte is true.
    return readByte() != 0;
}

float CCBReader::readFullFloat()
{
    if (m_bFailed)
        return 0;
    if (bytesLeft() < 4) {
        refuse("the file ends inside a record");
        return 0;
    }
    const unsigned char* p = m_pBytes + m_nCurrentByte;
    // Little-endian whatever the host: bytes 00 00 80 3F give 0x3F800000, which is 1.0.
    const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    m_nCurrentByte += 4;
    float value = 0;
    // memcpy moves the bits into the float without breaking aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string CCBReader::readUTF8()
{
    const unsigned int b0 = readByte();
    const unsigned int b1 = readByte();
    // The length comes first, high byte first, so bytes 01 02 give 258.
    const unsigned long numBytes = b0 << 8 | b1;
    if (m_bFailed)
        return std::string();
    if (numBytes > bytesLeft()) {
        refuse("the file ends inside a string");
        return std::string();
    }
    const char* text = reinterpret_cast<const char*>(m_pBytes + m_nCurrentByte);
    m_nCurrentByte += int(numBytes);
    // The cursor moves past the full length, but the text stops at the first zero byte within it.
    return std::string(text, strnlen(text, numBytes));
}

const std::string& CCBReader::refuseCachedString(unsigned int index)
{
    // Static, so callers may keep the reference it returns.
    static const std::string empty;
    if (!m_bFailed)
        refuse("string %u is beyond the %zu strings of the cache", index, m_vStringCache.size());
    return empty;
}

// ---- resources named by the layout ----

CCSpriteFrame* CCBReader::spriteFrameFor(const std::string& spriteSheet, const std::string& spriteFile)
{
    // No file name, no frame.
    if (spriteFile.empty())
        return NULL;
    // With no sheet, the whole texture under the resource root becomes the frame.
    if (spriteSheet.empty()) {
        if (!checkCachedResourceName(spriteFile))
            return NULL;
        CCTexture2D* texture = textureFor(m_strCCBRootPath + spriteFile);
        if (!texture)
            return NULL;
        const CCSize size = texture->getContentSize();
        return CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height));
    }
    CCSpriteFrameCache* frameCache = CCSpriteFrameCache::sharedSpriteFrameCache();
    // A layout takes most of its frames from one sheet, named by one string of the cache.
    if (&spriteSheet != m_pLastSheet) {
        const std::string path = m_strCCBRootPath + spriteSheet;
        // The sheet may already be known to this reader or to any reader of this read; only an
        // unknown one is checked and loaded.
        if (m_loadedSpriteSheets.count(path) == 0 && m_pBudget->loadedSheets.count(path) == 0) {
            if (!checkResourceName(path))
                return NULL;
            frameCache->addSpriteFramesWithFile(path.c_str());
            m_loadedSpriteSheets.insert(path);
            m_pBudget->loadedSheets.insert(path);
        }
        m_pLastSheet = &spriteSheet;
    }
    // Null when the sheet has no frame of that name.
    return frameCache->spriteFrameByName(spriteFile.c_str());
}

// ---- script-controlled records ----

void CCBReader::addOwnerOutletName(const std::string& name)
{
    m_ownerOutletNames.push_back(name);
}

void CCBReader::addOwnerOutletNode(CCNode* node)
{
    if (node)
        m_pOwnerOutletNodes->addObject(node);
}

void CCBReader::addOwnerCallbackName(const std::string& name)
{
    m_ownerCallbackNames.push_back(name);
}

void CCBReader::addOwnerCallbackNode(CCNode* node)
{
    if (node)
        m_pOwnerCallbackNodes->addObject(node);
}

void CCBReader::addOwnerCallbackControlEvents(unsigned int events)
{
    // Stored as a CCInteger, after a cast to int.
    m_pOwnerOwnerCallbackControlEvents->addObject(CCInteger::create(int(events)));
}

void CCBReader::addDocumentCallbackName(const std::string& name)
{
    // The document's callbacks are kept in the manager, alongside the layout's root.
    m_pAnimationManager->addDocumentCallbackName(name);
}

void CCBReader::addDocumentCallbackNode(CCNode* node)
{
    m_pAnimationManager->addDocumentCallbackNode(node);
}

void CCBReader::addDocumentCallbackControlEvents(unsigned int events)
{
    m_pAnimationManager->addDocumentCallbackControlEvents(events);
}

CCArray* CCBReader::getOwnerOutletNames()
{
    // A new array on each call.
    return stringsOf(m_ownerOutletNames);
}

CCArray* CCBReader::getOwnerCallbackNames()
{
    return stringsOf(m_ownerCallbackNames);
}

// ---- text ----

std::string CCBReader::lastPathComponent(const char* pString)
{
    // Null reads as empty, and text without a slash is returned whole; "ui/menu.ccbi" gives
    // "menu.ccbi".
    const std::string path = pString ? pString : "";
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CCBReader::deletePathExtension(const char* pString)
{
    const std::string path = pString ? pString : "";
    // Everything before the last dot: "ui/menu.ccb" gives "ui/menu", and text with no dot is
    // returned unchanged.
    const size_t dot = path.find_last_of('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

bool CCBReader::endsWith(const char* pString, const char* pEnding)
{
    // Null on either side gives false.
    if (!pString || !pEnding)
        return false;
    const size_t length = std::strlen(pString), endingLength = std::strlen(pEnding);
    // An ending longer than the text gives false before any compare.
    return endingLength <= length && std::strcmp(pString + length - endingLength, pEnding) == 0;
}

} // namespace extension
} // namespace cc
