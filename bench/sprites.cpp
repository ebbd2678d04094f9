// One scene drawn three ways in one run: N moving, rotating 32 x 32 alpha-blended sprites
// cut from one sheet, in a 640 x 960 offscreen view, a frame being update + visit + draw +
// finish:
// - through sprite batch nodes (at most 10,000 sprites each: an atlas stops at 16,384 quads);
// - with every sprite drawing itself;
// - the floor: a plain loop that computes the same quads into one vertex array per 10,000
//   sprites and draws it with the same GL state and calls (one upload, one draw each).
// Goal: batched / floor at most 1.1 at every N.
// BM_CpuSide: the CPU side alone (their transforms and quads, no GL), beside the memory
// traffic it cannot do without. Goal: under 25 ns per sprite at 10,000.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <EGL/egl.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "OffscreenGL.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCRefPtr.h"
#include "math/kmGL.h"
#include "platform/CCImage.h"
#include "shaders/CCGLProgram.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccGLStateCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"

using namespace cc;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr unsigned kSpritesPerBatch = 10000;
constexpr unsigned kSheetSide = 256;  // 8 x 8 frames of 32 x 32
constexpr float kSide = 32;
constexpr float kDegreesToRadians = 0.017453292f;

CCRect frameRect(unsigned i) { return CCRect(float(i % 8) * kSide, float((i / 8) % 8) * kSide, kSide, kSide); }

struct Context {
    host::Window window;
    CCRefPtr<CCTexture2D> sheet;
    // The sheet's 64 frames, made once, as the frame cache holds a loaded sheet's frames.
    std::vector<CCRefPtr<CCSpriteFrame>> frames;
    bool ok = false;

    Context()
    {
        if (!bench::openOffscreenWindow(window))
            return;
        bench::load2DProjection(kWidth, kHeight);

        // Round, soft-edged blobs of many colours: every frame has transparent corners.
        std::vector<unsigned char> rgba(size_t(kSheetSide) * kSheetSide * 4);
        for (unsigned y = 0; y < kSheetSide; ++y) {
            for (unsigned x = 0; x < kSheetSide; ++x) {
                const float dx = float(x % 32) - 15.5f, dy = float(y % 32) - 15.5f;
                const float edge = 16.0f - std::sqrt(dx * dx + dy * dy);
                unsigned char* p = &rgba[(size_t(y) * kSheetSide + x) * 4];
                p[0] = static_cast<unsigned char>(x);
                p[1] = static_cast<unsigned char>(y);
                p[2] = static_cast<unsigned char>(255 - x / 2);
                p[3] = static_cast<unsigned char>(edge <= 0 ? 0 : edge >= 4 ? 255 : edge * 63);
            }
        }
        CCRefPtr<CCImage> image = CCRefPtr<CCImage>::adopt(new CCImage());
        sheet = CCRefPtr<CCTexture2D>::adopt(new CCTexture2D());
        ok = image->initWithImageData(rgba.data(), int(rgba.size()), CCImage::kFmtRawData, kSheetSide, kSheetSide, 8) &&
             sheet->initWithImage(image.get());
        for (unsigned i = 0; ok && i < 64; ++i)
            frames.push_back(CCRefPtr<CCSpriteFrame>(CCSpriteFrame::createWithTexture(sheet.get(), frameRect(i))));
    }
};

Context& context()
{
    static Context* c = new Context;  // the GL context lives to the end of the run
    return *c;
}

// Where sprite i is at frame f: drifting across the view, turning at its own speed.
struct Motion {
    float x0, y0, vx, vy, spin;

    static std::vector<Motion> make(unsigned n)
    {
        std::vector<Motion> motions(n);
        unsigned seed = 2024;
        auto next = [&seed](float range) {
            seed = seed * 1664525u + 1013904223u;
            return range * float(seed >> 8) / float(1u << 24);
        };
        for (Motion& m : motions)
            m = {next(kWidth), next(kHeight), next(4) - 2, next(4) - 2, next(6) - 3};
        return motions;
    }

    // Cheap on purpose: the scene's own arithmetic is not what is measured.
    void at(int frame, float& x, float& y, float& rotation) const
    {
        const float t = float(frame % 128);
        x = x0 + vx * t;
        y = y0 + vy * t;
        rotation = spin * float(frame % 120);
    }
};

// The scene as nodes: sprites under batch nodes, or sprites drawing themselves.
struct NodeScene {
    CCRefPtr<CCNode> root;
    std::vector<CCSprite*> sprites;
    std::vector<Motion> motions;

