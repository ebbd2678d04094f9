#pragma once

#include <endian.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCRefPtr.h"

namespace cc {

class CCNode;
class CCSpriteFrame;
class CCTexture2D;

namespace extension {

class CCBAnimationManager;
class CCBSequence;
class CCBSequenceProperty;
class CCBKeyframe;
class CCNodeLoader;
class CCNodeLoaderLibrary;

enum { kCCBVersion = 5 };

// Property-type codes of the file.
enum {
    kCCBPropTypePosition = 0,
    kCCBPropTypeSize,
    kCCBPropTypePoint,
    kCCBPropTypePointLock,
    kCCBPropTypeScaleLock,
    kCCBPropTypeDegrees,
    kCCBPropTypeInteger,
    kCCBPropTypeFloat,
    kCCBPropTypeFloatVar,
    kCCBPropTypeCheck,
    kCCBPropTypeSpriteFrame,
    kCCBPropTypeTexture,
    kCCBPropTypeByte,
    kCCBPropTypeColor3,
    kCCBPropTypeColor4FVar,
    kCCBPropTypeFlip,
    kCCBPropTypeBlendFunc,
    kCCBPropTypeFntFile,
    kCCBPropTypeText,
    kCCBPropTypeFontTTF,
    kCCBPropTypeIntegerLabeled,
    kCCBPropTypeBlock,
    kCCBPropTypeAnimation,
    kCCBPropTypeCCBFile,
    kCCBPropTypeString,
    kCCBPropTypeBlockCCControl,
    kCCBPropTypeFloatScale,
    kCCBPropTypeFloatXY,
};

// Type bytes of a Float.
enum { kCCBFloat0 = 0, kCCBFloat1, kCCBFloatMinus1, kCCBFloat05, kCCBFloatInteger, kCCBFloatFull };

enum { kCCBPlatformAll = 0, kCCBPlatformIOS, kCCBPlatformMac };

// Targets of member assignments, callbacks and callback keyframes.
enum { kCCBTargetTypeNone = 0, kCCBTargetTypeDocumentRoot = 1, kCCBTargetTypeOwner = 2 };

enum {
    kCCBKeyframeEasingInstant = 0,
    kCCBKeyframeEasingLinear,
    kCCBKeyframeEasingCubicIn,
    kCCBKeyframeEasingCubicOut,
    kCCBKeyframeEasingCubicInOut,
    kCCBKeyframeEasingElasticIn,
    kCCBKeyframeEasingElasticOut,
    kCCBKeyframeEasingElasticInOut,
    kCCBKeyframeEasingBounceIn,
    kCCBKeyframeEasingBounceOut,
    kCCBKeyframeEasingBounceInOut,
    kCCBKeyframeEasingBackIn,
    kCCBKeyframeEasingBackOut,
    kCCBKeyframeEasingBackInOut,
};

enum {
    kCCBPositionTypeRelativeBottomLeft = 0,
    kCCBPositionTypeRelativeTopLeft,
    kCCBPositionTypeRelativeTopRight,
    kCCBPositionTypeRelativeBottomRight,
    kCCBPositionTypePercent,
    kCCBPositionTypeMultiplyResolution,
};

enum {
    kCCBSizeTypeAbsolute = 0,
    kCCBSizeTypePercent,
    kCCBSizeTypeRelativeContainer,
    kCCBSizeTypeHorizontalPercent,
    kCCBSizeTypeVerticalPercent,
    kCCBSizeTypeMultiplyResolution,
};

enum { kCCBScaleTypeAbsolute = 0, kCCBScaleTypeMultiplyResolution };

namespace ccbdetail {
// Each byte's bits in the opposite order.
struct ReversedBytes {
    unsigned char bytes[256];
    constexpr ReversedBytes() : bytes()
    {
        for (int i = 0; i < 256; ++i) {
            int reversed = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (i >> bit & 1)
                    reversed |= 0x80 >> bit;
            bytes[i] = static_cast<unsigned char>(reversed);
        }
    }
};
inline constexpr ReversedBytes kReversedBytes{};

// The code (the value plus one, or the signed value zig-zagged) of each byte that holds a
// whole Integer, zero for the others: n zero bits, a one and the n bits below it, highest
// first, from the lowest bit up, for n up to 3.
struct ShortCodes {
    unsigned char codes[256];
    constexpr ShortCodes() : codes()
    {
        for (int byte = 1; byte < 256; ++byte) {
            int zeros = 0;
            while (!(byte >> zeros & 1))
                ++zeros;
            if (2 * zeros + 1 > 8)
                continue;
            int code = 1;
            for (int i = 0; i < zeros; ++i)
                code = code << 1 | (byte >> (zeros + 1 + i) & 1);
            codes[byte] = static_cast<unsigned char>(code);
        }
    }
};
inline constexpr ShortCodes kShortCodes{};
} // namespace ccbdetail

// Reads one .ccbi layout into a tree of nodes made by the library's loaders, binds named
// nodes, callbacks and custom properties to the document root, the owner or the fallback
// protocols, reads embedded layouts with readers of its own and fills the layout's
// timeline player. Reading is bounded: every primitive read checks the bytes left,
// counts cannot exceed them, nesting and embedding are capped and an embedding cycle is
// refused. A file that cannot be read whole gives null and one log line saying why.
class CCBReader : public CCObject {
public:
    // What one read may make, across every layout it embeds: past these the read is
    // refused, so a small file cannot ask for millions of nodes or keyframes.
    static const unsigned int kMaxNodes = 20000;
    static const unsigned int kMaxKeyframes = 100000;
    static const unsigned int kMaxParticles = 100000;

    CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary, CCBMemberVariableAssigner* pCCBMemberVariableAssigner = NULL,
              CCBSelectorResolver* pCCBSelectorResolver = NULL, CCNodeLoaderListener* pCCNodeLoaderListener = NULL);
    // The reader of an embedded layout: the parent's library, fallbacks, root path and
    // loaded sprite sheets.
    explicit CCBReader(CCBReader* pCCBReader);
    ~CCBReader() override;

    bool init();

    // With no owner, in a container the size of the window.
    CCNode* readNodeGraphFromFile(const char* pCCBFileName);
    // ".ccbi" is added to a name that does not end with it; null when the name is empty,
    // the file cannot be read or the layout is damaged.
    CCNode* readNodeGraphFromFile(const char* pCCBFileName, CCObject* pOwner, const CCSize& parentSize);
    CCNode* readNodeGraphFromData(CCData* pData, CCObject* pOwner, const CCSize& parentSize);
    // Header, string cache, sequences and the node tree; the roots read go into
    // pAnimationManagers with their timeline players.
    CCNode* readFileWithCleanUp(bool bCleanUp, CCDictionary* pAnimationManagers);
    // Clears the user object of the node and of every descendant.
    void cleanUpNodeGraph(CCNode* pNode);
    // An embedded layout named by a CCBFile property, read by a sub-reader in a container
    // the size of pParent (the placeholder's parent); null when it cannot be read, which
    // fails this read too.
    CCNode* readSubFile(const std::string& ccbFileName, CCNode* pParent);

    // The resolution scale of every reader (1 until set): multiplies positions, sizes and
    // scales stored with a multiply-resolution type.
    static float getResolutionScale();
    static void setResolutionScale(float scale);

    // Told of each layout file read, the outermost and each embedded one, with its full
    // path; for tests that check which layouts a road shows. Empty: nobody.
    using FileReadObserver = std::function<void(const std::string& path)>;
    static void setFileReadObserver(FileReadObserver observer);

