#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/WebPage.h"

namespace {

// Only plain http and https addresses reach the opener, unchanged and whole.
TEST(WebPage, HandsOnlyWebAddressesToTheOpener)
{
    std::vector<std::string> opened;
    host::setWebPageOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://example.org/download?v=2&x=1", true},
        {"http://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org/", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host::openWebPage(c.url), c.accepted) << c.url;
    host::setWebPageOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>({"https://example.org/download?v=2&x=1", "http://example.org/"}));
}

} // namespace
