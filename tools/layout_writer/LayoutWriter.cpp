/*
 * Encodes a Document tree (sequences plus a root node with properties, animated keyframes and
 * children) into a compact binary layout and can save it to disk. ByteWriter turns integers into
 * self-delimiting bit codes padded to whole bytes, floats into a type byte with an optional
 * payload, and strings into a length-prefixed run of bytes. The builder functions pack each
 * property kind's arguments into a Value's floats, ints and strings at the positions
 * DocumentWriter::payload later reads. DocumentWriter writes the body first, replacing every
 * string with an index into a cache kept in first-use order, then puts the header and that cache
 * in front. writeFile creates missing parent folders before saving.
 */
#include "LayoutWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sys/stat.h>

namespace layoutwriter {

// ---- ByteWriter ----

void ByteWriter::putByte(uint8_t value)
{
    m_bytes.push_back(static_cast<char>(value));
}

// n zero bits, a one, then the n bits of v below its top bit, most significant first;
// bits fill each byte from its lowest; the code ends on a byte boundary.
void ByteWriter::putCode(uint64_t v)
{
    // n ends as the index of v's top set bit: for v = 5 (binary 101) the loop stops at n = 2,
    // since 5 >> 3 is 0.
    int n = 0;
    while ((v >> (n + 1)) != 0)
        ++n;
    // The code is 2n + 1 bits; for v = 5 they are 0,0,1,0,1, which set bits 2 and 4 of one byte,
    // giving 20. Every caller passes v of at least 1.
    std::vector<bool> bits(size_t(n), false);
    bits.push_back(true);
    for (int i = n - 1; i >= 0; --i)
        bits.push_back(((v >> i) & 1) != 0);
    // Each group of eight bits becomes one byte, the last padded with zero bits, so a code of 9 or
    // more bits (v of 16 or more) spans several bytes.
    for (size_t at = 0; at < bits.size(); at += 8) {
        uint8_t byte = 0;
        for (size_t b = 0; b < 8 && at + b < bits.size(); ++b)
            if (bits[at + b])
                byte = uint8_t(byte | (1u << b));
        putByte(byte);
    }
}

void ByteWriter::putUnsigned(uint32_t value)
{
    // The code cannot hold 0, so values shift up by one: 0 is written as code 1, the single byte
    // 1; the 64-bit sum keeps 4294967295 from wrapping.
    putCode(uint64_t(value) + 1);
}

void ByteWriter::putSigned(int32_t value)
{
    // Widening first lets -2147483648 be negated without overflow.
    const int64_t wide = value;
    // Non-negative values map to odd codes and negative ones to even codes: 0 gives 1, -1 gives 2,
    // 1 gives 3, 2 gives 5, so no code is 0.
    putCode(wide >= 0 ? uint64_t(wide) * 2 + 1 : uint64_t(-wide) * 2);
}

void ByteWriter::putFloat(float value)
{
    // Type bytes 0 to 3 mark the exact values 0, 1, -1 and 0.5 and carry nothing after the type
    // byte.
    if (value == 0)
        putFloatAs(0, value);
    else if (value == 1)
        putFloatAs(1, value);
    else if (value == -1)
        putFloatAs(2, value);
    else if (value == 0.5f)
        putFloatAs(3, value);
    else if (std::nearbyint(value) == value && std::fabs(value) < 1e9f)
        putFloatAs(4, value);
    else
        putFloatAs(5, value);
}

void ByteWriter::putFloatAs(uint8_t typeByte, float value)
{
    putByte(typeByte);
    // The type byte alone decides the payload, so the caller must pass a type that matches the
    // value.
    if (typeByte <= 3)
        return;
    if (typeByte == 4) {
        putSigned(int32_t(value));
        return;
    }
    // Type 5 copies the float's IEEE bits through memcpy and writes them lowest byte first, four
    // bytes in all.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        putByte(uint8_t(bits >> (8 * i)));
}

void ByteWriter::putString(const std::string& text)
{
    // The length goes as two bytes, high byte first, followed by the raw bytes with no terminator.
    putByte(uint8_t(text.size() >> 8));
    putByte(uint8_t(text.size()));
    m_bytes += text;
}

// ---- property builders ----

namespace {

// Position in the three vectors is the contract with DocumentWriter::payload: a position's x and y
// sit in floats[0] and floats[1] and its position type in ints[0].
Property make(int type, const std::string& name, std::vector<float> floats, std::vector<int64_t> ints = {},
              std::vector<std::string> strings = {})
{
    Property p;
    p.type = type;
    p.name = name;
    p.value.floats = std::move(floats);
    p.value.ints = std::move(ints);
    p.value.strings = std::move(strings);
    return p;
}

Keyframe keyframe(float time, int easing, float option, Value value)
{
    Keyframe k;
    k.time = time;
    k.easing = easing;
    k.option = option;
    k.value = std::move(value);
    return k;
}

} // namespace

Property position(const std::string& name, float x, float y, int positionType)
{
    return make(kPosition, name, {x, y}, {positionType});
}
Property size(const std::string& name, float width, float height, int sizeType)
{
    return make(kSize, name, {width, height}, {sizeType});
}
Property point(const std::string& name, float x, float y) { return make(kPoint, name, {x, y}); }
Property pointLock(const std::string& name, float x, float y) { return make(kPointLock, name, {x, y}); }
Property scaleLock(const std::string& name, float x, float y, int scaleType)
{
    return make(kScaleLock, name, {x, y}, {scaleType});
}
Property degrees(const std::string& name, float value) { return make(kDegrees, name, {value}); }
Property integer(const std::string& name, int value) { return make(kInteger, name, {}, {value}); }
Property floatValue(const std::string& name, float value) { return make(kFloat, name, {value}); }
Property floatVar(const std::string& name, float value, float variance)
{
    return make(kFloatVar, name, {value, variance});
}
Property check(const std::string& name, bool value) { return make(kCheck, name, {}, {value ? 1 : 0}); }
Property spriteFrame(const std::string& name, const std::string& sheet, const std::string& file)
{
    // The sheet is strings[0] and the file strings[1], the order payload caches them in.
    return make(kSpriteFrame, name, {}, {}, {sheet, file});
}
Property texture(const std::string& name, const std::string& file) { return make(kTexture, name, {}, {}, {file}); }
Property byteValue(const std::string& name, uint8_t value) { return make(kByte, name, {}, {value}); }
Property color3(const std::string& name, uint8_t red, uint8_t green, uint8_t blue)
{
    return make(kColor3, name, {}, {red, green, blue});
}
// payload reads exactly eight floats; missing ones are written as 0 there and extra ones are
// ignored.
Property color4FVar(const std::string& name, const std::vector<float>& eight) { return make(kColor4FVar, name, eight); }
Property flip(const std::string& name, bool x, bool y) { return make(kFlip, name, {}, {x ? 1 : 0, y ? 1 : 0}); }
Property blendFunc(const std::string& name, uint32_t source, uint32_t destination)
{
    return make(kBlendFunc, name, {}, {source, destination});
}
Property fntFile(const std::string& name, const std::string& file) { return make(kFntFile, name, {}, {}, {file}); }
Property text(const std::string& name, const std::string& text) { return make(kText, name, {}, {}, {text}); }
Property fontTTF(const std::string& name, const std::string& font) { return make(kFontTTF, name, {}, {}, {font}); }
Property integerLabeled(const std::string& name, int value) { return make(kIntegerLabeled, name, {}, {value}); }
Property block(const std::string& name, const std::string& selector, int target)
{
    // The selector sits in strings[0] and the target in ints[0]; payload writes the selector's
    // index first.
    return make(kBlock, name, {}, {target}, {selector});
}
Property animation(const std::string& name, const std::string& file, const std::string& animationName)
{
    return make(kAnimation, name, {}, {}, {file, animationName});
}
Property ccbFile(const std::string& name, const std::string& file) { return make(kCCBFile, name, {}, {}, {file}); }
Property string(const std::string& name, const std::string& text) { return make(kString, name, {}, {}, {text}); }
Property blockCCControl(const std::string& name, const std::string& selector, int target, uint32_t events)
{
    // events follows target as ints[1], the order payload writes them.
    return make(kBlockCCControl, name, {}, {target, events}, {selector});
}
Property floatScale(const std::string& name, float value, int scaleType)
{
    return make(kFloatScale, name, {value}, {scaleType});
}
Property floatXY(const std::string& name, float x, float y) { return make(kFloatXY, name, {x, y}); }

Keyframe pairAt(float time, float x, float y, int easing, float option)
{
    // Keyframe values reuse their property's Value layout, minus the type selector that a keyframe
    // never writes.
    return keyframe(time, easing, option, Value{{x, y}, {}, {}});
}
Keyframe floatAt(float time, float value, int easing, float option)
{
    return keyframe(time, easing, option, Value{{value}, {}, {}});
}
Keyframe intAt(float time, int value, int easing, float option)
{
    return keyframe(time, easing, option, Value{{}, {value}, {}});
}
Keyframe colorAt(float time, uint8_t red, uint8_t green, uint8_t blue, int easing, float option)
{
    return keyframe(time, easing, option, Value{{}, {red, green, blue}, {}});
}
Keyframe frameAt(float time, const std::string& sheet, const std::string& file, int easing)
{
    // The option is fixed at 0; it is written only when the easing lies between kEaseIn and
    // kElasticInOut.
    return keyframe(time, easing, 0, Value{{}, {}, {sheet, file}});
}

Sequence sequence(int id, const std::string& name, float duration, int chainedId)
{
    Sequence s;
    s.id = id;
    s.name = name;
    s.duration = duration;
    s.chainedId = chainedId;
    return s;
}

// Returns the node itself so calls can be chained while building a tree.
Node& Node::with(Property property)
{
    properties.push_back(std::move(property));
    return *this;
}

Node& Node::withExtra(Property property)
{
    extraProperties.push_back(std::move(property));
    return *this;
}

Node& Node::withChild(Node child)
{
    children.push_back(std::move(child));
    return *this;
}

Node& Node::member(int target, const std::string& name)
{
    memberType = target;
    memberName = name;
    return *this;
}

// Properties are grouped per sequence id in the order the ids first appear; a repeated id appends
// to its existing group instead of adding a second entry.
Node& Node::animate(int sequenceId, AnimatedProperty property)
{
    for (auto& entry : animated) {
        if (entry.first == sequenceId) {
            entry.second.push_back(std::move(property));
            return *this;
        }
    }
    animated.push_back({sequenceId, {std::move(property)}});
    return *this;
}

// ---- the file ----

namespace {

// Writes the body while collecting the string cache in order of first use; the cache is
// written in front of the body at the end (every item ends on a byte, so they join).
class DocumentWriter {
public:
    explicit DocumentWriter(const Document& document) : m_document(document) {}

