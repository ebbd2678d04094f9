#pragma once

#include <functional>

// The platform services' answers reach the game on the main thread, a given number of
// frames after they were asked for (at least one): never inside the call that asked.
void postOnMainQueue(unsigned int frames, std::function<void()> call);