    // Primitive items at the current position. After a read failed they answer 0 or
    // empty and the failure stays. Every property costs several of them: the common
    // cases are decoded inline, the rest (and every refusal) out of line.
    int readInt(bool pSigned)
    {
        // Most Integers of a layout (types, counts, small indices) fit in their byte.
        const unsigned long byte = static_cast<unsigned long>(m_nCurrentByte);
        if (!m_bFailed && m_nCurrentBit == 0 && m_nCurrentByte >= 0 && byte < m_nSize) {
            if (const unsigned int code = ccbdetail::kShortCodes.codes[m_pBytes[byte]]) {
                m_nCurrentByte = int(byte + 1);
                return decodedInt(code, pSigned);
            }
        }
        int value = 0;
        return readIntInWindow(pSigned, value) ? value : readIntByBytes(pSigned);
    }
    float readFloat()
    {
        switch (readByte()) {
        case kCCBFloat0:
            return 0;
        case kCCBFloat1:
            return 1;
        case kCCBFloatMinus1:
            return -1;
        case kCCBFloat05:
            return 0.5f;
        case kCCBFloatInteger:
            return float(readInt(true));
        default:
            return readFullFloat();
        }
    }
    unsigned char readByte()
    {
        if (!m_bFailed && m_nCurrentByte >= 0 && static_cast<unsigned long>(m_nCurrentByte) < m_nSize)
            return m_pBytes[m_nCurrentByte++];
        return refuseByte();
    }
    bool readBool();
    std::string readUTF8();
    const std::string& readCachedString()
    {
        const unsigned int index = unsigned(readInt(false));
        if (!m_bFailed && index < m_vStringCache.size())
            return m_vStringCache[index];
        return refuseCachedString(index);
    }
    // An unsigned count of items of at least a byte each: more than the bytes left fails
    // the read.
    unsigned int readCount()
    {
        const unsigned int count = unsigned(readInt(false));
        if (!m_bFailed && count <= bytesLeft())
            return count;
        return refuseCount(count);
    }

    // The failure state of the read. refuse records the reason to log (the first one
    // wins); stopReading fails without one, where the line was logged already.
    bool hasFailed() const { return m_bFailed; }
    void refuse(const char* pReasonFormat, ...) __attribute__((format(printf, 2, 3)));
    void stopReading() { m_bFailed = true; }
    const std::string& getFailureReason() const { return m_strFailure; }
    // A file name from the layout that may be looked up: one that could leave the
    // resource folders fails the read.
    bool checkResourceName(const std::string& name);
    // The same for a name of the string cache under the root path, checked once a read:
    // a layout names its font or texture files again and again.
    bool checkCachedResourceName(const std::string& cached);
    // The layout being read, as log lines name it.
    const std::string& getFileName() const { return m_strFileName; }

    // Counts particles an emitter of the read asks for against the read's budget; false,
    // failing the read, past it.
    bool chargeParticles(unsigned int count);
    // A texture named by the layout, looked up once per read: a missing one is not asked
    // for again (its one line is logged already).
    CCTexture2D* textureFor(const std::string& path);

    // A sprite frame named by a layout: from the sheet (loaded once per reader) or, without
    // a sheet, the whole image file; null when the file is empty or nothing is found.
    CCSpriteFrame* spriteFrameFor(const std::string& spriteSheet, const std::string& spriteFile);

    CCBAnimationManager* getAnimationManager() const { return m_pAnimationManager.get(); }
    // Retains the new manager, releases the old one.
    void setAnimationManager(CCBAnimationManager* pAnimationManager);
    CCDictionary* getAnimationManagers() const { return m_pAnimationManagers.get(); }
    CCBMemberVariableAssigner* getCCBMemberVariableAssigner() const { return m_pCCBMemberVariableAssigner; }
    CCBSelectorResolver* getCCBSelectorResolver() const { return m_pCCBSelectorResolver; }
    // Whether the node being read animates the property; false between node records.
    bool isAnimatedProperty(const char* name) const;
    std::set<std::string>& getLoadedSpriteSheet() { return m_loadedSpriteSheets; }
    CCObject* getOwner() const { return m_pOwner.get(); }
    const std::string& getCCBRootPath() const { return m_strCCBRootPath; }
    bool isJSControlled() const { return m_bJSControlled; }

    // The records of script-controlled layouts.
    void addOwnerOutletName(const std::string& name);
    void addOwnerOutletNode(CCNode* node);
    void addOwnerCallbackName(const std::string& name);
    void addOwnerCallbackNode(CCNode* node);
    void addOwnerCallbackControlEvents(unsigned int events);
    void addDocumentCallbackName(const std::string& name);
    void addDocumentCallbackNode(CCNode* node);
    void addDocumentCallbackControlEvents(unsigned int events);
    // New autoreleased arrays of CCString copies of the names.
    CCArray* getOwnerOutletNames();
    CCArray* getOwnerCallbackNames();
    CCArray* getOwnerOutletNodes() const { return m_pOwnerOutletNodes.get(); }
    CCArray* getOwnerCallbackNodes() const { return m_pOwnerCallbackNodes.get(); }
    CCArray* getOwnerCallbackControlEvents() const { return m_pOwnerOwnerCallbackControlEvents.get(); }
    // Script-controlled reads: the layout roots and their timeline players, in step.
    CCArray* getNodesWithAnimationManagers() const { return m_pNodesWithAnimationManagers.get(); }
    CCArray* getAnimationManagersForNodes() const { return m_pAnimationManagersForNodes.get(); }

