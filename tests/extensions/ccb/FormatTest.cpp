// The file format: the writer's bytes, primitive items decoded from hand-made bytes, and
// the conversions of positions, sizes and scales against their container.
#include "CcbTestSupport.h"

#include <cstdint>
#include <cstring>

namespace ccbtest {
namespace {

using FormatTest = CcbTest;

std::string hex(const std::string& bytes)
{
    // Each byte is split into its high and low four bits, and each half is looked up here, so 0xEC
    // prints as "EC". Iterating as unsigned char keeps bytes of 0x80 and above from dragging sign
    // bits into the shift.
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string floatBytes(float value)
{
    uint32_t bits = 0;
    // memcpy copies the float's bit pattern without breaking aliasing rules. The shifts then emit
    // it lowest byte first whatever the host's order, so 2.25f (bits 0x40100000) gives 00 00 10
    // 40, as in the writer's output further down.
    std::memcpy(&bits, &value, 4);
    return std::string{char(bits), char(bits >> 8), char(bits >> 16), char(bits >> 24)};
}

// A file put together item by item: one sequence whose id field is `sequenceId` as given,
// and a plain root node with one property of `type` whose payload is given.
std::string handMade(const std::string& sequenceId, int type, const std::string& name, const std::string& payload)
{
    // The cache holds three strings that the fields below refer to by index: 0 is "CCNode" for the
    // class, 1 is the property's name and 2 is the sequence's name.
    lw::ByteWriter w;
    w.append("ibcc");
    w.putUnsigned(5);
    w.putBool(false);
    w.putUnsigned(3);
    w.putString("CCNode");
    w.putString(name);
    w.putString("timeline");
    w.putUnsigned(1);
    w.putFloat(1);
    w.putUnsigned(2);
    // The id bytes go in raw rather than through putUnsigned, so a row can feed codes the writer
    // never makes, such as 0xEC with its unused high bits set.
    w.append(sequenceId);
    w.putSigned(-1);
    w.putUnsigned(0);
    w.putUnsigned(0);
    w.putSigned(-1);
    w.putUnsigned(0);  // class "CCNode"
    w.putUnsigned(0);  // no member
    w.putUnsigned(0);  // nothing animated
    // One property of the first kind follows and none of the second.
    w.putUnsigned(1);
    w.putUnsigned(0);
    w.putUnsigned(uint32_t(type));
    // Name index 1 is `name`, so the payload lands on whichever property the test names, such as
    // "tag" or "rotation".
    w.putUnsigned(1);
    w.putByte(0);
    // Like the id, the payload goes in raw, so an unusual encoding reaches the reader unchanged.
    w.append(payload);
    w.putUnsigned(0);  // no children
    return w.bytes();
}

TEST_F(FormatTest, TheSmallestLayoutIsTwentyThreeBytesAndReadsAsOnePlainNode)
{
    const std::string bytes = lw::write(document(lw::Node("CCNode")));
    // 0C is version 5 and 02 counts the one cached string. The two bytes before "CCNode" are its
    // length, 6, high byte first. The trailing 01 bytes are unsigned zeros placed around one
    // signed -1, written 02.
    EXPECT_EQ(hex(bytes), "69 62 63 63 0C 00 02 00 06 43 43 4E 6F 64 65 01 02 01 01 01 01 01 01");

    CCNode* root = read(bytes);
    ASSERT_NE(root, nullptr);
    // Class "CCNode" yields exactly a CCNode, not a subclass.
    EXPECT_EQ(typeid(*root), typeid(CCNode));
    EXPECT_EQ(root->getChildrenCount(), 0u);
    CCBAnimationManager* manager = managerOf(root);
    ASSERT_NE(manager, nullptr);
    // The manager exists even with no sequences: it has no auto-play id (-1) and nothing running.
    EXPECT_EQ(manager->getAutoPlaySequenceId(), -1);
    EXPECT_EQ(manager->getSequences()->count(), 0u);
    EXPECT_EQ(manager->getRunningSequence(), nullptr);
    EXPECT_TRUE(lines.empty());
}

TEST_F(FormatTest, IntegersDecodeInBothFormsAndEndOnAByte)
{
    struct Row {
        std::string bytes;
        int unsignedValue, signedValue;
    };
    // 0xEC is 0x0C with its three unused high bits set: they are skipped.
    const Row rows[] = {{"\x01", 0, 0},          {"\x02", 1, -1},         {"\x06", 2, 1},  {"\x04", 3, -2},
                        {"\x0C", 5, -3},         {std::string("\x70\x00", 2), 27, -14}, {"\xEC", 5, -3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(hex(row.bytes));
        // The same bytes go in twice: as the sequence id, read unsigned, and as the tag payload,
        // read signed, so each row checks both readings of one code. Worked: 5 plus one is binary
        // 110, written as two zero bits and then 110 from bit 0 upward, giving 0x0C. Signed values
        // interleave with their negatives, so -3 maps to unsigned 5 and shares that byte.
        CCNode* root = read(handMade(row.bytes, lw::kInteger, "tag", row.bytes));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(static_cast<CCBSequence*>(managerOf(root)->getSequences()->objectAtIndex(0))->getSequenceId(),
                  row.unsignedValue);
        EXPECT_EQ(root->getTag(), row.signedValue);
    }

    // Long codes cross bytes: up to 32 zero bits, the one and 32 bits below it (nine bytes).
    for (int32_t v : {1000, 1000000, -1000000, INT32_MAX, INT32_MIN + 1}) {
        // The signed and unsigned codes of v can differ in length, yet both must decode back to v.
        // The id goes through the unsigned reader and is compared as int; the tag goes through the
        // signed reader.
        lw::ByteWriter asSigned, asUnsigned;
        asSigned.putSigned(v);
        asUnsigned.putUnsigned(uint32_t(v));
        SCOPED_TRACE(hex(asSigned.bytes()) + " / " + hex(asUnsigned.bytes()));
        CCNode* root = read(handMade(asUnsigned.bytes(), lw::kInteger, "tag", asSigned.bytes()));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(static_cast<CCBSequence*>(managerOf(root)->getSequences()->objectAtIndex(0))->getSequenceId(), v);
        EXPECT_EQ(root->getTag(), v);
    }

    // Every length of code, at its shortest and longest value: the codes of a byte, of the
    // eight bytes at hand and of the bytes read one at a time decode alike.
    for (int zeros = 0; zeros < 32; ++zeros) {
        // A code with `zeros` leading zeros holds the values 2^zeros - 1 through 2^(zeros+1) - 2,
        // so two zeros cover 3 to 6. The 64-bit shift keeps zeros = 31 defined; there the longest
        // value is 0xFFFFFFFE.
        const uint32_t shortest = uint32_t((uint64_t(1) << zeros) - 1);
        const uint32_t longest = uint32_t((uint64_t(1) << (zeros + 1)) - 2);
        for (uint32_t v : {shortest, longest}) {
            lw::ByteWriter asUnsigned;
            asUnsigned.putUnsigned(v);
            SCOPED_TRACE(hex(asUnsigned.bytes()));
            // Only the id varies here; the tag payload is the one-byte code for zero.
            CCNode* root = read(handMade(asUnsigned.bytes(), lw::kInteger, "tag", "\x01"));
            ASSERT_NE(root, nullptr);
            // The id comes back as int, so it is compared as uint32_t to cover values above
            // INT32_MAX.
            EXPECT_EQ(uint32_t(static_cast<CCBSequence*>(managerOf(root)->getSequences()->objectAtIndex(0))
                                   ->getSequenceId()),
                      v);
        }
    }

    lw::ByteWriter w;
    for (uint32_t v : {0u, 1u, 5u, 27u})
        w.putUnsigned(v);
    for (int32_t v : {0, 1, -1, -2})
        w.putSigned(v);
    // These are the writer's codes for the first table: unsigned 0, 1, 5 and 27, then signed 0, 1,
    // -1 and -2, each at its shortest length.
    EXPECT_EQ(hex(w.bytes()), "01 02 0C 70 00 01 06 02 04");
}

TEST_F(FormatTest, FloatsReadEveryTypeByte)
{
    const std::pair<std::string, float> rows[] = {
        {std::string("\x00", 1), 0.0f}, {"\x01", 1.0f}, {"\x02", -1.0f}, {"\x03", 0.5f},
        {"\x04\x0C", -3.0f},  // a signed Integer: one type byte and one Integer byte
        {"\x05" + floatBytes(2.25f), 2.25f},
        {"\x09" + floatBytes(-7.75f), -7.75f},  // any other type byte reads 4 bytes
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(hex(row.first));
        // A Degrees property named "rotation" carries the float, so getRotation shows the decoded
        // value. Every expected value is exact in binary, which lets EXPECT_EQ compare floats.
        CCNode* root = read(handMade("\x01", lw::kDegrees, "rotation", row.first));
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getRotation(), row.second);
    }

    lw::ByteWriter w;
    for (float v : {0.0f, 1.0f, -1.0f, 0.5f, -3.0f, 2.25f})
        w.putFloat(v);
    // The writer picks the shortest form. -3 becomes type 4 followed by the signed code 0C, while
    // 2.25 needs type 5 and its four bytes, lowest first.
    EXPECT_EQ(hex(w.bytes()), "00 01 02 03 04 0C 05 00 00 10 40");
}

TEST_F(FormatTest, StringsAreCutAtAZeroByteButSkipTheirWholeLength)
{
    CCNode* root = read(document(lw::Node("Probe")
                                     .with(lw::string("empty", ""))
                                     .with(lw::string("cut", std::string("ab\0cd", 5)))
                                     .with(lw::integer("after", 7))));
    ASSERT_NE(root, nullptr);
    // The unknown class "Probe" journals each property. The empty string reads as empty and
    // "ab\0cd" stops at the zero, yet "after" still reads 7, so the reader skipped all five bytes
    // of the cut string.
    EXPECT_EQ(journal(), (std::vector<std::string>{"custom #-1.empty=text ", "custom #-1.cut=text ab",
                                                   "custom #-1.after=int 7", "loaded #-1"}));
}

TEST_F(FormatTest, AFileIsRefusedForItsMagicSilentlyAndForItsVersionWithAWarning)
{
    std::string file = lw::write(document(lw::Node("CCNode")));
    std::string reversed = file;
    reversed.replace(0, 4, "ccbi");
    // A reversed magic is refused with no line at all, while the wrong version below logs exactly
    // one warning that names both versions.
    EXPECT_EQ(read(reversed), nullptr);
    EXPECT_TRUE(lines.empty());

    std::string version4 = file;
    version4[4] = 0x14;  // unsigned 4
    EXPECT_EQ(read(version4), nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"Engine: WARNING! Incompatible ccbi file version (file: 4 reader: 5)"}));
}

TEST_F(FormatTest, PositionsAndSizesFollowTheirTypesAgainstTheContainer)
{
    // At resolution scale 2, only type 5 doubles both of its values in these rows.
    CCBReader::setResolutionScale(2);
    struct Row {
        int type;
        float x, y;
        CCPoint position;
        CCSize size;
    };
    // Container 75 x 200; percents are whole numbers toward zero.
    const Row rows[] = {
        {0, 10, 20, CCPoint(10, 20), CCSize(10, 20)},       {1, 50, 25, CCPoint(50, 175), CCSize(37, 50)},
        {2, 5, 10, CCPoint(70, 190), CCSize(70, 190)},      {3, 50, 7, CCPoint(25, 7), CCSize(37, 7)},
        {4, 50, 50, CCPoint(37, 100), CCSize(50, 100)},     {4, -50, 10, CCPoint(-37, 20), CCSize(-50, 20)},
        {5, 3, 4, CCPoint(6, 8), CCSize(6, 8)},             {9, 3, 4, CCPoint(0, 0), CCSize(3, 4)},
    };
    lw::Node root("CCNode");
    root.with(lw::size("contentSize", 75, 200));
    for (const Row& row : rows)
        root.withChild(lw::Node("CCNode")
                           .with(lw::position("position", row.x, row.y, row.type))
                           .with(lw::size("contentSize", row.x, row.y, row.type)));
    CCNode* node = read(document(root));
    ASSERT_NE(node, nullptr);
    // Worked rows against 75 x 200: type 1 measures y down from the top, 200 - 25 = 175, and its
    // size takes 50% of 75 = 37.5, cut to 37. Type 2 measures from the far edges, 75 - 5 = 70.
    // Unknown type 9 leaves the position at zero, keeps the size as given and logs one line.
    for (unsigned int i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(child(node, i)->getPosition(), rows[i].position);
        EXPECT_EQ(child(node, i)->getContentSize(), rows[i].size);
    }
    EXPECT_EQ(logged("Unknown CCB type."), 1);
}

TEST_F(FormatTest, EntriesForAnotherPlatformAreReadAndSkippedSavePositionAndScale)
{
    lw::Property percent = lw::position("position", 50, 50, 4);
    percent.platform = lw::kMac;
    lw::Property scale = lw::scaleLock("scale", 2, 2, 1);
    scale.platform = lw::kMac;
    lw::Property tag = lw::integer("tag", 9);
    tag.platform = lw::kMac;
    lw::Property rotation = lw::degrees("rotation", 30);
    rotation.platform = lw::kIOS;
    CCBReader::setResolutionScale(2);

    // The third argument gives a 320 x 480 container. The Mac position of 50% becomes 160, 240,
    // and the Mac scale of 2 with type 1 becomes 4 at resolution scale 2. The Mac tag is dropped
    // and stays kCCNodeTagInvalid, while the iOS rotation of 30 applies.
    CCNode* root = read(document(lw::Node("CCNode").with(percent).with(scale).with(tag).with(rotation)), nullptr,
                        CCSize(320, 480));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), CCPoint(160, 240));
    EXPECT_EQ(root->getScaleX(), 4.0f);
    EXPECT_EQ(root->getScaleY(), 4.0f);
    EXPECT_EQ(root->getTag(), int(kCCNodeTagInvalid));
    EXPECT_EQ(root->getRotation(), 30.0f);
}

} // namespace
} // namespace ccbtest
