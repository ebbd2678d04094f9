#pragma once

// Particle lists written as property-list files, an emitter that records what it
// would draw, and a fixture with fresh resource folders and a seeded rand().

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CompressFixtures.h"
#include "DrawTest.h"
#include "ImageFixtures.h"
#include "TempFolders.h"
#include "particle_nodes/CCParticleSystem.h"
#include "platform/CCFileUtils.h"
#include "textures/CCTextureCache.h"

namespace particletest {

using Entries = std::vector<std::pair<std::string, std::string>>;

// An XML property list of one dictionary; values that read as numbers are written as
// <real>, the rest as <string>.
inline std::string plistXml(const Entries& entries)
{
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\"><dict>\n";
    for (const auto& entry : entries) {
        char* end = nullptr;
        std::strtod(entry.second.c_str(), &end);
        const bool number = !entry.second.empty() && end && *end == '\0';
        const char* tag = number ? "real" : "string";
        xml += "<key>" + entry.first + "</key><" + tag + ">" + entry.second + "</" + tag + ">\n";
    }
    return xml + "</dict></plist>\n";
}

// A gravity emitter of 100 particles living 2 s, without variances.
inline Entries gravityList()
{
    return {{"maxParticles", "100"},       {"particleLifespan", "2"},     {"duration", "-1"},
            {"emitterType", "0"},          {"angle", "90"},               {"speed", "60"},
            {"blendFuncSource", "1"},      {"blendFuncDestination", "771"}, {"startParticleSize", "10"},
            {"finishParticleSize", "20"},  {"startColorRed", "1"},        {"startColorGreen", "0.5"},
            {"startColorBlue", "0"},       {"startColorAlpha", "1"},      {"finishColorRed", "0"},
            {"finishColorGreen", "0.5"},   {"finishColorBlue", "1"},      {"finishColorAlpha", "0"}};
}

inline Entries with(Entries entries, const std::string& key, const std::string& value)
{
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = value;
            return entries;
        }
    }
    entries.emplace_back(key, value);
    return entries;
}

// A PNG of one colour, gzip-compressed and in Base64, as lists embed their image.
inline std::string embeddedPng(unsigned side, std::vector<uint8_t> rgba, bool gzip = true)
{
    return fixtures::base64(
        fixtures::deflateBytes(fixtures::encodeRgbaPng(side, side, fixtures::solid(side, side, rgba)), gzip));
}

// Records the drawing hooks of each update.
class EmitterProbe : public cc::CCParticleSystem {
public:
    static EmitterProbe* make()
    {
        EmitterProbe* probe = new EmitterProbe();
        probe->autorelease();
        return probe;
    }
    void updateQuadWithParticle(cc::tCCParticle* particle, const cc::CCPoint& newPosition) override
    {
        positions.push_back(newPosition);
        drawn.push_back(*particle);
    }
    void postStep() override { ++postSteps; }
    // Clears the records, then steps.
    void step(float dt)
    {
        positions.clear();
        drawn.clear();
        update(dt);
    }
    const cc::tCCParticle& particle(unsigned int i) const { return m_pParticles[i]; }
    float emitCounter() const { return m_fEmitCounter; }

    std::vector<cc::CCPoint> positions;
    std::vector<cc::tCCParticle> drawn;
    int postSteps = 0;
};

class ParticleTest : public testsupport::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        cc::CCFileUtils::purgeFileUtils();
        srand(20240601);
    }

    void TearDown() override
    {
        for (cc::CCNode* node : emitters)
            node->cleanup();
        emitters.clear();
        cc::CCTextureCache::purgeSharedTextureCache();
        cc::CCFileUtils::purgeFileUtils();
        DrawTest::TearDown();
    }

    std::string writeList(const std::string& name, const Entries& entries)
    {
        return folders.writeResource(name, plistXml(entries));
    }

    // An emitter from a list file (null when refused), unscheduled when the test ends.
    template <class Emitter = EmitterProbe>
    Emitter* load(const std::string& name)
    {
        Emitter* emitter = new Emitter();
        emitter->autorelease();
        emitters.push_back(emitter);
        return emitter->initWithFile(name.c_str()) ? emitter : nullptr;
    }

    EmitterProbe* loadList(const Entries& entries, const std::string& name = "list.plist")
    {
        writeList(name, entries);
        return load(name);
    }

    testsupport::TempFolders folders;
    std::vector<cc::CCNode*> emitters;
};

} // namespace particletest