    std::string write()
    {
        // The body is written before the head so that m_strings holds every string the body uses
        // by the time the cache is written.
        for (const Sequence& s : m_document.sequences)
            sequence(s);
        m_body.putSigned(m_document.autoPlaySequenceId);
        node(m_document.root);

        ByteWriter head;
        head.append("ibcc");
        head.putUnsigned(5);
        head.putBool(m_document.scriptControlled);
        head.putUnsigned(uint32_t(m_strings.size()));
        for (const std::string& s : m_strings)
            head.putString(s);
        // The sequence count ends the head, so it lands directly before the sequences that open
        // the body.
        head.putUnsigned(uint32_t(m_document.sequences.size()));
        return head.bytes() + m_body.bytes();
    }

private:
    void cached(const std::string& text)
    {
        // Each distinct string gets the next index on first use and later uses reuse it: names a,
        // b, a are written as indices 0, 1, 0, that is codes 1, 2, 1.
        auto found = m_index.find(text);
        if (found == m_index.end()) {
            found = m_index.emplace(text, uint32_t(m_strings.size())).first;
            m_strings.push_back(text);
        }
        m_body.putUnsigned(found->second);
    }

    // Missing entries read as 0 or an empty string, so a Value shorter than its type expects still
    // yields a full payload.
    static float f(const Value& v, size_t i) { return i < v.floats.size() ? v.floats[i] : 0.0f; }
    static int64_t n(const Value& v, size_t i) { return i < v.ints.size() ? v.ints[i] : 0; }
    static const std::string& s(const Value& v, size_t i)
    {
        // A static is returned so the reference stays valid after the call.
        static const std::string empty;
        return i < v.strings.size() ? v.strings[i] : empty;
    }

