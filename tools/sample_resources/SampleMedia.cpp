/*
 * Generates the sample set's media: bitmap fonts as a glyph strip plus a text description,
 * particle lists with an embedded dot texture, and synthesized sound effects and music loops
 * encoded through libsndfile. A font's strip and its description are computed with the same cell
 * pitch of cell + 2, so the two must stay in step. The battle fonts are split in two steps:
 * battleFontPictures hands their strips to a sheet packer, and writeBattleFonts, which needs that
 * packed sheet's origins, must run afterwards. Each public writer appends the names of files it
 * could not write to failures and goes on with the rest.
 */
#include "SampleMedia.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <unistd.h>

#include "SampleFormats.h"
#include "Image.h"
#include "Painters.h"
#include "host/PropertyList.h"

namespace samplemedia {

namespace {

using sampleart::Colour;
using sampleart::Image;

struct Glyph {
    unsigned id;
    Image picture;
};

// A font's glyphs, drawn one by one in an installed font, in a row on one strip.
struct FontLook {
    const char* name;
    const char* characters;
    float pixelSize;
    Colour colour;
};

// The square cell each glyph is drawn in, 1.3 times the pixel size, truncated; e.g. pixel size 28
// gives int(36.4) = 36, and 24 gives 31.
int cellOf(const FontLook& font) { return int(font.pixelSize * 1.3f); }

// Glyphs go left to right at a pitch of cell + 2, leaving a one-pixel border around each, on a
// strip cell + 2 high. The width starts at 64 and doubles until the row fits, so it stays a power
// of two; e.g. 12 characters at cell 36 need 456, giving 64, 128, 256, 512.
Image fontStrip(const FontLook& font)
{
    const int cell = cellOf(font);
    const std::string characters = font.characters;
    int width = 64;
    while (width < int(characters.size()) * (cell + 2))
        width *= 2;
    Image strip(width, cell + 2);
    for (size_t i = 0; i < characters.size(); ++i) {
        // Each glyph is drawn into its own cell-sized image and then pasted, so each paste covers
        // exactly one cell of the strip.
        Image glyph(cell, cell);
        glyph.text(characters.substr(i, 1), 0, 0, float(cell), float(cell), font.pixelSize, font.colour, true,
                   "DejaVu Sans");
        strip.paste(glyph, 1 + int(i) * (cell + 2), 1);
    }
    return strip;
}

// The description in the text form the engine reads, for a strip placed at (x, y) of the
// page, a texture of the given size.
std::string fontDescription(const FontLook& font, const std::string& page, int x, int y, int pageWidth,
                            int pageHeight)
{
    // Character positions repeat fontStrip's arithmetic shifted by (x, y): character i sits at x +
    // 1 + i * (cell + 2), y + 1. The base line is 80% of the cell, e.g. cell 31 gives int(24.8) =
    // 24. Ids are the byte values of the characters, one byte per entry.
    const int cell = cellOf(font);
    const std::string characters = font.characters;
    std::string description = "info face=\"Sample\" size=" + std::to_string(int(font.pixelSize)) +
                              " bold=1 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
                              " spacing=2,2\n";
    description += "common lineHeight=" + std::to_string(cell) + " base=" + std::to_string(int(cell * 0.8f)) +
                   " scaleW=" + std::to_string(pageWidth) + " scaleH=" + std::to_string(pageHeight) +
                   " pages=1 packed=0\n";
    description += "page id=0 file=\"" + page + "\"\n";
    description += "chars count=" + std::to_string(characters.size()) + "\n";
    // The advance is 72% of the cell, e.g. cell 36 gives int(25.92) = 25.
    for (size_t i = 0; i < characters.size(); ++i) {
        // Digits are narrower than their cell: advance by most of it.
        description += "char id=" + std::to_string(static_cast<unsigned char>(characters[i])) +
                       " x=" + std::to_string(x + 1 + int(i) * (cell + 2)) + " y=" + std::to_string(y + 1) +
                       " width=" + std::to_string(cell) + " height=" + std::to_string(cell) +
                       " xoffset=0 yoffset=0 xadvance=" + std::to_string(int(cell * 0.72f)) + " page=0 chnl=15\n";
    }
    return description;
}

// A font on a page of its own.
bool writeFont(const std::string& root, const FontLook& font)
{
    // The page takes the description's name with its last four characters replaced by ".png", so
    // "QUV_Font_Number.fnt" pairs with "QUV_Font_Number.png". The strip is the whole page, hence
    // origin (0, 0). Because of the short-circuiting &&, the description is not written when the
    // page fails.
    const std::string name = font.name;
    const Image page = fontStrip(font);
    const std::string pageName = name.substr(0, name.size() - 4) + ".png";
    return sampleformats::writeFile(root, pageName, sampleformats::pngBytes(page.width(), page.height(), page.rgba())) &&
           sampleformats::writeFile(root, name, fontDescription(font, pageName, 0, 0, page.width(), page.height()));
}

// The battle's damage and heal numbers. Their strips are frames of the battle atlas, the
// page their descriptions name, so a number shown in a battle reads no texture of its own.
const FontLook kBattleFonts[] = {
    {"diaoxue.fnt", "-+0123456789", 28, sampleart::palette::kEnemy.shade(0.2f)},
    {"jiaxue.fnt", "-+0123456789", 28, sampleart::palette::kHeal},
};

// The frame name a battle font's strip is packed under, and the key writeBattleFonts looks up;
// "diaoxue.fnt" becomes "QUV_Font_diaoxue_Strip.png".
std::string stripFrame(const FontLook& font)
{
    const std::string name = font.name;
    return "QUV_Font_" + name.substr(0, name.size() - 4) + "_Strip.png";
}

// Appends rather than replaces, so putting one key twice leaves two entries.
void put(host::PlistValue& dictionary, const std::string& key, double value)
{
    dictionary.entries.emplace_back(key, host::PlistValue::makeReal(value));
}

// A particle list: a soft dot embedded as gzipped, Base64 PNG, with the emitter's numbers.
bool writeParticleList(const std::string& root, const std::string& name, Colour start, Colour finish, double speed,
                       double life, double size, int emitterType)
{
    // A 32 by 32 white dot, opaque at its centre and fading to transparent at radius 16; the
    // colour comes from the start and finish colour entries below.
    Image dot(32, 32);
    dot.radialGlow(16, 16, 16, Colour{255, 255, 255, 255}, Colour{255, 255, 255, 0});
    host::PlistValue list = host::PlistValue::makeDictionary();
    put(list, "angle", 90);
    put(list, "angleVariance", 180);
    put(list, "blendFuncDestination", 1);
    put(list, "blendFuncSource", 770);
    put(list, "duration", -1);
    put(list, "emitterType", emitterType);
    // Splits a colour into four keys, prefix plus Red, Green, Blue and Alpha, each scaled from
    // 0–255 to 0–1; e.g. 214 becomes about 0.839.
    const auto colour = [&list](const char* prefix, Colour c) {
        put(list, std::string(prefix) + "Red", c.r / 255.0);
        put(list, std::string(prefix) + "Green", c.g / 255.0);
        put(list, std::string(prefix) + "Blue", c.b / 255.0);
        put(list, std::string(prefix) + "Alpha", c.a / 255.0);
    };
    colour("startColor", start);
    colour("finishColor", finish);
    colour("startColorVariance", Colour{25, 25, 25, 0});
    colour("finishColorVariance", Colour{0, 0, 0, 0});
    put(list, "startParticleSize", size);
    // Variances are a third of the base value, and particles end at a quarter of their size: size
    // 40 starts at 40 ± 13.3 and ends at 10.
    put(list, "startParticleSizeVariance", size / 3);
    put(list, "finishParticleSize", size / 4);
    put(list, "finishParticleSizeVariance", 0);
    put(list, "gravityx", 0);
    // Only emitter type 0 gets an upward pull of 40, and only type 1 gets a rotation of 90 per
    // second below.
    put(list, "gravityy", emitterType == 0 ? 40 : 0);
    put(list, "maxParticles", 120);
    put(list, "maxRadius", 160);
    put(list, "maxRadiusVariance", 20);
    put(list, "minRadius", 0);
    put(list, "particleLifespan", life);
    put(list, "particleLifespanVariance", life / 3);
    put(list, "radialAcceleration", 0);
    put(list, "radialAccelVariance", 0);
    put(list, "rotatePerSecond", emitterType == 1 ? 90 : 0);
    put(list, "rotatePerSecondVariance", 0);
    put(list, "rotationStart", 0);
    put(list, "rotationStartVariance", 0);
    put(list, "rotationEnd", 0);
    put(list, "rotationEndVariance", 0);
    put(list, "sourcePositionVariancex", 30);
    put(list, "sourcePositionVariancey", 30);
    put(list, "sourcePositionx", 0);
    put(list, "sourcePositiony", 0);
    put(list, "speed", speed);
    put(list, "speedVariance", speed / 3);
    put(list, "tangentialAcceleration", 0);
    put(list, "tangentialAccelVariance", 0);
    // The texture is given both by name and as embedded bytes (PNG, then gzip, then Base64), so no
    // separate image file is written for it.
    list.entries.emplace_back("textureFileName", host::PlistValue::makeString(name + ".png"));
    list.entries.emplace_back(
        "textureImageData", host::PlistValue::makeString(sampleformats::base64(sampleformats::gzipBytes(
                                sampleformats::pngBytes(dot.width(), dot.height(), dot.rgba())))));
    // The list is serialized as XML, and the file is written only if serialization succeeds.
    std::string text;
    return host::serializePropertyList(list, host::PlistFormat::Xml, text) && sampleformats::writeFile(root, name, text);
}

constexpr int kRate = 22050;

// Writes mono samples as WAV, or as MP3 for names ending in ".mp3", through a temporary
// file (the encoder writes files).
bool writeSound(const std::string& root, const std::string& name, const std::vector<float>& samples)
{
    // The name must be longer than four characters to count as MP3; a bare ".mp3" is written as
    // WAV.
    const bool mp3 = name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0;
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = mp3 ? SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // mkstemp replaces the XXXXXX in place, so the array then holds the real path used to reopen
    // and unlink the file.
    char temporary[] = "/tmp/orvandel-sound-XXXXXX";
    const int fd = mkstemp(temporary);
    if (fd < 0)
        return false;
    // With SF_TRUE, sf_close also closes the descriptor.
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    bool ok = file && sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size())) ==
                          static_cast<sf_count_t>(samples.size());
    // The file is closed before it is read back so the encoder's output is complete; a failed
    // close also makes the result false.
    if (file)
        ok = sf_close(file) == 0 && ok;
    std::string bytes;
    if (FILE* in = std::fopen(temporary, "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            bytes.append(buffer, n);
        std::fclose(in);
    }
    ::unlink(temporary);
    return ok && !bytes.empty() && sampleformats::writeFile(root, "music/" + name, bytes);
}

// A note with a quick attack and a decay, added into the samples.
void note(std::vector<float>& samples, double start, double length, double frequency, double volume, bool square = false)
{
    // A triangle wave by default (1 - 4|phase - 0.5| runs from -1 to 1), or a ±0.6 square. The
    // envelope rises linearly over the first 10 ms and decays to e^-3, about 5%, at the note's
    // end. Notes are summed into the buffer and cut off at its end.
    const size_t first = size_t(start * kRate), count = size_t(length * kRate);
    for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        const double phase = std::fmod(t * frequency, 1.0);
        const double wave = square ? (phase < 0.5 ? 0.6 : -0.6) : 1.0 - 4.0 * std::fabs(phase - 0.5);
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / length);
        samples[first + i] += float(wave * envelope * volume);
    }
}

