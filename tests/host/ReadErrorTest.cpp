/*
 * Each host reader is driven into a refusal: regular-file reads, property-list parsing, image
 * decoding and opening a sound. After each one, host::readError() must hold the expected reason. A
 * successful image decode then has to leave the reason empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ImageFixtures.h"
#include "TempFolders.h"
#include "host/AtomicFile.h"
#include "host/PropertyList.h"
#include "host/ReadError.h"
#include "host/audio/SoundFile.h"
#include "host/image/ImageDecoder.h"

namespace {

// Every host reader leaves a reason behind when it refuses, and none once it succeeds.
TEST(ReadError, EachReaderSaysWhyItRefused)
{
    testsupport::TempFolders temp;
    const std::string png = fixtures::encodeRgbaPng(2, 2, fixtures::solid(2, 2, {1, 2, 3, 255}));
    // The 10-byte file is over the 5-byte limit, and it is not a sound either.
    const std::string file = temp.writeResource("a.bin", "0123456789");
    std::string bytes;
    host::PlistValue value;
    host::DecodedImage image;
    host::SoundFile sound;
    // The default limit of 64 pixels lets the 2 x 2 fixture pass, and a limit of 1 refuses it.
    auto decode = [&](const std::string& data, unsigned maxSide = 64) {
        return host::ImageDecoder::decode(fixtures::bytes(data), data.size(), maxSide, image);
    };
    // 300 nested arrays, never closed, go past the 256 limit. The expected reason shows the depth
    // is what gets reported.
    std::string deepXml = "<plist>";
    for (int i = 0; i < 300; ++i)
        deepXml += "<array>";

    struct Case {
        const char* what;
        std::function<bool()> read;
        const char* reason;
    } cases[] = {
        {"missing file", [&] { return host::readRegularFile(temp.root() + "none", 100, bytes); }, "not found"},
        {"folder", [&] { return host::readRegularFile(temp.resources(), 100, bytes); }, "not a regular file"},
        {"large file", [&] { return host::readRegularFile(file, 5, bytes); }, "larger than 5 bytes"},
        {"empty list", [&] { return host::parsePropertyList("", 0, value); }, "empty"},
        {"deep list", [&] { return host::parsePropertyList(deepXml.data(), deepXml.size(), value); },
         "nested deeper than 256"},
        {"not a list", [&] { return host::parsePropertyList("<plist><oops>", 13, value); },
         "not a well-formed property list"},
        {"unknown image", [&] { return decode("GIF89a....."); }, "not a PNG, JPEG or TIFF image"},
        {"cut image", [&] { return decode(png.substr(0, png.size() - 20)); }, "corrupt or truncated image data"},
        {"large image", [&] { return decode(png, 1); }, "larger than 1 pixels a side"},
        {"not a sound", [&] { return sound.open(file); }, "not a sound file this host decodes"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.read()) << c.what;
        // Each reason is read straight after its own call, since every case expects a different
        // message.
        EXPECT_EQ(host::readError(), c.reason) << c.what;
    }
    EXPECT_TRUE(decode(png));
    // The success clears the reason left by the last refusal, the sound case.
    EXPECT_EQ(host::readError(), "");
}

} // namespace