    // The part after the last "/", or the whole text.
    static std::string lastPathComponent(const char* pString);
    // The part before the last ".", or the whole text.
    static std::string deletePathExtension(const char* pString);
    // Case-sensitive; false when the suffix is longer than the text.
    static bool endsWith(const char* pString, const char* pEnding);

private:
    CCBReader(const CCBReader&) = delete;
    CCBReader& operator=(const CCBReader&) = delete;

    bool readHeader();
    bool readStringCache();
    bool readSequences();
    CCNode* readNodeGraph(CCNode* pParent);
    // The library's loader of a class name from the string cache.
    CCNodeLoader* loaderFor(const std::string& className);
    CCRefPtr<CCBKeyframe> readKeyframe(int type);
    bool readCallbackKeyframesForSeq(CCBSequence* seq);
    bool readSoundKeyframesForSeq(CCBSequence* seq);
    // The keyframes of a callback or sound channel; null for none or a failed read.
    CCBSequenceProperty* readChannel(bool sounds);
    // A callback keyframe's name and target type, a sound keyframe's file, pitch, pan and
    // gain, as texts; null when the read failed.
    CCArray* readCallbackValue();
    CCArray* readSoundValue();
    // The node's keyframed properties, after the count of its sequences (above 0).
    bool readAnimatedProperties(CCNode* node, unsigned int numSequence);
    // Member binding and custom properties of a node just read.
    void bindMember(CCNode* node, int memberType, const std::string& memberName);
    void offerCustomProperties(CCNode* node, CCNodeLoader* loader);
    // A CCBFile placeholder makes way for the root of its embedded layout.
    CCNode* replacePlaceholder(CCNode* placeholder, CCNode* pParent);
    unsigned long bytesLeft() const
    {
        if (m_nCurrentByte < 0 || static_cast<unsigned long>(m_nCurrentByte) >= m_nSize)
            return 0;
        return m_nSize - static_cast<unsigned long>(m_nCurrentByte);
    }
    unsigned int refuseCount(unsigned int count);
    // An Integer whose code lies in the eight bytes at hand (every code of up to 28 bits
    // does): an Elias gamma code, n zero bits, a one, then the n bits below it, highest
    // first, taken from the lowest bit of each byte up and ending on a byte boundary.
    // Out of line: copied into every property's reader, the longer codes' path made them
    // too large for the instruction cache a node's read runs through, for few codes.
    __attribute__((noinline)) bool readIntInWindow(bool pSigned, int& value)
    {
        const unsigned long byte = static_cast<unsigned long>(m_nCurrentByte);
        if (m_bFailed || m_nCurrentByte < 0 || byte + 8 > m_nSize)
            return false;
        const int bit = m_nCurrentBit;
        uint64_t window;
        std::memcpy(&window, m_pBytes + byte, sizeof window);
        window = le64toh(window) >> bit;
        const int zeros = window ? __builtin_ctzll(window) : 64;
        if (bit + 2 * zeros + 1 > 64 || zeros > 32)
            return false;
        uint64_t current = uint64_t(1) << zeros;
        // Most codes are short: their bits are turned round by a table.
        if (zeros > 8)
            current |= uint64_t(reversedBits(uint32_t(window >> (zeros + 1))) >> (32 - zeros));
        else if (zeros > 0)
            current |= uint64_t(ccbdetail::kReversedBytes.bytes[(window >> (zeros + 1)) & 0xFF] >> (8 - zeros));
        const int used = bit + 2 * zeros + 1;
        m_nCurrentByte = int(byte + unsigned(used + 7) / 8);
        m_nCurrentBit = 0;
        value = decodedInt(uint32_t(current), pSigned);
        return true;
    }
    // The same a byte at a time, near the end of the bytes or for a code too long.
    int readIntByBytes(bool pSigned);
    float readFullFloat();
    unsigned char refuseByte();
    const std::string& refuseCachedString(unsigned int index);
    // An Integer from its code (the value plus one for unsigned ones; signed ones zig-zag:
    // 2n + 1 for n >= 0, -2n below).
    static int decodedInt(uint32_t code, bool isSigned)
    {
        if (!isSigned)
            return int(code - 1);
        if (code & 1)
            return int(code / 2);
        return -int(code / 2);
    }
    // The 32 bits in the opposite order.
    static uint32_t reversedBits(uint32_t value)
    {
        value = (value >> 1 & 0x55555555u) | (value & 0x55555555u) << 1;
        value = (value >> 2 & 0x33333333u) | (value & 0x33333333u) << 2;
        value = (value >> 4 & 0x0F0F0F0Fu) | (value & 0x0F0F0F0Fu) << 4;
        return __builtin_bswap32(value);
    }
    // Starts the budget of a new outermost read.
    void beginRead();
    bool chargeKeyframes(unsigned int count);