// Equal-tempered semitones from 261.63 Hz: 12 gives 523.26 Hz, and -24 gives about 65.4 Hz.
double pitch(int semitone) { return 261.63 * std::pow(2.0, semitone / 12.0); }

// A short loop: a melody over a bass line, in a mode and tempo of its own.
std::vector<float> tune(const std::vector<int>& melody, const std::vector<int>& bass, double beat, int shift)
{
    // The buffer holds one beat per melody step plus half a second for the last notes to decay.
    // Melody values of -100 or below are rests. On every second step a bass note sounds for 1.9
    // beats, two octaves down, cycling through the bass list, so the list must not be empty; e.g.
    // step 6 plays bass[3 % 4].
    std::vector<float> samples(size_t(melody.size() * beat * kRate) + kRate / 2, 0.0f);
    for (size_t i = 0; i < melody.size(); ++i) {
        if (melody[i] > -100)
            note(samples, i * beat, beat * 0.95, pitch(melody[i] + shift), 0.22);
        if (i % 2 == 0)
            note(samples, i * beat, beat * 1.9, pitch(bass[(i / 2) % bass.size()] + shift - 24), 0.18);
    }
    return samples;
}

// A sound effect: a falling chirp, or noise shaped into a swish.
std::vector<float> effect(double length, double from, double to, double noiseShare, unsigned seed)
{
    // The frequency glides linearly from from to to, with the phase accumulated per sample so the
    // sweep has no jumps. The noise takes 16 bits of a linear congruential seed, scaled to [-1,
    // 1). The amplitude of 0.5 rises over the first 1/40 of the length and falls linearly to zero.
    // A noiseShare of 0 gives a pure tone and 1 pure noise.
    std::vector<float> samples(size_t(length * kRate));
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / samples.size();
        phase += (from + (to - from) * t) / kRate;
        seed = seed * 1103515245u + 12345u;
        const double noise = ((seed >> 9) & 0xffff) / 32768.0 - 1.0;
        const double tone = std::sin(2 * 3.14159265 * phase);
        samples[i] = float(((1 - noiseShare) * tone + noiseShare * noise) * 0.5 * (1 - t) * std::min(1.0, t * 40));
    }
    return samples;
}

} // namespace

