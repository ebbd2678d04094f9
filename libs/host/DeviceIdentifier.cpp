#include "host/DeviceIdentifier.h"

#include <sys/random.h>

#include <cctype>
#include <cstdio>

#include "host/AtomicFile.h"
#include "host/Paths.h"

namespace host {
namespace {

constexpr const char* kFileName = "device_identifier";

bool isIdentifier(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

std::string makeIdentifier()
{
    unsigned char bytes[16];
    size_t done = 0;
    while (done < sizeof bytes) {
        ssize_t n = getrandom(bytes + done, sizeof bytes - done, 0);
        if (n <= 0)
            return std::string();
        done += static_cast<size_t>(n);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

} // namespace

std::string deviceIdentifier()
{
    // The last identity this process knew for the folder: one that could not be saved,
    // or whose file was damaged, still answers the same until the program ends.
    static std::string* s_knownFor = new std::string();
    static std::string* s_known = new std::string();

    const std::string dir = Paths::dataDir();
    const std::string path = dir + kFileName;
    std::string stored;
    if (readPrivateFile(path, 64, stored)) {
        while (!stored.empty() && std::isspace(static_cast<unsigned char>(stored.back())))
            stored.pop_back();
        if (isIdentifier(stored)) {
            *s_knownFor = dir;
            *s_known = stored;
            return stored;
        }
    }
    std::string made = *s_knownFor == dir && !s_known->empty() ? *s_known : makeIdentifier();
    if (!made.empty()) {
        // A folder that cannot be made fails the write, which tells why: an identity never
        // kept is a new account at the next start.
        Paths::makeDirs(dir, Paths::kPrivateFolderMode);
        writeFileAtomically(path, made.data(), made.size(), 0600);
    }
    *s_knownFor = dir;
    *s_known = made;
    return made;
}

} // namespace host
