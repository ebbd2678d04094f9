/*
 * Checks host::Device's static helpers: cutting a locale name down to a lowercase language code,
 * picking the preferred language from the environment, and the process-wide idiom. The
 * PreferredLanguage fixture unsets LANGUAGE, LC_ALL, LC_MESSAGES and LANG before and after each
 * test, so the outside environment cannot sway the results.
 */
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "host/Device.h"

namespace {

using host::Device;

TEST(Device, LanguageCodeOfLocaleNames)
{
    // Region, encoding, modifier and a hyphenated region are dropped and case is lowered, so
    // "FR_fr" gives "fr"; C, POSIX, an empty name and one starting with a digit give no code.
    const struct { const char* locale; const char* code; } cases[] = {
        {"zh_CN.UTF-8", "zh"}, {"en_GB", "en"}, {"sv_SE.utf8", "sv"}, {"de", "de"},
        {"pt-BR", "pt"},       {"sr@latin", "sr"}, {"FR_fr", "fr"}, {"fil_PH", "fil"},
        {"C", ""},             {"C.UTF-8", ""},    {"POSIX", ""},   {"", ""}, {"1x_YY", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::languageOfLocale(c.locale), c.code) << c.locale;
}

class PreferredLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kNames)
            unsetenv(name);
    }
    void TearDown() override { SetUp(); }
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
};

TEST_F(PreferredLanguage, FirstSettingThatNamesALanguageWins)
{
    EXPECT_EQ(Device::preferredLanguage(), "");
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(Device::preferredLanguage(), "zh");
    setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Device::preferredLanguage(), "ko");
    setenv("LC_ALL", "C", 1);  // set, but no language
    EXPECT_EQ(Device::preferredLanguage(), "");
    // The empty entry before the leading colon is passed over, so en_GB supplies "en".
    setenv("LANGUAGE", ":en_GB:fr", 1);
    EXPECT_EQ(Device::preferredLanguage(), "en");
    setenv("LANGUAGE", "", 1);
    EXPECT_EQ(Device::preferredLanguage(), "");
}

TEST(Device, IdiomIsPhoneUnlessSetToPad)
{
    EXPECT_EQ(Device::idiom(), Device::Idiom::Phone);
    Device::setIdiom(Device::Idiom::Pad);
    EXPECT_EQ(Device::idiom(), Device::Idiom::Pad);
    Device::setIdiom(Device::Idiom::Phone);
}

} // namespace