    NodeScene(unsigned n, bool batched) : root(CCRefPtr<CCNode>::adopt(new CCNode())), motions(Motion::make(n))
    {
        CCNode* parent = root.get();
        for (unsigned i = 0; i < n; ++i) {
            if (batched && i % kSpritesPerBatch == 0) {
                CCSpriteBatchNode* batch = CCSpriteBatchNode::createWithTexture(context().sheet.get(), kSpritesPerBatch);
                root->addChild(batch);
                parent = batch;
            }
            CCSprite* sprite = CCSprite::createWithSpriteFrame(context().frames[i % 64].get());
            parent->addChild(sprite);
            sprites.push_back(sprite);
        }
    }

    void update(int frame)
    {
        for (size_t i = 0; i < sprites.size(); ++i) {
            float x, y, rotation;
            motions[i].at(frame, x, y, rotation);
            sprites[i]->setPosition(CCPoint(x, y));
            sprites[i]->setRotation(rotation);
        }
    }

    void frame(int f)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        update(f);
        root->visit();
        glFinish();
    }
};

// The floor: the same quads computed by a plain loop into one array per chunk, uploaded and
// drawn with the state and calls a batch node uses.
struct FloorScene {
    std::vector<Motion> motions;
    std::vector<ccV3F_C4B_T2F_Quad> quads;
    std::vector<GLuint> vaos, vbos;
    GLuint indexBuffer = 0;
    PFNGLMAPBUFFEROESPROC map = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(eglGetProcAddress("glMapBufferOES"));
    PFNGLUNMAPBUFFEROESPROC unmap = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(eglGetProcAddress("glUnmapBufferOES"));

    explicit FloorScene(unsigned n) : motions(Motion::make(n)), quads(n)
    {
        CCTexture2D* sheet = context().sheet.get();
        const float w = float(sheet->getPixelsWide()), h = float(sheet->getPixelsHigh());
        for (unsigned i = 0; i < n; ++i) {
            const CCRect r = frameRect(i);
            const float left = (2 * r.origin.x + 1) / (2 * w), right = left + (2 * r.size.width - 2) / (2 * w);
            const float top = (2 * r.origin.y + 1) / (2 * h), bottom = top + (2 * r.size.height - 2) / (2 * h);
            const ccColor4B white = {255, 255, 255, 255};
            quads[i].bl = {{0, 0, 0}, white, {left, bottom}};
            quads[i].br = {{0, 0, 0}, white, {right, bottom}};
            quads[i].tl = {{0, 0, 0}, white, {left, top}};
            quads[i].tr = {{0, 0, 0}, white, {right, top}};
        }
        std::vector<GLushort> indices(size_t(kSpritesPerBatch) * 6);
        for (unsigned i = 0; i < kSpritesPerBatch; ++i) {
            const GLushort q = static_cast<GLushort>(i * 4);
            const GLushort six[6] = {q, GLushort(q + 1), GLushort(q + 2), GLushort(q + 3), GLushort(q + 2), GLushort(q + 1)};
            std::memcpy(&indices[size_t(i) * 6], six, sizeof six);
        }
        glGenBuffers(1, &indexBuffer);
        for (unsigned start = 0; start < n; start += kSpritesPerBatch) {
            GLuint vao = 0, vbo = 0;
            ccGLGenVertexArrays(1, &vao);
            ccGLBindVAO(vao);
            glGenBuffers(1, &vbo);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kSpritesPerBatch * sizeof(ccV3F_C4B_T2F_Quad)), nullptr, GL_DYNAMIC_DRAW);
            for (GLuint a : {kCCVertexAttrib_Position, kCCVertexAttrib_Color, kCCVertexAttrib_TexCoords})
                glEnableVertexAttribArray(a);
            const GLsizei stride = sizeof(ccV3F_C4B_T2F);
            glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
            glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            if (start == 0)
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
            ccGLBindVAO(0);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            vaos.push_back(vao);
            vbos.push_back(vbo);
        }
    }

    ~FloorScene()
    {
        ccGLDeleteVertexArrays(GLsizei(vaos.size()), vaos.data());
        glDeleteBuffers(GLsizei(vbos.size()), vbos.data());
        glDeleteBuffers(1, &indexBuffer);
    }

    // What a sprite anchored at its centre computes: rotation about the anchor, then the
    // position; no scale or skew.
    void update(int frame)
    {
        for (size_t i = 0; i < quads.size(); ++i) {
            float x, y, rotation;
            motions[i].at(frame, x, y, rotation);
            float s, c;
            sincosf(-rotation * kDegreesToRadians, &s, &c);
            const float tx = x + c * -16.0f + -s * -16.0f;
            const float ty = y + s * -16.0f + c * -16.0f;
            ccV3F_C4B_T2F_Quad& q = quads[i];
            q.bl.vertices = {tx, ty, 0};
            q.br.vertices = {c * kSide + tx, s * kSide + ty, 0};
            q.tl.vertices = {-s * kSide + tx, c * kSide + ty, 0};
            q.tr.vertices = {c * kSide - s * kSide + tx, s * kSide + c * kSide + ty, 0};
        }
    }

    void frame(int f)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        update(f);
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
        program->use();
        program->setUniformsForBuiltins();
        ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ccGLBindTexture2D(context().sheet->getName());
        for (size_t chunk = 0; chunk < vbos.size(); ++chunk) {
            const size_t first = chunk * kSpritesPerBatch;
            const size_t count = std::min<size_t>(kSpritesPerBatch, quads.size() - first);
            const GLsizeiptr bytes = GLsizeiptr(count * sizeof(ccV3F_C4B_T2F_Quad));
            glBindBuffer(GL_ARRAY_BUFFER, vbos[chunk]);
            glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
            void* target = map(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES);
            std::memcpy(target, &quads[first], size_t(bytes));
            unmap(GL_ARRAY_BUFFER);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            ccGLBindVAO(vaos[chunk]);
            glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
};

