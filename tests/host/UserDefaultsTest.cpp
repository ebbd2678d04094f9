#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "TempFolders.h"
#include "host/Paths.h"
#include "host/PropertyList.h"
#include "host/UserDefaults.h"

using host::PlistValue;
using host::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::resetStandard(); }
    void TearDown() override { UserDefaults::resetStandard(); }

    std::string storePath() const { return temp.data() + UserDefaults::standardFileName(); }

    testsupport::TempFolders temp;
};

TEST_F(UserDefaultsTest, ValuesSurviveARestartAfterFlush)
{
    UserDefaults& store = UserDefaults::standard();
    EXPECT_EQ(store.path(), storePath());
    EXPECT_EQ(store.object("k"), nullptr);
    store.setObject("flag", PlistValue::makeBoolean(true));
    store.setObject("count", PlistValue::makeInteger(-3));
    store.setObject("name", PlistValue::makeString("pilot"));
    store.setObject("gone", PlistValue::makeString("x"));
    store.removeObject("gone");
    EXPECT_TRUE(store.flush());

    UserDefaults fresh(storePath());
    ASSERT_NE(fresh.object("flag"), nullptr);
    EXPECT_EQ(fresh.object("flag")->type, PlistValue::Type::Boolean);
    EXPECT_TRUE(fresh.object("flag")->boolean);
    EXPECT_EQ(fresh.object("count")->integer, -3);
    EXPECT_EQ(fresh.object("name")->text, "pilot");
    EXPECT_EQ(fresh.object("gone"), nullptr);
}

TEST_F(UserDefaultsTest, NormalExitPersistsUnflushedValues)
{
    EXPECT_EXIT(
        {
            UserDefaults::standard().setObject("late", PlistValue::makeInteger(77));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    UserDefaults fresh(storePath());
    ASSERT_NE(fresh.object("late"), nullptr);
    EXPECT_EQ(fresh.object("late")->integer, 77);
}

TEST_F(UserDefaultsTest, ShellHookAndResetPersist)
{
    UserDefaults::standard().setObject("a", PlistValue::makeInteger(1));
    UserDefaults::persistStandard();  // going to the background
    EXPECT_EQ(UserDefaults(storePath()).object("a")->integer, 1);

    UserDefaults::standard().setObject("b", PlistValue::makeInteger(2));
    UserDefaults::resetStandard();
    ASSERT_NE(UserDefaults::standard().object("b"), nullptr);
    EXPECT_EQ(UserDefaults::standard().object("a")->integer, 1);
    UserDefaults::persistStandard();
    UserDefaults::resetStandard();
    UserDefaults::persistStandard();  // nothing to flush: harmless
}

TEST_F(UserDefaultsTest, StoreFollowsTheDataFolderAfterReset)
{
    UserDefaults::standard().setObject("here", PlistValue::makeInteger(1));
    UserDefaults::resetStandard();
    std::string elsewhere = temp.root() + "elsewhere/";
    host::Paths::setDataDir(elsewhere);
    EXPECT_EQ(UserDefaults::standard().path(), elsewhere + UserDefaults::standardFileName());
    EXPECT_EQ(UserDefaults::standard().object("here"), nullptr);
}

TEST_F(UserDefaultsTest, CorruptOrForeignFileStartsEmptyAndIsReplacedOnFlush)
{
    for (const std::string& content : {std::string("not a list"), std::string("<plist><array/></plist>")}) {
        testsupport::writeFile(storePath(), content);
        UserDefaults store(storePath());
        EXPECT_EQ(store.object("k"), nullptr);
        EXPECT_TRUE(store.flush());  // nothing changed: the file is left as it is
        EXPECT_EQ(testsupport::readFile(storePath()), content);
        store.setObject("k", PlistValue::makeInteger(5));
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(UserDefaults(storePath()).object("k")->integer, 5);
    }
}

TEST_F(UserDefaultsTest, FlushRecreatesARemovedFolderAndReportsFailure)
{
    std::string folder = temp.root() + "gone/";
    UserDefaults store(folder + "s.plist");
    store.setObject("k", PlistValue::makeInteger(1));
    EXPECT_TRUE(store.flush());
    testsupport::removeTree(folder);
    store.setObject("k", PlistValue::makeInteger(2));
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(UserDefaults(folder + "s.plist").object("k")->integer, 2);

    testsupport::writeFile(temp.root() + "file", "x");
    UserDefaults blocked(temp.root() + "file/s.plist");  // its folder is a file
    blocked.setObject("k", PlistValue::makeInteger(1));
    EXPECT_FALSE(blocked.flush());
}

} // namespace
