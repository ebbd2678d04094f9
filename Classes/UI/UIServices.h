#pragma once

// What the UI kit sets up at start-up, once the managers exist: the layout classes every
// screen may contain are registered, the message counters show their failures in the
// alert control, the music switch plays through the scene manager, battle units take
// their walk figures from the sprite factory, and the battle's pause menu its quit and
// continue faces.
namespace UIServices {
void install();
}
