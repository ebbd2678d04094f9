#pragma once

// Fills the seams the game data and the battle leave for the UI kit: the message counters
// show their failures in the alert control, the music switch plays through the scene
// manager, and battle units take their walk figures from the sprite factory. Called once
// at start-up, once the managers exist.
namespace UIServices {
void install();
}
