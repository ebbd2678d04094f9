#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "TempFolders.h"
#include "host/DeviceIdentifier.h"
#include "host/Paths.h"

namespace {

bool isUuid4(const std::string& text)
{
    if (text.size() != 36 || text[14] != '4')
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (dash ? c != '-' : !(std::isdigit(c) || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

TEST(DeviceIdentifier, MadeOnceKeptPrivateAndReadBack)
{
    testsupport::TempFolders folders;
    const std::string file = folders.data() + "device_identifier";
    const std::string made = host::deviceIdentifier();
    EXPECT_TRUE(isUuid4(made)) << made;
    EXPECT_EQ(host::deviceIdentifier(), made);
    EXPECT_EQ(testsupport::readFile(file), made);
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // What the folder keeps is the identity, as a later launch finds it.
    testsupport::writeFile(file, "0a1b2c3d-0000-4000-8000-00000000beef\n");
    EXPECT_EQ(host::deviceIdentifier(), "0a1b2c3d-0000-4000-8000-00000000beef");

    // A damaged or lost file is written again with the identity this run knows.
    testsupport::writeFile(file, "not an identifier");
    EXPECT_EQ(host::deviceIdentifier(), "0a1b2c3d-0000-4000-8000-00000000beef");
    std::remove(file.c_str());
    EXPECT_EQ(host::deviceIdentifier(), "0a1b2c3d-0000-4000-8000-00000000beef");
    EXPECT_EQ(testsupport::readFile(file), "0a1b2c3d-0000-4000-8000-00000000beef");
}

TEST(DeviceIdentifier, StaysTheSameWhenItCannotBeSaved)
{
    testsupport::TempFolders folders;
    // A data folder below a plain file can never be made.
    testsupport::writeFile(folders.root() + "plain", "x");
    host::Paths::setDataDir(folders.root() + "plain/data/");
    const std::string first = host::deviceIdentifier();
    EXPECT_TRUE(isUuid4(first)) << first;
    EXPECT_EQ(host::deviceIdentifier(), first);
}

} // namespace
