// An outside library standing in for a GL driver: once loaded and started, it allocates a
// block for itself that only its own data points to, and it is unloaded before the process
// ends, as a driver is with the last GL window.
#include <pthread.h>
#include <cstdlib>

namespace {

void* s_kept = nullptr;
pthread_once_t s_once = PTHREAD_ONCE_INIT;

void allocateOnce() { s_kept = std::realloc(nullptr, 128); }

} // namespace

extern "C" __attribute__((visibility("default"))) void driverStandInStart() { pthread_once(&s_once, allocateOnce); }
