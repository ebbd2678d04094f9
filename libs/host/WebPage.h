#pragma once

#include <functional>
#include <string>

namespace host {

// Hands a web address to the desktop's opener ("xdg-open"), started directly with the
// address as its one argument: no shell ever reads it. Only http and https addresses
// without spaces or control characters are handed on; anything else is refused (false).
// True once the opener has been started, whatever it makes of the address.
bool openWebPage(const std::string& url);

// What openWebPage hands the accepted address to; tests record it instead of starting a
// browser. An empty function restores the desktop's opener.
void setWebPageOpener(std::function<bool(const std::string& url)> opener);

} // namespace host
