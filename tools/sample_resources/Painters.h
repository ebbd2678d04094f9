#pragma once

// The sample art's painters: every picture is drawn from a few shapes in one palette, so
// units, pick-ups, effects and controls read at a glance and look like one set.

#include <string>

#include "Image.h"
#include "SampleCampaign.h"

namespace sampleart {

namespace palette {
const Colour kPanel = Colour::rgb(0x233047);
const Colour kPanelLight = Colour::rgb(0x34465f);
const Colour kTrim = Colour::rgb(0xd9b25c);
const Colour kText = Colour::rgb(0xf6ecd2);
const Colour kButton = Colour::rgb(0xd9822b);
const Colour kButtonDark = Colour::rgb(0xa35516);
const Colour kHero = Colour::rgb(0x3d7fd9);
const Colour kEnemy = Colour::rgb(0xc8413a);
const Colour kHeal = Colour::rgb(0x5ed46a);
const Colour kGold = Colour::rgb(0xf2c23b);
const Colour kSilver = Colour::rgb(0xcfd6de);
const Colour kGrass = Colour::rgb(0x5d8a4a);
const Colour kStone = Colour::rgb(0x6f6a63);
} // namespace palette

// Quality 1 white, 2 green, 3 blue, 4 purple, 5 gold.
Colour qualityColour(int quality);

// A unit seen from above on the battle field: body in its own colour, a band in its side's
// colour (blue heroes, red enemies), facing 1 up, 2 down or 3 left; step 0 or 1 of its walk.
Image unitFigure(const sample::UnitModel& model, bool enemy, int direction, int step);
// The unit standing, larger, for cards and choices.
Image unitPortrait(const sample::UnitModel& model, bool enemy);

// One frame of an effect that grows and fades over `frames` frames.
enum class EffectStyle { Slash, Burst, Glow, Bolt, Ring, Sparkle, Smoke, Flame };
Image effectFrame(EffectStyle style, Colour colour, int size, int frame, int frames);

// A pick-up kind 1 to 9 (coins turn: frame 0 to 3).
Image pickUp(int kind, int frame = 0);
// A round icon with a symbol letter or word, in a colour.
Image roundIcon(const std::string& label, Colour colour, int size);
// A labelled rounded tile: buttons, tabs and plates of the interface.
Image plate(const std::string& label, int width, int height, Colour fill, float fontSize = 0);
// A button in its normal, pressed or disabled look.
enum class ButtonLook { Normal, Pressed, Disabled };
Image button(const std::string& label, int width, int height, ButtonLook look, Colour fill = palette::kButton);
// A panel background with a trimmed border.
Image panel(int width, int height);
// A horizontal bar filled with a colour (health, stamina, progress).
Image bar(int width, int height, Colour fill);
// A card frame of a quality.
Image cardFrame(int quality, int width, int height);

// A list row's ground and frame in the colour of a quality, drawn at a row's size in design
// points: the layouts stretch it over their rows (twice that size), its border thin enough
// to stay clear of the row's words.
constexpr int kListFrameWidth = 296, kListFrameHeight = 80;
Image listFrame(int quality);
// A map tile: 0 grass, 1 grass with flowers, 2 path, 3 stone wall, 4 reeds, 5 water.
Image tile(int kind, int size);

} // namespace sampleart