// Each painter captures its FontLook by value and draws the strip only when called, under the
// frame name that writeBattleFonts later looks up.
std::vector<sampleart::Picture> battleFontPictures()
{
    std::vector<sampleart::Picture> pictures;
    for (const FontLook& font : kBattleFonts)
        pictures.push_back({stripFrame(font), [font] { return fontStrip(font); }});
    return pictures;
}

// Each description names the given atlas page, takes its positions from the strip's origin in
// sheet.origins and its scale from the sheet's size. A font whose strip is not in the sheet is
// reported as failed and nothing is written for it.
void writeBattleFonts(const std::string& root, const std::string& page, const sampleart::SheetLayout& sheet,
                      std::vector<std::string>& failures)
{
    for (const FontLook& font : kBattleFonts) {
        const auto placed = sheet.origins.find(stripFrame(font));
        if (placed == sheet.origins.end() ||
            !sampleformats::writeFile(root, font.name,
                                      fontDescription(font, page, placed->second.first, placed->second.second,
                                                      sheet.width, sheet.height)))
            failures.push_back(font.name);
    }
}

void writeFonts(const std::string& root, std::vector<std::string>& failures)
{
    // Unlike the battle fonts, this font gets a page of its own.
    const FontLook number = {"QUV_Font_Number.fnt", "-+/0123456789:x%", 24, sampleart::palette::kText};
    if (!writeFont(root, number))
        failures.push_back(number.name);
}

