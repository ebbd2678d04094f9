/*
 * Answers which device and build this is: the device id is the advertising identifier on systems
 * from 6.0, otherwise the en0 hardware address read through a socket ioctl.
 */
#include "PlatformUtility.h"

#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/DeviceIdentifier.h"
#include "host/Device.h"
#include "host/Paths.h"

std::pair<int, std::string> PlatformUtility::getCurrentDeviceId()
{
    // atof reads the leading number, so "5.1.1" gives 5.1 and picks the hardware address; a
    // version with no number reads as 0 and does the same.
    if (std::atof(host::Device::systemVersion().c_str()) >= 6.0f)
        return {0, host::deviceIdentifier()};
    return {1, hardwareAddressOf("en0")};
}

std::string PlatformUtility::getAppVersionCode() { return host::version(); }

std::string PlatformUtility::getAppVersionName() { return host::buildVersion(); }

std::string PlatformUtility::formatHardwareAddress(const unsigned char (&bytes)[6])
{
    // Twelve digits and the terminating null: bytes 0A 1B 2C 3D 4E 5F give "0A1B2C3D4E5F".
    char text[13];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                  bytes[5]);
    return text;
}

std::string PlatformUtility::hardwareAddressOf(const char* interfaceName)
{
    if (if_nametoindex(interfaceName) == 0) {
        std::printf("Error: if_nametoindex error\n");
        return std::string();
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        std::printf("Error: socket\n");
        return std::string();
    }
    ifreq request;
    std::memset(&request, 0, sizeof request);
    // Copying at most IFNAMSIZ - 1 bytes keeps the name null-terminated by the memset.
    std::strncpy(request.ifr_name, interfaceName, IFNAMSIZ - 1);
    const bool ok = ioctl(fd, SIOCGIFHWADDR, &request) == 0;
    close(fd);
    if (!ok) {
        std::printf("Error: SIOCGIFHWADDR\n");
        return std::string();
    }
    unsigned char bytes[6];
    std::memcpy(bytes, request.ifr_hwaddr.sa_data, sizeof bytes);
    return formatHardwareAddress(bytes);
}
