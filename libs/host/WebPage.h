#pragma once

#include <functional>
#include <string>

namespace host {

// Hands a web address to the desktop's opener ("xdg-open"), started directly with the
// address as its one argument: no shell ever reads it. Only addresses that the allow list
// admits, with a host and without spaces or control characters, are handed on; anything
// else is refused (false). True once the opener has been started, whatever it makes of
// the address.
bool openWebPage(const std::string& url);

// Whether openWebPage would hand the address on.
bool isWebPageAllowed(const std::string& url);

// What may be opened: entries separated by commas, each a scheme ("https") admitting
// every host, or a scheme and host ("http://example.test") admitting that host alone;
// schemes and hosts compare without regard to case. False, leaving the list as it was,
// when an entry is malformed; an empty list admits nothing. Default: "https".
bool setWebPageAllowList(const std::string& list);
// Whether setWebPageAllowList would take the list.
bool isWebPageAllowListValid(const std::string& list);

// What openWebPage hands the accepted address to; tests record it instead of starting a
// browser. An empty function restores the desktop's opener.
void setWebPageOpener(std::function<bool(const std::string& url)> opener);

} // namespace host