    // Field order is the order a reader must consume: duration, name, id, chained id, then the
    // counted callbacks and the counted sounds.
    void sequence(const Sequence& seq)
    {
        m_body.putFloat(seq.duration);
        cached(seq.name);
        m_body.putUnsigned(uint32_t(seq.id));
        m_body.putSigned(seq.chainedId);
        m_body.putUnsigned(uint32_t(seq.callbacks.size()));
        for (const CallbackKeyframe& k : seq.callbacks) {
            m_body.putFloat(k.time);
            cached(k.name);
            m_body.putUnsigned(uint32_t(k.target));
        }
        m_body.putUnsigned(uint32_t(seq.sounds.size()));
        for (const SoundKeyframe& k : seq.sounds) {
            m_body.putFloat(k.time);
            cached(k.file);
            m_body.putFloat(k.pitch);
            m_body.putFloat(k.pan);
            m_body.putFloat(k.gain);
        }
    }

    void keyframe(int type, const Keyframe& k)
    {
        m_body.putFloat(k.time);
        m_body.putUnsigned(uint32_t(k.easing));
        // The option is written only for easings from kEaseIn to kElasticInOut, so a reader must
        // check the easing before reading it.
        if (k.easing >= kEaseIn && k.easing <= kElasticInOut)
            m_body.putFloat(k.option);
        // Only these types carry a value in a keyframe; for the others a keyframe is just its
        // time, easing and optional option.
        switch (type) {
        case kPosition:
        case kScaleLock:
        case kFloatXY:
        case kDegrees:
        case kCheck:
        case kByte:
        case kColor3:
        case kSpriteFrame:
            // Passing true drops the trailing position or scale type from position and scale-lock
            // values.
            payload(type, k.value, true);
            break;
        default:
            break;  // the other types keep no value in keyframes
        }
    }

