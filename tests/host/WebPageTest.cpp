#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/WebPage.h"

namespace {

struct RecordingOpener {
    RecordingOpener()
    {
        host::setWebPageOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~RecordingOpener()
    {
        host::setWebPageOpener(nullptr);
        host::setWebPageAllowList("https");
    }
    std::vector<std::string> opened;
};

// By default only https addresses with a host reach the opener, unchanged and whole.
TEST(WebPage, HandsOnlyAllowedWebAddressesToTheOpener)
{
    RecordingOpener opener;
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://example.org/download?v=2&x=1", true},
        {"HTTPS://Example.org:8443/", true},
        {"http://example.org/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::openWebPage(c.url), c.accepted) << c.url;
    EXPECT_EQ(opener.opened, std::vector<std::string>({"https://example.org/download?v=2&x=1", "HTTPS://Example.org:8443/"}));
}

// A list names schemes for every host or one host of a scheme; a bad list changes nothing.
TEST(WebPage, AllowListAdmitsSchemesAndHosts)
{
    RecordingOpener opener;
    ASSERT_TRUE(host::setWebPageAllowList("https, http://news.example.test"));
    EXPECT_TRUE(host::isWebPageAllowed("http://news.example.test/a"));
    EXPECT_TRUE(host::isWebPageAllowed("http://user@NEWS.example.test:80/"));
    EXPECT_FALSE(host::isWebPageAllowed("http://news.example.test.evil.test/"));
    EXPECT_FALSE(host::isWebPageAllowed("http://other.test/"));
    EXPECT_TRUE(host::isWebPageAllowed("https://other.test/"));

    for (const char* bad : {"https,", "ht tp", "http://a.test/path", "http://", "1http"})
        EXPECT_FALSE(host::setWebPageAllowList(bad)) << bad;
    EXPECT_TRUE(host::isWebPageAllowed("http://news.example.test/a"));

    ASSERT_TRUE(host::setWebPageAllowList(""));
    EXPECT_FALSE(host::openWebPage("https://example.org/"));
    EXPECT_TRUE(opener.opened.empty());
}

} // namespace