    // Shared by the reader of a layout and the readers of the layouts it embeds.
    struct ReadBudget {
        unsigned int nodes = 0;
        unsigned int keyframes = 0;
        unsigned int particles = 0;
        // Embedded layouts' bytes, read once per read (null: could not be read).
        std::map<std::string, CCRefPtr<CCData>> subFiles;
        // Files looked up in vain, and sprite sheets loaded, during the read.
        std::set<std::string> missing;
        std::set<std::string> loadedSheets;
    };

    CCRefPtr<CCData> m_pData;
    const unsigned char* m_pBytes;
    unsigned long m_nSize;
    int m_nCurrentByte;
    int m_nCurrentBit;

    // In pieces of a few hundred bytes: one block for all of a screen's strings would be
    // the read's first largish one, which makes the allocator merge every small block the
    // last screen freed. Its strings stay where they are while it grows.
    std::deque<std::string> m_vStringCache;
    std::set<std::string> m_loadedSpriteSheets;

    CCRefPtr<CCObject> m_pOwner;
    CCRefPtr<CCBAnimationManager> m_pAnimationManager;
    CCRefPtr<CCDictionary> m_pAnimationManagers;
    // The names (in the string cache) the node being read animates; a node animates few.
    std::vector<const std::string*> m_animatedProps;
    // Loaders already found for class names of the string cache.
    std::vector<std::pair<const std::string*, CCNodeLoader*>> m_loadersByName;
    // Names of the string cache that checkCachedResourceName let through.
    std::vector<std::pair<const std::string*, std::string>> m_checkedNames;
    // The sheet name of the cache whose frames were last looked up, known loaded.
    const std::string* m_pLastSheet = NULL;

    CCRefPtr<CCNodeLoaderLibrary> m_pCCNodeLoaderLibrary;
    CCNodeLoaderListener* m_pCCNodeLoaderListener;
    CCBMemberVariableAssigner* m_pCCBMemberVariableAssigner;
    CCBSelectorResolver* m_pCCBSelectorResolver;

    std::vector<std::string> m_ownerOutletNames;
    CCRefPtr<CCArray> m_pOwnerOutletNodes;
    CCRefPtr<CCArray> m_pNodesWithAnimationManagers;
    CCRefPtr<CCArray> m_pAnimationManagersForNodes;
    std::vector<std::string> m_ownerCallbackNames;
    CCRefPtr<CCArray> m_pOwnerCallbackNodes;
    CCRefPtr<CCArray> m_pOwnerOwnerCallbackControlEvents;

    std::string m_strCCBRootPath;
    bool m_bJSControlled;

    // Bounds of the read.
    bool m_bFailed;
    std::string m_strFailure;
    std::string m_strFileName;
    // Full paths of the layouts being read, outermost first: an embedding cycle shows here.
    std::vector<std::string> m_openFiles;
    // Node records open on the way down, counted across embedded layouts.
    int m_nDepth;
    std::shared_ptr<ReadBudget> m_pBudget;
};

} // namespace extension
} // namespace cc
