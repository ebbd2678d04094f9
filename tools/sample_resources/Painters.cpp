/*
 * Paints the sample art in code: unit figures and portraits, animation frames for effects,
 * pick-ups, round icons, plates and buttons, panels, bars, card and list frames, and map tiles.
 * Each public function makes a new image at its own size, draws shapes on it with the image's
 * primitives in order (later shapes cover earlier ones), and returns it. No function here keeps
 * state between calls. The noise helper depends only on position and seed, so every run gives the
 * same art. unitPortrait builds on unitFigure through the bilinear enlargement, button builds on
 * plate, and several painters take their colour from qualityColour.
 */
#include "Painters.h"

#include <algorithm>
#include <cmath>

namespace sampleart {

namespace {

constexpr float kPi = 3.14159265f;
const Colour kSkin = Colour::rgb(0xf0c8a0);
const Colour kOutline = Colour::rgb(0x1d1a17);

// A repeatable pseudo-random number from 0 to 1 for a position, so the art is the same on
// every run.
float noise(int x, int y, int seed)
{
    // The three inputs are mixed with multiply-and-add in unsigned 32-bit arithmetic, which wraps
    // on overflow in a defined way, so large or negative coordinates still hash.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Only the low 16 bits are kept and divided by 65535, so the result covers 0 to 1 inclusive: a
    // masked value of 65535 gives exactly 1.0 and 0 gives 0.
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Bilinear enlargement, for portraits drawn from the walk figure.
Image scaled(const Image& source, float factor)
{
    // The size is truncated, so a 56×64 figure scaled by 2 gives 112×128.
    const int width = int(source.width() * factor), height = int(source.height() * factor);
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Maps the centre of an output pixel back to a source position. With factor 2, x=0
            // gives -0.25 and is clamped to 0, and x=3 gives 1.25, which lies between source
            // columns 1 and 2.
            const float sx = std::clamp((x + 0.5f) / factor - 0.5f, 0.0f, source.width() - 1.0f);
            const float sy = std::clamp((y + 0.5f) / factor - 0.5f, 0.0f, source.height() - 1.0f);
            const int x0 = int(sx), y0 = int(sy);
            // On the last row or column the second tap repeats the first, so sampling never reads
            // past the source edge.
            const int x1 = std::min(x0 + 1, source.width() - 1), y1 = std::min(y0 + 1, source.height() - 1);
            const float fx = sx - x0, fy = sy - y0;
            float channel[4] = {0, 0, 0, 0};
            const struct {
                int x, y;
                float w;
            } taps[4] = {{x0, y0, (1 - fx) * (1 - fy)}, {x1, y0, fx * (1 - fy)}, {x0, y1, (1 - fx) * fy}, {x1, y1, fx * fy}};
            float alpha = 0;
            for (const auto& tap : taps) {
                const Colour c = source.pixel(tap.x, tap.y);
                // Each tap's colour is weighted by its alpha as well as its bilinear weight, so
                // transparent neighbours do not darken the outline. Dividing by the summed alpha
                // afterwards restores the plain colour.
                const float a = c.a * tap.w;
                channel[0] += c.r * a;
                channel[1] += c.g * a;
                channel[2] += c.b * a;
                alpha += a;
            }
            // Where all four taps are fully transparent nothing is blended, and the output pixel
            // stays as the new image was built.
            if (alpha > 0)
                out.blend(x, y,
                          {uint8_t(channel[0] / alpha), uint8_t(channel[1] / alpha), uint8_t(channel[2] / alpha),
                           uint8_t(std::min(255.0f, alpha))});
        }
    return out;
}

// The profession's tool beside the body.
void drawTool(Image& image, int profession, int direction, float cx, float cy, Colour side)
{
    // Direction 3 is the left-facing profile, so every sideways offset is mirrored. For example,
    // the shield spans cx-25..cx-15 normally and cx+15..cx+25 when flipped.
    const float flip = direction == 3 ? -1.0f : 1.0f;
    switch (profession) {
    case sample::kWarrior: {  // a shield on the side away from the face
        const float left = flip > 0 ? cx - 25 : cx + 15;
        image.roundRect(left, cy - 10, 10, 18, 3, Colour::rgb(0x9aa3ad));
        image.rect(left + 3, cy - 6, 4, 10, side);
        break;
    }
    case sample::kArcher:  // a bow
        for (int i = 0; i < 8; ++i) {
            // Eight segments of π/10.4 starting at -π/2.6 cover about -69° to +69°. The result is
            // an arc 6 wide and 12 tall centred 14 px to the facing side.
            const float a0 = -kPi / 2.6f + i * kPi / 10.4f, a1 = a0 + kPi / 10.4f;
            image.line(cx + 14 * flip + 6 * std::cos(a0) * flip, cy + 12 * std::sin(a0),
                       cx + 14 * flip + 6 * std::cos(a1) * flip, cy + 12 * std::sin(a1), 2.5f, Colour::rgb(0x8a5a2b));
        }
        break;
    case sample::kStrategist:  // a fan
        image.polygon({cx + 14 * flip, cy + 4, cx + 24 * flip, cy - 10, cx + 8 * flip, cy - 12}, Colour::rgb(0xf2ead8));
        break;
    case sample::kPriest:  // a cross on the robe
        image.rect(cx - 2, cy - 8, 4, 14, Colour::rgb(0xffffff));
        image.rect(cx - 6, cy - 4, 12, 4, Colour::rgb(0xffffff));
        break;
    case sample::kAssassin:  // a dagger
        image.line(cx + 12 * flip, cy + 6, cx + 20 * flip, cy - 10, 3, Colour::rgb(0xd8dde2));
        break;
    // Any other profession value draws no tool.
    default:
        break;
    }
}

} // namespace

Colour qualityColour(int quality)
{
    // Qualities 2 to 5 each get their own colour. Every other value, including 0, 1 and anything
    // above 5, falls back to light grey.
    switch (quality) {
    case 2: return Colour::rgb(0x4fbf5a);
    case 3: return Colour::rgb(0x3f86e0);
    case 4: return Colour::rgb(0xa04fe0);
    case 5: return Colour::rgb(0xf0b020);
    default: return Colour::rgb(0xe8e8e8);
    }
}

Image unitFigure(const sample::UnitModel& model, bool enemy, int direction, int step)
{
    // The figure sits on a 56×64 canvas with its body centred at (28,38) and a shadow at y 57.
    // Layers go shadow, legs, body, highlight, side-coloured belt, tool, head, so the head covers
    // the top of the tool.
    Image image(56, 64);
    const Colour body = Colour::rgb(model.colour);
    const Colour side = enemy ? palette::kEnemy : palette::kHero;
    // Only enemies of quality 3 or more get the gold horns drawn further down.
    const bool boss = enemy && model.quality >= 3;
    const float cx = 28, cy = 38;
    image.ellipse(cx, 57, 18, 5, Colour{0, 0, 0, 70});
    // Legs step in turn.
    const float lift = step == 0 ? -3.0f : 3.0f;
    if (direction == 3) {
        image.roundRect(cx - 8 + lift, 46, 7, 12, 3, kOutline);
        image.roundRect(cx + 1 - lift, 46, 7, 12, 3, kOutline);
    } else {
        image.roundRect(cx - 10, 46 + lift, 8, 12 - lift, 3, kOutline);
        image.roundRect(cx + 2, 46 - lift, 8, 12 + lift, 3, kOutline);
    }
    image.ellipse(cx, cy, 17, 15, kOutline);
    image.ellipse(cx, cy, 15, 13, body);
    image.ellipse(cx - 4, cy - 4, 7, 5, body.shade(0.25f));
    image.roundRect(cx - 14, cy + 2, 28, 5, 2, side);
    drawTool(image, model.profession, direction, cx, cy, side);
    // Head: face down, the back of the head up, a profile facing left.
    const float hx = direction == 3 ? cx - 3 : cx, hy = 19;
    image.ellipse(hx, hy, 12, 12, kOutline);
    // Direction 1 shows the back of the head, filled with the body colour darkened as hair instead
    // of skin. Direction 2 adds two eyes and a fringe, and direction 3 adds one eye on the left.
    // Any other direction leaves a plain skin-coloured head.
    image.ellipse(hx, hy, 10.5f, 10.5f, direction == 1 ? body.shade(-0.45f) : kSkin);
    if (direction == 2) {
        image.ellipse(hx - 4, hy + 1, 1.8f, 2.2f, kOutline);
        image.ellipse(hx + 4, hy + 1, 1.8f, 2.2f, kOutline);
        image.roundRect(hx - 10, hy - 11, 20, 7, 3, body.shade(-0.45f));
    } else if (direction == 3) {
        image.ellipse(hx - 5, hy + 1, 1.8f, 2.2f, kOutline);
        image.roundRect(hx - 6, hy - 11, 17, 7, 3, body.shade(-0.45f));
    }
    if (boss) {
        image.polygon({hx - 9, hy - 8, hx - 13, hy - 20, hx - 4, hy - 11}, palette::kGold);
        image.polygon({hx + 9, hy - 8, hx + 13, hy - 20, hx + 4, hy - 11}, palette::kGold);
    }
    return image;
}

Image unitPortrait(const sample::UnitModel& model, bool enemy)
{
    Image image(128, 148);
    // A glow in the quality colour fades to transparent behind the figure. The figure faces down
    // at step 0, is enlarged to 112×128 and pasted at (8,12), so it fills up to (120,140) on the
    // 128×148 canvas.
    image.radialGlow(64, 96, 60, qualityColour(model.quality).withAlpha(150), qualityColour(model.quality).withAlpha(0));
    image.paste(scaled(unitFigure(model, enemy, 2, 0), 2.0f), 8, 12);
    return image;
}

Image effectFrame(EffectStyle style, Colour colour, int size, int frame, int frames)
{
    Image image(size, size);
    // t is the progress through the animation, from 1/frames at the first frame to 1 at the last.
    // max keeps a frame count of zero from dividing by zero.
    const float t = (frame + 1.0f) / std::max(1, frames);
    const float c = size / 2.0f;
    // Opacity falls as t rises and is clamped between 20% and 100%. With 4 frames, frame 0
    // (t=0.25) is 255 and frame 3 (t=1) is 63.
    const uint8_t alpha = static_cast<uint8_t>(255 * std::clamp(1.25f - t, 0.2f, 1.0f));
    const Colour strong = colour.withAlpha(alpha), light = colour.shade(0.55f).withAlpha(alpha);
    switch (style) {
    case EffectStyle::Slash:
        // A sweeping arc that travels round as the frames go.
        for (int i = 0; i < 10; ++i) {
            // Each frame moves the start of the ten-segment arc on by three steps of π/14. The
            // lines taper along the arc, and the first five are drawn in the lighter tint.
            const float a0 = -kPi * 0.9f + (i + frame * 3) * kPi / 14, a1 = a0 + kPi / 14;
            const float r = c * 0.78f;
            image.line(c + r * std::cos(a0), c + r * std::sin(a0), c + r * std::cos(a1), c + r * std::sin(a1),
                       size * 0.09f * (1 - i / 12.0f), i < 5 ? light : strong);
        }
        break;
    case EffectStyle::Burst: {
        std::vector<float> star;
        // Sixteen vertices alternate between the outer and inner radius to form an eight-pointed
        // star. The star turns 0.3 rad per frame, and its outer radius grows from 0.35c toward
        // 0.95c as t rises.
        const float outer = c * (0.35f + 0.6f * t), inner = outer * 0.45f;
        for (int i = 0; i < 16; ++i) {
            const float r = i % 2 ? inner : outer, a = i * kPi / 8 + frame * 0.3f;
            star.push_back(c + r * std::cos(a));
            star.push_back(c + r * std::sin(a));
        }
        image.polygon(star, strong);
        image.ellipse(c, c, inner * 0.8f, inner * 0.8f, light);
        break;
    }
    case EffectStyle::Glow:
        image.radialGlow(c, c, c * (0.45f + 0.55f * t), light, colour.withAlpha(0));
        image.ellipse(c, c, c * 0.22f, c * 0.22f, Colour{255, 255, 255, alpha});
        break;
    case EffectStyle::Bolt: {
        // Seven segments of size/7 run from the top centre to the bottom edge. Their sideways
        // jitter comes from noise keyed by segment and frame, so each frame's zigzag differs but
        // repeats on every run. A thin white core is drawn over the coloured stroke.
        float x = c, y = 0;
        for (int i = 0; i < 7; ++i) {
            const float nx = c + (noise(i, frame, 7) - 0.5f) * size * 0.6f, ny = y + size / 7.0f;
            image.line(x, y, nx, ny, size * 0.08f, strong);
            image.line(x, y, nx, ny, size * 0.03f, Colour{255, 255, 255, alpha});
            x = nx;
            y = ny;
        }
        break;
    }
    case EffectStyle::Ring:
        // The ring widens as t rises while its stroke thins, down to 0.02 of the size at t=1.
        image.ring(c, c, c * (0.3f + 0.65f * t), size * 0.1f * (1.2f - t), strong);
        break;
    case EffectStyle::Sparkle:
        for (int i = 0; i < 5; ++i) {
            // Five four-pointed sparkles are placed by noise inside the middle 70% of the frame.
            const float x = size * (0.15f + 0.7f * noise(i, frame, 3)), y = size * (0.15f + 0.7f * noise(i, frame, 5));
            const float r = size * 0.12f;
            image.polygon({x, y - r, x + r * 0.25f, y, x, y + r, x - r * 0.25f, y}, light);
            image.polygon({x - r, y, x, y + r * 0.25f, x + r, y, x, y - r * 0.25f}, light);
        }
        break;
    case EffectStyle::Smoke:
        for (int i = 0; i < 4; ++i) {
            // Four puffs at quarter turns drift outward and grow with t.
            const float a = i * kPi / 2 + 0.4f, r = c * 0.45f * t;
            image.ellipse(c + r * std::cos(a), c + r * std::sin(a), c * (0.25f + 0.2f * t), c * (0.25f + 0.2f * t),
                          colour.withAlpha(uint8_t(alpha * 0.7f)));
        }
        break;
    case EffectStyle::Flame:
        for (int i = 0; i < 3; ++i) {
            // Three flame tongues stand on y = 0.9·size. Their heights vary per frame through
            // noise.
            const float x = c + (i - 1) * size * 0.22f, h = size * (0.45f + 0.25f * noise(i, frame, 9));
            image.polygon({x - size * 0.12f, size * 0.9f, x, size * 0.9f - h, x + size * 0.12f, size * 0.9f}, strong);
            image.polygon({x - size * 0.06f, size * 0.9f, x, size * 0.9f - h * 0.6f, x + size * 0.06f, size * 0.9f},
                          light);
        }
        break;
    }
    return image;
}

Image pickUp(int kind, int frame)
{
    Image image(40, 40);
    switch (kind) {
    case 1:
    case 2: {
        // A coin seen edge-on as it turns.
        const Colour face = kind == 1 ? palette::kSilver : palette::kGold;
        // The coin width follows |cos(frame·π/4)|. Frame 0 shows the full face, frame 2 is edge-on
        // with an outer width of 3, and the pattern repeats every 4 frames.
        const float squeeze = std::fabs(std::cos(frame * kPi / 4));
        image.ellipse(20, 20, 3 + 13 * squeeze, 15, face.shade(-0.35f));
        image.ellipse(20, 20, 1.5f + 10 * squeeze, 12, face);
        // The character for the coin's metal is drawn only when the coin is wide enough. Frames 0,
        // 1 and 3 have a squeeze of at least 0.707, while frame 2, at 0, is blank.
        if (squeeze > 0.5f)
            image.text(kind == 1 ? "银" : "金", 8, 10, 24, 20, 14, face.shade(-0.5f), false);
        break;
    }
    case 3:  // a drop of blood: health
        image.polygon({20, 5, 31, 24, 9, 24}, Colour::rgb(0xd42a2a));
        image.ellipse(20, 25, 11, 10, Colour::rgb(0xd42a2a));
        image.ellipse(16, 22, 3, 4, Colour::rgb(0xf08080));
        break;
    case 4:  // a sword: attack
        image.line(10, 30, 30, 8, 5, Colour::rgb(0xd8dde2));
        image.line(8, 24, 16, 32, 4, palette::kGold);
        break;
    case 5:  // a shield: defence
        image.polygon({8, 8, 32, 8, 30, 24, 20, 34, 10, 24}, Colour::rgb(0x9aa3ad));
        image.polygon({13, 12, 27, 12, 26, 22, 20, 28, 14, 22}, palette::kHero);
        break;
    case 6:  // a bomb
        image.ellipse(19, 24, 12, 12, Colour::rgb(0x2a2a30));
        image.line(26, 14, 31, 7, 3, Colour::rgb(0x8a5a2b));
        image.ellipse(32, 6, 4, 4, Colour::rgb(0xffb020));
        break;
    case 7:  // a peach: heal the whole line
        image.ellipse(20, 23, 13, 12, Colour::rgb(0xf39a8a));
        image.ellipse(15, 19, 5, 4, Colour::rgb(0xfcd0c0));
        image.ellipse(25, 9, 6, 3, palette::kHeal);
        break;
    case 8:  // a horseshoe: speed
        for (int i = 0; i < 12; ++i) {
            // Twelve segments sweep from 0.05π through 12/12.5 of π. Because y subtracts the sine,
            // this draws the upper arch of the horseshoe, and the two straight lines add its legs
            // down to y 30.
            const float a0 = kPi * (0.05f + i / 12.5f), a1 = a0 + kPi / 12.5f;
            image.line(20 + 12 * std::cos(a0), 18 - 12 * std::sin(a0), 20 + 12 * std::cos(a1), 18 - 12 * std::sin(a1),
                       6, Colour::rgb(0xa0a8b0));
        }
        image.line(8, 18, 8, 30, 6, Colour::rgb(0xa0a8b0));
        image.line(32, 18, 32, 30, 6, Colour::rgb(0xa0a8b0));
        break;
    case 9:  // a chest of coins
        image.roundRect(6, 14, 28, 20, 3, Colour::rgb(0x8a5a2b));
        image.roundRect(6, 10, 28, 9, 3, Colour::rgb(0xa8703a));
        image.rect(18, 16, 4, 6, palette::kGold);
        break;
    // Kinds outside 1 to 9 return the empty 40×40 image.
    default:
        break;
    }
    return image;
}

Image roundIcon(const std::string& label, Colour colour, int size)
{
    Image image(size, size);
    const float c = size / 2.0f;
    // The icon is built from an outer darkened trim ring, then the fill, then an off-centre
    // highlight up and to the left. The label is centred at 42% of the icon size.
    image.ellipse(c, c, c - 1, c - 1, palette::kTrim.shade(-0.3f));
    image.ellipse(c, c, c - 3, c - 3, colour);
    image.ellipse(c - size * 0.12f, c - size * 0.14f, size * 0.18f, size * 0.12f, colour.shade(0.35f));
    image.text(label, 0, 0, float(size), float(size), size * 0.42f, palette::kText);
    return image;
}

Image plate(const std::string& label, int width, int height, Colour fill, float fontSize)
{
    Image image(width, height);
    // The corner radius is a quarter of the shorter side, for example 10 for a 40-high plate.
    // Inner layers are inset by 2 and 3 px with the radius reduced to match, so the corners stay
    // concentric.
    const float radius = std::min(width, height) * 0.25f;
    image.roundRect(0, 0, float(width), float(height), radius, fill.shade(-0.45f));
    image.roundRect(2, 2, width - 4.0f, height - 4.0f, radius - 2, fill);
    image.roundRect(4, 3, width - 8.0f, height * 0.42f, radius - 3, fill.shade(0.22f).withAlpha(160));
    // A fontSize of zero or less means 48% of the height, for example 19.2 for a 40-high plate.
    image.text(label, 0, 0, float(width), float(height), fontSize > 0 ? fontSize : height * 0.48f, palette::kText);
    return image;
}

Image button(const std::string& label, int width, int height, ButtonLook look, Colour fill)
{
    // Pressed darkens the given fill, Disabled ignores the fill and uses grey, and every other
    // look uses the fill unchanged.
    switch (look) {
    case ButtonLook::Pressed:
        return plate(label, width, height, fill.shade(-0.25f));
    case ButtonLook::Disabled:
        return plate(label, width, height, Colour::rgb(0x7a7a7a));
    default:
        return plate(label, width, height, fill);
    }
}

Image panel(int width, int height)
{
    Image image(width, height);
    image.roundRect(0, 0, float(width), float(height), 14, palette::kTrim.shade(-0.35f));
    image.roundRect(3, 3, width - 6.0f, height - 6.0f, 12, palette::kPanel);
    image.verticalGradient(6, 6, width - 12.0f, height * 0.3f, palette::kPanelLight.withAlpha(150),
                           palette::kPanel.withAlpha(0));
    image.roundFrame(6, 6, width - 12.0f, height - 12.0f, 10, 2, palette::kTrim.withAlpha(200));
    return image;
}

Image bar(int width, int height, Colour fill)
{
    Image image(width, height);
    // A corner radius of half the height makes the bar pill-shaped at any width.
    image.roundRect(0, 0, float(width), float(height), height / 2.0f, fill.shade(-0.4f));
    image.roundRect(1, 1, width - 2.0f, height - 2.0f, height / 2.0f - 1, fill);
    image.roundRect(2, 1, width - 4.0f, height * 0.4f, height / 4.0f, fill.shade(0.35f).withAlpha(180));
    return image;
}

Image cardFrame(int quality, int width, int height)
{
    Image image(width, height);
    const Colour colour = qualityColour(quality);
    image.roundRect(0, 0, float(width), float(height), 10, colour.shade(-0.4f));
    image.roundRect(3, 3, width - 6.0f, height - 6.0f, 8, colour);
    image.roundRect(8, 8, width - 16.0f, height - 16.0f, 6, palette::kPanel.shade(0.1f));
    return image;
}

Image listFrame(int quality)
{
    // Unlike cardFrame, the list frame has a fixed size from the shared constants and a 1 px
    // border instead of 3 px.
    const int width = kListFrameWidth, height = kListFrameHeight;
    Image image(width, height);
    const Colour colour = qualityColour(quality);
    image.roundRect(0, 0, float(width), float(height), 8, colour.shade(-0.4f));
    image.roundRect(1, 1, width - 2.0f, height - 2.0f, 7, colour);
    image.roundRect(3, 3, width - 6.0f, height - 6.0f, 6, palette::kPanel.shade(0.1f));
    return image;
}

Image tile(int kind, int size)
{
    Image image(size, size);
    switch (kind) {
    case 0:
    case 1:
        // Kinds 0 and 1 are grass, shaded in 4 px blocks. The noise seed is the kind, so the two
        // grass kinds have different speckle.
        image.fill(palette::kGrass);
        for (int y = 0; y < size; y += 4)
            for (int x = 0; x < size; x += 4)
                image.rect(float(x), float(y), 4, 4, palette::kGrass.shade((noise(x, y, kind) - 0.5f) * 0.2f));
        if (kind == 1)
            for (int i = 0; i < 4; ++i)
                image.ellipse(size * (0.2f + 0.6f * noise(i, 1, 11)), size * (0.2f + 0.6f * noise(i, 2, 11)), 3, 3,
                              Colour::rgb(i % 2 ? 0xf5e663 : 0xf0f0f0));
        break;
    case 2:
        image.fill(Colour::rgb(0xc9a86a));
        for (int i = 0; i < 10; ++i)
            image.ellipse(size * noise(i, 3, 13), size * noise(i, 4, 13), 2.5f, 2, Colour::rgb(0xa88a52));
        break;
    case 3:
        // Stone blocks, offset by rows.
        image.fill(palette::kStone.shade(-0.35f));
        // Each row is a quarter of the tile high, and each block is half the tile wide. Odd rows
        // shift by a quarter of the size, and column -1 starts left of the tile so shifted rows
        // still reach the left edge. For size 64, row 1's blocks start at x -16, 16 and 48.
        for (int row = 0; row < 4; ++row)
            for (int column = -1; column < 3; ++column) {
                const float x = column * size / 2.0f + (row % 2) * size / 4.0f, y = row * size / 4.0f;
                image.roundRect(x + 1, y + 1, size / 2.0f - 2, size / 4.0f - 2, 2,
                                palette::kStone.shade((noise(row, column, 17) - 0.5f) * 0.3f));
            }
        break;
    case 4:
        image.fill(palette::kGrass.shade(-0.1f));
        for (int i = 0; i < 9; ++i) {
            const float x = size * (0.1f + 0.8f * noise(i, 5, 19));
            // Nine grass blades rise from the bottom edge to a quarter of the height, each leaning
            // up to 5 px either way according to noise.
            image.line(x, float(size), x + (noise(i, 6, 19) - 0.5f) * 10, size * 0.25f, 3, Colour::rgb(0x9db05a));
        }
        break;
    case 5:
        image.fill(Colour::rgb(0x3f7f9f));
        for (int i = 0; i < 3; ++i)
            image.line(size * 0.15f, size * (0.25f + i * 0.25f), size * 0.55f, size * (0.25f + i * 0.25f), 2,
                       Colour::rgb(0x8fc4dc));
        break;
    // Unknown kinds return the empty tile.
    default:
        break;
    }
    return image;
}

} // namespace sampleart
