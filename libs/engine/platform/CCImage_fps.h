#pragma once

namespace cc {

// The digits of the frame statistics labels: a 256 x 32 RGBA PNG with twelve
// 12-pixel cells, ".", "/" and "0" to "9", white on transparent.
extern const unsigned char cc_fps_images_png[];
unsigned int cc_fps_images_len();

} // namespace cc