    void property(const Property& p)
    {
        // Each property is its type, its cached name, one platform byte and then the type's
        // payload.
        m_body.putUnsigned(uint32_t(p.type));
        cached(p.name);
        m_body.putByte(uint8_t(p.platform));
        payload(p.type, p.value, false);
    }

    // A keyframe's value is its property's payload without the position or scale type.
    void payload(int type, const Value& v, bool inKeyframe)
    {
        switch (type) {
        case kPosition:
        case kSize:
        case kScaleLock:
            m_body.putFloat(f(v, 0));
            m_body.putFloat(f(v, 1));
            // Position, size and scale lock end with their type selector, which keyframes omit.
            if (!inKeyframe)
                m_body.putUnsigned(uint32_t(n(v, 0)));
            break;
        case kPoint:
        case kPointLock:
        case kFloatVar:
        case kFloatXY:
            m_body.putFloat(f(v, 0));
            m_body.putFloat(f(v, 1));
            break;
        case kDegrees:
        case kFloat:
            m_body.putFloat(f(v, 0));
            break;
        case kInteger:
        case kIntegerLabeled:
            m_body.putSigned(int32_t(n(v, 0)));
            break;
        case kCheck:
            m_body.putBool(n(v, 0) != 0);
            break;
        case kFlip:
            m_body.putBool(n(v, 0) != 0);
            m_body.putBool(n(v, 1) != 0);
            break;
        case kByte:
            m_body.putByte(uint8_t(n(v, 0)));
            break;
        case kColor3:
            for (size_t i = 0; i < 3; ++i)
                m_body.putByte(uint8_t(n(v, i)));
            break;
        case kColor4FVar:
            for (size_t i = 0; i < 8; ++i)
                m_body.putFloat(f(v, i));
            break;
        case kBlendFunc:
            m_body.putUnsigned(uint32_t(n(v, 0)));
            m_body.putUnsigned(uint32_t(n(v, 1)));
            break;
        case kSpriteFrame:
        case kAnimation:
            // Two cached strings, in the order the builders store them.
            cached(s(v, 0));
            cached(s(v, 1));
            break;
        case kTexture:
        case kFntFile:
        case kText:
        case kFontTTF:
        case kCCBFile:
        case kString:
            cached(s(v, 0));
            break;
        case kBlock:
            cached(s(v, 0));
            m_body.putUnsigned(uint32_t(n(v, 0)));
            break;
        case kBlockCCControl:
            cached(s(v, 0));
            m_body.putUnsigned(uint32_t(n(v, 0)));
            m_body.putUnsigned(uint32_t(n(v, 1)));
            break;
        case kFloatScale:
            m_body.putFloat(f(v, 0));
            m_body.putUnsigned(uint32_t(n(v, 0)));
            break;
        default:
            break;  // a type the format does not have: no payload
        }
    }

