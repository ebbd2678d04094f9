#pragma once

#include <ctime>

// The game's randomness and wall clock: rand, random, srand and time go through here
// so that tests can make them deterministic. By default they are the platform's
// (glibc's rand and random share one generator); time comes from the host clock.
class QuvRandom {
public:
    // A replacement generator for tests.
    class Source {
    public:
        virtual ~Source() {}
        virtual int rand() = 0;
        virtual long random() = 0;
        virtual void srand(unsigned int seed) = 0;
    };

    static int rand();
    static long random();
    static void srand(unsigned int seed);
    // Seconds since the epoch.
    static time_t time();

    // Not owned; null restores the platform's generator.
    static void setSource(Source* source);
};