void writeParticles(const std::string& root, std::vector<std::string>& failures)
{
    struct List {
        const char* name;
        Colour start, finish;
        double speed, life, size;
        int emitterType;
    };
    // The radial list "particle_dianjiang_sun" has speed 0 and moves only by its rotation.
    const List lists[] = {
        {"particle_sun.plist", Colour{255, 214, 90, 255}, Colour{255, 120, 20, 0}, 60, 1.2, 40, 0},
        {"particle_dianjiang_sun.plist", Colour{255, 236, 150, 255}, Colour{255, 180, 40, 0}, 0, 1.5, 48, 1},
        {"particle_dianjiang_light.plist", Colour{200, 230, 255, 255}, Colour{120, 160, 255, 0}, 120, 0.8, 24, 0},
    };
    for (const List& list : lists)
        if (!writeParticleList(root, list.name, list.start, list.finish, list.speed, list.life, list.size,
                               list.emitterType))
            failures.push_back(list.name);
}

void writeSounds(const std::string& root, std::vector<std::string>& failures)
{
    struct Effect {
        const char* name;
        double length, from, to, noise;
    };
    const Effect effects[] = {
        {"QUV_Sound_Attack_zhanshi1.wav", 0.25, 300, 120, 0.6},  {"QUV_Sound_Attack_cike1.wav", 0.18, 900, 400, 0.7},
        {"QUV_Sound_Attack_moushi1.mp3", 0.4, 500, 1200, 0.2},   {"QUV_Sound_Attack_gongshou1.wav", 0.2, 1400, 700, 0.5},
        {"QUV_Sound_Attack_daoshi2.wav", 0.35, 600, 900, 0.1},   {"QUV_Sound_Attack_daoshi1.mp3", 0.4, 400, 800, 0.15},
        {"QUV_Sound_Attack_paoche1.mp3", 0.5, 120, 50, 0.8},     {"QUV_Sound_Attack_shushi1.mp3", 0.45, 800, 300, 0.3},
        {"QUV_Sound_Button.wav", 0.08, 1200, 900, 0.0},
    };
    // Each effect gets the next seed, 1 through 9 in order, so the noise is the same on every run.
    unsigned seed = 1;
    for (const Effect& e : effects)
        if (!writeSound(root, e.name, effect(e.length, e.from, e.to, e.noise, seed++)))
            failures.push_back(e.name);

    // Any value of -100 or below works as a rest in tune.
    constexpr int R = -1000;  // a rest
    struct Tune {
        const char* name;
        std::vector<int> melody, bass;
        double beat;
        int shift;
    };
    const Tune tunes[] = {
        {"QUV_Sound_Login.mp3", {0, 4, 7, 12, 11, 7, 4, 2, 0, 4, 7, 9, 7, 4, 2, R}, {0, 5, 7, 0}, 0.3, 0},
        {"QUV_Sound_Main.mp3", {7, 9, 12, 9, 7, 4, 2, 4, 7, 9, 7, 4, 2, 0, 2, R}, {0, 9, 5, 7}, 0.28, 2},
        {"QUV_Sound_Stage.mp3", {0, 3, 7, 3, 10, 7, 3, 0, 5, 8, 12, 8, 7, 3, 2, R}, {0, 8, 5, 7}, 0.2, 0},
        {"QUV_Sound_Stage1.mp3", {12, 10, 7, 10, 12, 15, 12, 10, 7, 5, 3, 5, 7, 3, 0, R}, {0, 3, 5, 7}, 0.18, -2},
        {"QUV_Sound_Stage2.mp3", {0, 1, 5, 1, 7, 5, 1, 0, 8, 7, 5, 1, 0, 1, 0, R}, {0, 1, 5, 0}, 0.17, -3},
        {"QUV_Sound_Win.mp3", {0, 4, 7, 12, 7, 12, 16, R}, {0, 7}, 0.22, 0},
        {"QUV_Sound_Lose.mp3", {7, 6, 5, 4, 3, 2, 0, R}, {0, 5}, 0.3, -5},
    };
    for (const Tune& t : tunes)
        if (!writeSound(root, t.name, tune(t.melody, t.bass, t.beat, t.shift)))
            failures.push_back(t.name);
}

} // namespace samplemedia
