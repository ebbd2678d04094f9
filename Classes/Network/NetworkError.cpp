#include "Network/NetworkError.h"

std::string NetworkError::getError() const { return "NetworkError(" + std::to_string(code) + ")"; }

std::string NetworkError::getErrorWithTitle(const char* title) const
{
    return std::string(title ? title : "") + "\n" + getError();
}
