#include "Network/NetworkError.h"

std::string NetworkError::getError() const
{
    const std::string error = "NetworkError(" + std::to_string(code) + ")";
    // What the player can act on comes first; the code stays for reports.
    return info.subDescription.empty() ? error : info.subDescription + "\n" + error;
}

std::string NetworkError::getErrorWithTitle(const char* title) const
{
    return std::string(title ? title : "") + "\n" + getError();
}
