#pragma once

#include <string>

// A secret (session cookie, sign-in uid) as it may appear in a log line: only its last
// four characters, and those only when it is long enough to stay unguessable.
std::string maskForLog(const std::string& secret);
