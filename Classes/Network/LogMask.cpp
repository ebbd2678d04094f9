/*
 * Masks a secret for logs: an empty one stays empty, one under 12 characters becomes "****", and a
 * longer one keeps "****" plus its last four.
 */
#include "Network/LogMask.h"

std::string maskForLog(const std::string& secret)
{
    if (secret.empty())
        return std::string();
    if (secret.size() < 12)
        return "****";
    return "****" + secret.substr(secret.size() - 4);
}
