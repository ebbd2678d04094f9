#pragma once

// Writes .ccbi layout files (format version 5) from a description in plain structs: the
// tests, benchmarks, fuzz seeds and the sample resources all make their layouts with it.
// Strings go to the file's string cache in order of first use; floats take their shortest
// form. ByteWriter gives the primitive encodings on their own, for hand-made damage.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace layoutwriter {

// Property-type codes.
enum PropertyType {
    kPosition = 0,
    kSize = 1,
    kPoint = 2,
    kPointLock = 3,
    kScaleLock = 4,
    kDegrees = 5,
    kInteger = 6,
    kFloat = 7,
    kFloatVar = 8,
    kCheck = 9,
    kSpriteFrame = 10,
    kTexture = 11,
    kByte = 12,
    kColor3 = 13,
    kColor4FVar = 14,
    kFlip = 15,
    kBlendFunc = 16,
    kFntFile = 17,
    kText = 18,
    kFontTTF = 19,
    kIntegerLabeled = 20,
    kBlock = 21,
    kAnimation = 22,
    kCCBFile = 23,
    kString = 24,
    kBlockCCControl = 25,
    kFloatScale = 26,
    kFloatXY = 27,
};

// Easing codes of keyframes; 2 to 7 carry an option (rate or period).
enum Easing {
    kInstant = 0,
    kLinear = 1,
    kEaseIn = 2,
    kEaseOut = 3,
    kEaseInOut = 4,
    kElasticIn = 5,
    kElasticOut = 6,
    kElasticInOut = 7,
    kBounceIn = 8,
    kBounceOut = 9,
    kBounceInOut = 10,
    kBackIn = 11,
    kBackOut = 12,
    kBackInOut = 13,
};

// Targets of member assignments, callbacks and callback keyframes.
enum Target { kNoTarget = 0, kDocumentRoot = 1, kOwner = 2 };

// Platform byte of a property entry.
enum Platform { kAllPlatforms = 0, kIOS = 1, kMac = 2 };

// The primitive items, appended in order; every item but the bit code starts on a byte.
class ByteWriter {
public:
    void putByte(uint8_t value);
    void putBool(bool value) { putByte(value ? 1 : 0); }
    // The Integer bit code, unsigned and signed forms; v may reach 2^32.
    void putUnsigned(uint32_t value);
    void putSigned(int32_t value);
    // The shortest Float form: 0, 1, -1 and 0.5 as a type byte alone, whole numbers as a
    // signed Integer, anything else as 4 little-endian bytes.
    void putFloat(float value);
    // A Float with the given type byte: 0 to 3 write nothing more, 4 the value as a signed
    // Integer, anything else the 4 bytes.
    void putFloatAs(uint8_t typeByte, float value);
    // A string-cache entry: 2-byte big-endian length, then the bytes.
    void putString(const std::string& text);
    void append(const std::string& bytes) { m_bytes += bytes; }

    const std::string& bytes() const { return m_bytes; }

private:
    void putCode(uint64_t v);

    std::string m_bytes;
};

// The payload of a property or a keyframe, in the order its type stores it: floats for
// Float items, ints for Integers, Bools and Bytes, strings for cached strings.
struct Value {
    std::vector<float> floats;
    std::vector<int64_t> ints;
    std::vector<std::string> strings;
};

struct Property {
    int type = kInteger;
    std::string name;
    int platform = kAllPlatforms;
    Value value;
};

// Properties of each type; the arguments follow the stored order.
Property position(const std::string& name, float x, float y, int positionType = 0);
Property size(const std::string& name, float width, float height, int sizeType = 0);
Property point(const std::string& name, float x, float y);
Property pointLock(const std::string& name, float x, float y);
Property scaleLock(const std::string& name, float x, float y, int scaleType = 0);
Property degrees(const std::string& name, float value);
Property integer(const std::string& name, int value);
Property floatValue(const std::string& name, float value);
Property floatVar(const std::string& name, float value, float variance);
Property check(const std::string& name, bool value);
Property spriteFrame(const std::string& name, const std::string& sheet, const std::string& file);
Property texture(const std::string& name, const std::string& file);
Property byteValue(const std::string& name, uint8_t value);
Property color3(const std::string& name, uint8_t red, uint8_t green, uint8_t blue);
// value r, g, b, a, then the variance r, g, b, a.
Property color4FVar(const std::string& name, const std::vector<float>& eight);
Property flip(const std::string& name, bool x, bool y);
Property blendFunc(const std::string& name, uint32_t source, uint32_t destination);
Property fntFile(const std::string& name, const std::string& file);
Property text(const std::string& name, const std::string& text);
Property fontTTF(const std::string& name, const std::string& font);
Property integerLabeled(const std::string& name, int value);
Property block(const std::string& name, const std::string& selector, int target);
Property animation(const std::string& name, const std::string& file, const std::string& animationName);
Property ccbFile(const std::string& name, const std::string& file);
Property string(const std::string& name, const std::string& text);
Property blockCCControl(const std::string& name, const std::string& selector, int target, uint32_t events);
Property floatScale(const std::string& name, float value, int scaleType = 0);
Property floatXY(const std::string& name, float x, float y);

// One keyframe; its value is read by the type of the animated property that holds it
// (Position, ScaleLock, FloatXY: two floats; Degrees: a float; Check, Byte: an int;
// Color3: three ints; SpriteFrame: sheet and file; any other type: nothing).
struct Keyframe {
    float time = 0;
    int easing = kLinear;
    float option = 0;
    Value value;
};

Keyframe pairAt(float time, float x, float y, int easing = kLinear, float option = 0);
Keyframe floatAt(float time, float value, int easing = kLinear, float option = 0);
Keyframe intAt(float time, int value, int easing = kLinear, float option = 0);
Keyframe colorAt(float time, uint8_t red, uint8_t green, uint8_t blue, int easing = kLinear, float option = 0);
Keyframe frameAt(float time, const std::string& sheet, const std::string& file, int easing = kLinear);

struct AnimatedProperty {
    std::string name;
    int type = kPosition;
    std::vector<Keyframe> keyframes;
};

struct CallbackKeyframe {
    float time = 0;
    std::string name;
    int target = kDocumentRoot;
};

struct SoundKeyframe {
    float time = 0;
    std::string file;
    float pitch = 1;
    float pan = 0;
    float gain = 1;
};

struct Sequence {
    float duration = 0;
    std::string name;
    int id = 0;
    int chainedId = -1;
    std::vector<CallbackKeyframe> callbacks;
    std::vector<SoundKeyframe> sounds;
};

// A sequence without channels.
Sequence sequence(int id, const std::string& name, float duration, int chainedId = -1);

struct Node {
    std::string className;
    std::string controller;  // written only in script-controlled documents
    int memberType = kNoTarget;
    std::string memberName;
    // Per sequence id, the properties animated in it.
    std::vector<std::pair<int, std::vector<AnimatedProperty>>> animated;
    std::vector<Property> properties;
    std::vector<Property> extraProperties;
    std::vector<Node> children;

    Node() = default;
    explicit Node(std::string cls) : className(std::move(cls)) {}

    Node& with(Property property);
    Node& withExtra(Property property);
    Node& withChild(Node child);
    Node& member(int target, const std::string& name);
    Node& animate(int sequenceId, AnimatedProperty property);
};

struct Document {
    bool scriptControlled = false;
    std::vector<Sequence> sequences;
    int autoPlaySequenceId = -1;
    Node root;
};

// The file's bytes.
std::string write(const Document& document);
// Writes the file, making its folders; false when it cannot be written.
bool writeFile(const Document& document, const std::string& path);

} // namespace layoutwriter
