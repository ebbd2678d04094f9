#pragma once

// Fills the seams the game data leaves for the UI kit: the message counters show their
// failures in the alert control, and the music switch plays through the scene manager.
// Called once at start-up, once the managers exist.
namespace UIServices {
void install();
}