    void node(const Node& record)
    {
        cached(record.className);
        // The controller name appears only when scriptControlled is set, the same flag the head
        // records, so reader and writer agree on its presence.
        if (m_document.scriptControlled)
            cached(record.controller);
        m_body.putUnsigned(uint32_t(record.memberType));
        // The member name is written only when the member type is not kNoTarget.
        if (record.memberType != kNoTarget)
            cached(record.memberName);

        // Animations come as a count of sequences, then per sequence its id, its property count
        // and each property's name, type and keyframes.
        m_body.putUnsigned(uint32_t(record.animated.size()));
        for (const auto& entry : record.animated) {
            m_body.putUnsigned(uint32_t(entry.first));
            m_body.putUnsigned(uint32_t(entry.second.size()));
            for (const AnimatedProperty& p : entry.second) {
                cached(p.name);
                m_body.putUnsigned(uint32_t(p.type));
                m_body.putUnsigned(uint32_t(p.keyframes.size()));
                for (const Keyframe& k : p.keyframes)
                    keyframe(p.type, k);
            }
        }

        // Both counts precede both lists, so a reader knows where ordinary properties end and
        // extra ones begin.
        m_body.putUnsigned(uint32_t(record.properties.size()));
        m_body.putUnsigned(uint32_t(record.extraProperties.size()));
        for (const Property& p : record.properties)
            property(p);
        for (const Property& p : record.extraProperties)
            property(p);

        m_body.putUnsigned(uint32_t(record.children.size()));
        // Children follow their parent depth first, each as a full node record.
        for (const Node& child : record.children)
            node(child);
    }

    const Document& m_document;
    ByteWriter m_body;
    std::vector<std::string> m_strings;
    std::map<std::string, uint32_t> m_index;
};

bool makeDirs(const std::string& folder)
{
    // Creates every prefix that ends before a '/', then the whole path; starting at index 1 keeps
    // an absolute path from trying the empty prefix, so "/a/b" makes "/a" and then "/a/b".
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at == folder.size() || folder[at] == '/') {
            const std::string part = folder.substr(0, at);
            // A failed mkdir is accepted when the path already exists as a folder; anything else,
            // such as a file in the way, returns false.
            if (::mkdir(part.c_str(), 0755) != 0) {
                struct stat info;
                if (::stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
                    return false;
            }
        }
    }
    return true;
}

} // namespace

std::string write(const Document& document)
{
    return DocumentWriter(document).write();
}

bool writeFile(const Document& document, const std::string& path)
{
    const size_t slash = path.rfind('/');
    // Folders are made only when the path has a slash past its first character, so "name.bin" and
    // "/name.bin" skip this step.
    if (slash != std::string::npos && slash > 0 && !makeDirs(path.substr(0, slash)))
        return false;
    // The whole document is encoded in memory before the file is opened.
    const std::string bytes = write(document);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Both the write and fclose must succeed, since buffered bytes may fail to reach the file only
    // when it is closed.
    return std::fclose(file) == 0 && written;
}

} // namespace layoutwriter
