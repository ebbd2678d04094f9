// A particle emitter of 10,000 live particles in a 640 x 960 offscreen view: one frame
// (update, draw, GPU finished) drawn by the emitter itself and through a particle
// batch node, in ms per frame; and the CPU update alone (simulation and quads, no
// upload), in ns per particle. Goal for the update: under 30 ns per particle.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <vector>

#include "CCDirector.h"
#include "OffscreenGL.h"
#include "host/Window.h"
#include "particle_nodes/CCParticleBatchNode.h"
#include "particle_nodes/CCParticleSystemQuad.h"
#include "textures/CCTexture2D.h"

using namespace cc;

namespace {

constexpr unsigned int kParticles = 10000;

// Skips the upload when only the CPU side is measured.
class BenchEmitter : public CCParticleSystemQuad {
public:
    bool upload = true;
    void postStep() override
    {
        if (upload)
            CCParticleSystemQuad::postStep();
    }
};

struct Scene {
    host::Window window;
    CCRefPtr<CCTexture2D> texture;
    bool ok = false;

    Scene()
    {
        if (!bench::openOffscreenDirector(window))
            return;
        // A soft round spark, 16 x 16.
        std::vector<unsigned char> pixels(16 * 16 * 4);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int dx = x - 8, dy = y - 8;
                const int a = dx * dx + dy * dy < 64 ? 255 - (dx * dx + dy * dy) * 3 : 0;
                unsigned char* p = &pixels[size_t(y * 16 + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<unsigned char>(a);
            }
        }
        texture = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
        texture->initWithData(pixels.data(), kCCTexture2DPixelFormat_RGBA8888, 16, 16, CCSize(16, 16));
        ok = true;
    }

    // An emitter over the whole view with every particle alive and moving.
    CCRefPtr<BenchEmitter> emitter()
    {
        CCRefPtr<BenchEmitter> e = CCRefPtr<BenchEmitter>::adopt(new BenchEmitter());
        e->initWithTotalParticles(kParticles);
        e->setTexture(texture.get());
        e->setPosition(CCPoint(320, 480));
        e->setPosVar(CCPoint(320, 480));
        e->setDuration(kCCParticleDurationInfinity);
        e->setLife(1e6f);
        e->setAngleVar(180);
        e->setSpeed(20);
        e->setSpeedVar(10);
        e->setGravity(CCPoint(0, -1));
        e->setRadialAccel(0.5f);
        e->setTangentialAccel(1);
        e->setStartSize(8);
        e->setStartSizeVar(4);
        e->setEndSize(4);
        e->setStartSpinVar(90);
        e->setEndSpin(180);
        e->setStartColor(ccc4f(1, 0.6f, 0.2f, 1));
        e->setStartColorVar(ccc4f(0, 0.2f, 0.2f, 0));
        e->setEndColor(ccc4f(1, 0.1f, 0.1f, 0.5f));
        e->setEmissionRate(float(kParticles) * 10);
        srand(1);
        while (e->getParticleCount() < kParticles)
            e->update(1.0f / 60);
        return e;
    }
};

Scene& scene()
{
    static Scene* s = new Scene();  // kept to the end: GL drivers dislike static teardown
    return *s;
}

void frame(CCNode* drawn, CCParticleSystem* e)
{
    e->update(1.0f / 60);
    glClear(GL_COLOR_BUFFER_BIT);
    drawn->visit();
    glFinish();
}

void BM_FrameSelfDrawing(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no GL context");
        return;
    }
    CCRefPtr<BenchEmitter> e = scene().emitter();
    for (auto _ : state)
        frame(e.get(), e.get());
    state.counters["particles"] = e->getParticleCount();
    e->cleanup();
}
BENCHMARK(BM_FrameSelfDrawing)->Unit(benchmark::kMillisecond);

void BM_FrameBatched(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no GL context");
        return;
    }
    CCRefPtr<CCParticleBatchNode> batch(CCParticleBatchNode::createWithTexture(scene().texture.get(), kParticles));
    CCRefPtr<BenchEmitter> e = scene().emitter();
    batch->addChild(e.get());
    for (auto _ : state)
        frame(batch.get(), e.get());
    state.counters["particles"] = e->getParticleCount();
    batch->removeChild(e.get(), true);
}
BENCHMARK(BM_FrameBatched)->Unit(benchmark::kMillisecond);

void BM_UpdateOnly(benchmark::State& state)
{
    if (!scene().ok) {
        state.SkipWithError("no GL context");
        return;
    }
    CCRefPtr<BenchEmitter> e = scene().emitter();
    e->upload = false;
    for (auto _ : state)
        e->update(1.0f / 60);
    // Seconds per particle updated, shown with an SI prefix (n = nanoseconds).
    state.counters["per_particle"] = benchmark::Counter(
        e->getParticleCount(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    e->cleanup();
}
BENCHMARK(BM_UpdateOnly)->Unit(benchmark::kMicrosecond);

} // namespace
