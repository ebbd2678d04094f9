#include "host/QuitSignals.h"

#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <SDL.h>

#include "host/Log.h"
#include "host/UserDefaults.h"

namespace host {

namespace {

// The first quit signal's number, 0 before one; set in the handler, so lock-free.
std::atomic<int> s_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);
sem_t s_wake;
std::atomic<int> s_grace{QuitSignals::kGraceMilliseconds};

// Only what a signal handler may do: an atomic, sem_post, sigaction, raise.
void onSignal(int number)
{
    const int saved = errno;
    int none = 0;
    if (s_signal.compare_exchange_strong(none, number)) {
        sem_post(&s_wake);
    } else {
        // Asked twice: the player will not wait.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(number, &fallback, nullptr);
        raise(number);
    }
    errno = saved;
}

const char* nameOf(int number) { return number == SIGINT ? "SIGINT" : "SIGTERM"; }

void watch()
{
    while (sem_wait(&s_wake) != 0)
        if (errno != EINTR)
            return;
    const char* name = nameOf(s_signal.load());
    Log::write(Log::Level::Info, std::string("quit: ") + name + "; another one ends the program at once\n");
    // A free main thread reads the quit and ends the process well within the grace.
    const int graceMilliseconds = s_grace.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(graceMilliseconds));
    // Whatever the main thread waits on may never answer, and its teardown may wait on it
    // too: the settings are written here and the process ends without it, as a close does.
    UserDefaults::persistStandard();
    char line[160];
    std::snprintf(line, sizeof line,
                  "quit: still running %.1f s after %s; settings written, leaving without waiting for what the "
                  "program waits on\n",
                  graceMilliseconds / 1000.0, name);
    Log::write(Log::Level::Warning, line);
    std::fflush(nullptr);
    _exit(0);
}

} // namespace

void QuitSignals::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sem_init(&s_wake, 0, 0);
    std::thread(watch).detach();
    for (const int number : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction quit {};
        quit.sa_handler = onSignal;
        sigemptyset(&quit.sa_mask);
        quit.sa_flags = SA_RESTART;
        sigaction(number, &quit, nullptr);
    }
}

void QuitSignals::setGrace(int milliseconds) { s_grace.store(milliseconds); }

bool QuitSignals::requested() { return s_signal.load() != 0; }

} // namespace host
