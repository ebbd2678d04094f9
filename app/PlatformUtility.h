#pragma once

#include <string>
#include <utility>

// The platform's answers to which device and which build this is. No state.
class PlatformUtility {
public:
    // The account platform (0 "ad" with the advertising identifier from system 6.0 on,
    // 1 "mac" with the network hardware address before) and the identifier. On the
    // desktop the advertising identifier is a random UUID kept in the data folder. A
    // lookup that fails answers an empty identifier, which sign-in refuses.
    static std::pair<int, std::string> getCurrentDeviceId();
    // The marketing version, sent with every request.
    static std::string getAppVersionCode();
    // The build version, shown on the splash.
    static std::string getAppVersionName();

    // The six bytes of a hardware address as twelve upper-case hexadecimal digits.
    static std::string formatHardwareAddress(const unsigned char (&bytes)[6]);
    // The hardware address of the named interface; empty, with a line on standard
    // output, when there is none.
    static std::string hardwareAddressOf(const char* interfaceName);
};