// The three ways alternated in one loop, so that all see the same machine load.
void BM_SpritesFrame(benchmark::State& state)
{
    if (!context().ok || !FloorScene(1).map) {
        state.SkipWithError("no GL context or no buffer mapping");
        return;
    }
    const unsigned n = unsigned(state.range(0));
    FloorScene floor(n);
    NodeScene batched(n, true);
    NodeScene selfDrawn(n, false);
    using Clock = std::chrono::steady_clock;
    double floorSeconds = 0, batchedSeconds = 0, selfSeconds = 0;
    int f = 0;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        floor.frame(f);
        const Clock::time_point b = Clock::now();
        batched.frame(f);
        const Clock::time_point c = Clock::now();
        selfDrawn.frame(f);
        const Clock::time_point d = Clock::now();
        ++f;
        floorSeconds += std::chrono::duration<double>(b - a).count();
        batchedSeconds += std::chrono::duration<double>(c - b).count();
        selfSeconds += std::chrono::duration<double>(d - c).count();
    }
    const double frames = double(state.iterations());
    state.counters["floor_ms"] = floorSeconds / frames * 1000;
    state.counters["batched_ms"] = batchedSeconds / frames * 1000;
    state.counters["self_ms"] = selfSeconds / frames * 1000;
    state.counters["batched_over_floor"] = batchedSeconds / floorSeconds;
    state.counters["self_over_floor"] = selfSeconds / floorSeconds;
}
BENCHMARK(BM_SpritesFrame)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The CPU side of the batched frame alone: the batch nodes letting every moved sprite
// refresh its transform and its quad in the atlas memory (what their draw does before it
// calls GL). Moving the sprites (their setters) is timed apart, as update_per_sprite.
// memory_floor_ns is what the same frame costs with no arithmetic at all, timed in the same
// loop after the same moves: one read per cache line of every sprite and a copy of its quad
// into an array as large as the atlas, the least memory traffic the update can have.
void BM_CpuSide(benchmark::State& state)
{
    if (!context().ok) {
        state.SkipWithError("no GL context");
        return;
    }
    const unsigned n = unsigned(state.range(0));
    NodeScene batched(n, true);
    std::vector<ccV3F_C4B_T2F_Quad> floorQuads(n);
    unsigned char touched = 0;
    using Clock = std::chrono::steady_clock;
    double updateSeconds = 0, floorSeconds = 0;
    int f = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Clock::time_point a = Clock::now();
        batched.update(f);
        updateSeconds += std::chrono::duration<double>(Clock::now() - a).count();
        state.ResumeTiming();
        CCObject* batch = nullptr;
        CCARRAY_FOREACH(batched.root->getChildren(), batch)
        {
            static_cast<CCNode*>(batch)->updateTransform();
        }
        state.PauseTiming();
        batched.update(++f);
        const Clock::time_point b = Clock::now();
        for (unsigned i = 0; i < n; ++i) {
            const unsigned char* bytes = reinterpret_cast<const unsigned char*>(batched.sprites[i]);
            for (size_t offset = 0; offset < sizeof(CCSprite); offset += 64)
                touched = static_cast<unsigned char>(touched + bytes[offset]);
            floorQuads[i] = batched.sprites[i]->getQuad();
        }
        benchmark::DoNotOptimize(touched);
        benchmark::ClobberMemory();
        floorSeconds += std::chrono::duration<double>(Clock::now() - b).count();
        state.ResumeTiming();
    }
    state.counters["per_sprite"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["update_per_sprite_ns"] = updateSeconds / double(state.iterations()) / n * 1e9;
    state.counters["memory_floor_ns"] = floorSeconds / double(state.iterations()) / n * 1e9;
}
BENCHMARK(BM_CpuSide)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
