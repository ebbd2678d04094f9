#include "host/ReadError.h"

namespace host {
namespace {
// Per thread: sounds may load on a worker while the main thread reads images.
thread_local std::string t_readError;
}

const std::string& readError() { return t_readError; }

bool refuse(const std::string& reason)
{
    t_readError = reason;
    return false;
}

void clearReadError() { t_readError.clear(); }

} // namespace host
