/*
 * Tests CCFileUtils::getFileDataFromZip, which returns a new[] buffer with one archive entry and
 * writes its size, or returns null with a size of 0. Archives are built on the fly with minizip's
 * writer, deflated or stored. Some are then damaged by hand: sizes rewritten in the headers, bytes
 * flipped, the file cut short. The entry helper wraps each call, turns a null result into "<null>"
 * and releases the buffer with delete[].
 */
#include <cstring>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <string>
#include <utility>
#include <vector>

#include "FilesFixtures.h"
#include "TempFolders.h"
#include "platform/CCFileUtils.h"

namespace {

// Writes an archive with the entries (deflated unless stored).
bool writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
              bool stored = false)
{
    // APPEND_STATUS_CREATE starts a new archive rather than adding to an existing one.
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    for (const auto& entry : entries) {
        zip_fileinfo info;
        // Zeroed info gives each entry a zero date and zero attributes.
        std::memset(&info, 0, sizeof(info));
        // Method 0 at level 0 stores the bytes as they are; otherwise they are deflated at the
        // best compression level.
        if (zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                stored ? 0 : Z_DEFLATED, stored ? 0 : Z_BEST_COMPRESSION) != ZIP_OK)
            return false;
        zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned int>(entry.second.size()));
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

// Rewrites the uncompressed size in the local and central headers of every entry.
std::string withStatedSize(std::string archive, uint32_t size)
{
    auto patch = [&](const char* signature, size_t fieldOffset) {
        // Patches every occurrence of the signature, restarting the search 4 bytes past each
        // match.
        for (size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 4))
            for (int i = 0; i < 4; ++i)
                archive[at + fieldOffset + i] = static_cast<char>((size >> (8 * i)) & 0xff);
    };
    // The uncompressed size sits at offset 22 of a local file header and at offset 24 of a central
    // directory header.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    return archive;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void TearDown() override { cc::CCFileUtils::purgeFileUtils(); }

    std::string entry(const std::string& archive, const char* name)
    {
        // Seeded with a nonzero size, so a failing call is seen to reset it to 0.
        unsigned long size = 777;
        unsigned char* data =
            cc::CCFileUtils::sharedFileUtils()->getFileDataFromZip(archive.c_str(), name, &size);
        if (!data) {
            EXPECT_EQ(size, 0u);
            return "<null>";
        }
        std::string bytes(reinterpret_cast<char*>(data), size);
        delete[] data;
        return bytes;
    }

    testsupport::TempFolders temp;
};

TEST_F(ZipArchiveTest, ReadsEntriesByExactName)
{
    const std::string big = filesfixtures::patterned(300000);
    std::string path = temp.root() + "pack.zip";
    ASSERT_TRUE(writeZip(path, {{"a.txt", "alpha"}, {"dir/b.bin", big}, {"empty", ""}}));
    EXPECT_EQ(entry(path, "a.txt"), "alpha");
    EXPECT_EQ(entry(path, "dir/b.bin"), big);
    EXPECT_EQ(entry(path, "empty"), "");
    // Entry names are matched case-sensitively.
    EXPECT_EQ(entry(path, "A.TXT"), "<null>");
    EXPECT_EQ(entry(path, "missing"), "<null>");

    std::string stored = temp.root() + "stored.zip";
    ASSERT_TRUE(writeZip(stored, {{"s.txt", "stored bytes"}}, true));
    EXPECT_EQ(entry(stored, "s.txt"), "stored bytes");
}

TEST_F(ZipArchiveTest, BadArgumentsAndArchivesGiveNull)
{
    unsigned long size = 5;
    cc::CCFileUtils* utils = cc::CCFileUtils::sharedFileUtils();
    // Null or empty archive paths and a null entry name all give null.
    EXPECT_EQ(utils->getFileDataFromZip(nullptr, "a", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(utils->getFileDataFromZip("", "a", &size), nullptr);
    EXPECT_EQ(utils->getFileDataFromZip("/x.zip", nullptr, &size), nullptr);

    std::string notZip = temp.writeResource("not.zip", "plain text, not an archive");
    EXPECT_EQ(entry(notZip, "a"), "<null>");
    EXPECT_EQ(entry(temp.root() + "missing.zip", "a"), "<null>");
    EXPECT_EQ(entry(temp.resources(), "a"), "<null>");  // a directory
}

TEST_F(ZipArchiveTest, RecordedSizesAreNotTrusted)
{
    const std::string content = filesfixtures::patterned(5000);
    std::string path = temp.root() + "good.zip";
    ASSERT_TRUE(writeZip(path, {{"e", content}}));
    std::string archive = testsupport::readFile(path);

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string corrupt = archive;
    corrupt[60] ^= 0x33;  // inside the compressed data
    corrupt[61] ^= 0x33;
    // A read succeeds only when the data inflates cleanly to exactly the recorded size; sizes off
    // by one either way, huge sizes, damaged data and a cut-off file must all give null.
    const Case cases[] = {
        {"claims one byte more", withStatedSize(archive, 5001)},
        {"claims one byte less", withStatedSize(archive, 4999)},
        {"claims 2 GB", withStatedSize(archive, 0x7fffffffu)},
        {"claims 4 GB", withStatedSize(archive, 0xffffffffu)},
        {"corrupt data", corrupt},
        {"truncated", archive.substr(0, archive.size() / 2)},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file.
        std::string hostile = temp.root() + "hostile.zip";
        testsupport::writeFile(hostile, c.bytes);
        EXPECT_EQ(entry(hostile, "e"), "<null>") << c.what;
    }
}

} // namespace
