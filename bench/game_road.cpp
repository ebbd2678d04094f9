// The road a player walks (sign-up, home, chapter map, the first battle won by swipes, the
// victory panel, a restart and the sign-in after it), played by the end-to-end suite's
// fixture and swipe pilot on the sample set and the stand-in server, frame by frame, with
// the running scene drawn each frame as the director would. After the splash's preload:
// - the main thread's processor time of each frame, split into the GL driver's own work
//   (the time inside the GL calls where Mesa's software renderer does it: texture and
//   render buffer storage and uploads, buffer uploads, shader compiling and linking, draws,
//   clears, reads, flushes) and the rest, our code; goal: no frame over
//   16 ms of our code. The longest frames are printed with the screen they showed and the
//   textures they read from files;
// - memory (resident, heap in use from the allocator, and the live GL textures' storage,
//   which Mesa keeps in the process) on the home menu before the battle and after it (goal:
//   within 10%), and a bare program holding the same textures (goal: home within 1.2 times
//   its resident memory). The road runs in this process with the stand-in server, the test
//   support and the sample set written at its start, which the bare program has not.
// One iteration: the road is one long run. Built by the release preset.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Battle/GameScene.h"
#include "RoadFixture.h"
#include "cocoa/CCAutoreleasePool.h"
#include "host/Memory.h"
#include "host/Window.h"
#include "OffscreenGL.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/EAGLView.h"
#include "TempFolderAtExit.h"

namespace {

double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

int64_t threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The main thread's processor time spent inside the GL driver so far.
int64_t g_glNanos = 0;
// The storage of every live GL texture by name, as its level 0 was made (RGBA bytes).
std::map<GLuint, int64_t> g_textureBytes;
GLuint g_boundTexture = 0;

int64_t liveTextureBytes()
{
    int64_t total = 0;
    for (const auto& entry : g_textureBytes)
        total += entry.second;
    return total;
}

template <class Call>
void timedGl(Call call)
{
    const int64_t start = threadCpuNanos();
    call();
    g_glNanos += threadCpuNanos() - start;
}

template <class Function>
Function realGl(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The GL calls in which the driver does its work, defined by this program so that the
// engine's calls come here, timed, and go on to the driver's own.
extern "C" {

GL_APICALL void GL_APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                                         GLsizei height, GLint border, GLenum format, GLenum type, const void* pixels)
{
    static auto real = realGl<decltype(&glTexImage2D)>("glTexImage2D");
    if (level == 0 && target == GL_TEXTURE_2D)
        g_textureBytes[g_boundTexture] = int64_t(width) * height * 4;
    timedGl([&] { real(target, level, internalformat, width, height, border, format, type, pixels); });
}

GL_APICALL void GL_APIENTRY glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                            GLsizei height, GLenum format, GLenum type, const void* pixels)
{
    static auto real = realGl<decltype(&glTexSubImage2D)>("glTexSubImage2D");
    timedGl([&] { real(target, level, xoffset, yoffset, width, height, format, type, pixels); });
}

GL_APICALL void GL_APIENTRY glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                                                   GLsizei height, GLint border, GLsizei imageSize, const void* data)
{
    static auto real = realGl<decltype(&glCompressedTexImage2D)>("glCompressedTexImage2D");
    timedGl([&] { real(target, level, internalformat, width, height, border, imageSize, data); });
}

GL_APICALL void GL_APIENTRY glDeleteTextures(GLsizei n, const GLuint* textures)
{
    static auto real = realGl<decltype(&glDeleteTextures)>("glDeleteTextures");
    for (GLsizei i = 0; i < n; ++i)
        g_textureBytes.erase(textures[i]);
    timedGl([&] { real(n, textures); });
}

GL_APICALL void GL_APIENTRY glBindTexture(GLenum target, GLuint texture)
{
    static auto real = realGl<decltype(&glBindTexture)>("glBindTexture");
    if (target == GL_TEXTURE_2D)
        g_boundTexture = texture;
    real(target, texture);
}

GL_APICALL void GL_APIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static auto real = realGl<decltype(&glDrawArrays)>("glDrawArrays");
    timedGl([&] { real(mode, first, count); });
}

GL_APICALL void GL_APIENTRY glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static auto real = realGl<decltype(&glDrawElements)>("glDrawElements");
    timedGl([&] { real(mode, count, type, indices); });
}

GL_APICALL void GL_APIENTRY glClear(GLbitfield mask)
{
    static auto real = realGl<decltype(&glClear)>("glClear");
    timedGl([&] { real(mask); });
}

GL_APICALL void GL_APIENTRY glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                         void* pixels)
{
    static auto real = realGl<decltype(&glReadPixels)>("glReadPixels");
    timedGl([&] { real(x, y, width, height, format, type, pixels); });
}

GL_APICALL void GL_APIENTRY glRenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width,
                                                  GLsizei height)
{
    static auto real = realGl<decltype(&glRenderbufferStorage)>("glRenderbufferStorage");
    timedGl([&] { real(target, internalformat, width, height); });
}

GL_APICALL void GL_APIENTRY glCompileShader(GLuint shader)
{
    static auto real = realGl<decltype(&glCompileShader)>("glCompileShader");
    timedGl([&] { real(shader); });
}

GL_APICALL void GL_APIENTRY glLinkProgram(GLuint program)
{
    static auto real = realGl<decltype(&glLinkProgram)>("glLinkProgram");
    timedGl([&] { real(program); });
}

GL_APICALL void GL_APIENTRY glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    static auto real = realGl<decltype(&glBufferData)>("glBufferData");
    timedGl([&] { real(target, size, data, usage); });
}

GL_APICALL void GL_APIENTRY glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    static auto real = realGl<decltype(&glBufferSubData)>("glBufferSubData");
    timedGl([&] { real(target, offset, size, data); });
}

GL_APICALL void GL_APIENTRY glFinish(void)
{
    static auto real = realGl<decltype(&glFinish)>("glFinish");
    timedGl([&] { real(); });
}

GL_APICALL void GL_APIENTRY glFlush(void)
{
    static auto real = realGl<decltype(&glFlush)>("glFlush");
    timedGl([&] { real(); });
}

} // extern "C"

namespace {

std::string demangled(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

struct Frame {
    int index = 0;
    double ourMs = 0, glMs = 0;
    // The frame's start and end on the monotonic clock, to find it in a profile.
    double startSeconds = 0, endSeconds = 0;
    std::string where;
    std::vector<std::string> textures;
};

struct MemoryAt {
    std::string where;
    host::Memory::Use use;
    int64_t textureBytes = liveTextureBytes();
    size_t textures = g_textureBytes.size();
};

// Ends a frame at the start of each scheduler tick (before every other update): lets the
// frame's autoreleased objects go, keeps the frame's times and place, and draws the running
// scene as the director's frame would.
class FrameMeter : public cc::CCObject {
public:
    explicit FrameMeter(std::function<std::string()> where) : m_where(std::move(where)) {}

    void start(cc::CCScheduler* scheduler)
    {
        scheduler->scheduleUpdateForTarget(this, -100000, false);
        m_cpuStart = threadCpuNanos();
        m_glStart = g_glNanos;
        m_wallStart = monotonicSeconds();
        m_textures.clear();
    }

    void update(float) override
    {
        // What the frame autoreleased goes as the director's loop lets it go, after the frame
        // (the suite's ticks leave that to the end of the test).
        cc::CCPoolManager::sharedPoolManager()->pop();
        const int64_t cpu = threadCpuNanos() - m_cpuStart, gl = g_glNanos - m_glStart;
        {
            Frame frame;
            frame.index = int(frames.size());
            frame.glMs = gl / 1e6;
            frame.ourMs = (cpu - gl) / 1e6;
            frame.where = m_where();
            frame.startSeconds = m_wallStart;
            frame.endSeconds = monotonicSeconds();
            frame.textures.swap(m_textures);
            frames.push_back(std::move(frame));
        }
        m_textures.clear();
        profileFrameIf(frames.back().where == "loading view");
        m_cpuStart = threadCpuNanos();
        m_glStart = g_glNanos;
        m_wallStart = monotonicSeconds();
        // The frame's picture, as the director draws it after the updates.
        if (cc::CCScene* scene = cc::CCDirector::sharedDirector()->getRunningScene()) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            cc::kmGLMatrixMode(cc::KM_GL_MODELVIEW);
            cc::kmGLLoadIdentity();
            scene->visit();
            glFlush();
        }
    }

    // With ORVANDEL_ROAD_PERF_FIFO naming the control fifo of `perf record --control
    // fifo:NAME -D -1`, the profile is taken over the frame that builds the battle alone.
    void profileFrameIf(bool profiled)
    {
        static const char* const fifo = std::getenv("ORVANDEL_ROAD_PERF_FIFO");
        if (!fifo || profiled == m_profiling)
            return;
        m_profiling = profiled;
        if (std::FILE* control = std::fopen(fifo, "w")) {
            std::fputs(profiled ? "enable\n" : "disable\n", control);
            std::fclose(control);
            // perf reads its fifo when it gets round to it: a frame of a few milliseconds
            // would be half over first. Sleeping costs the frames no processor time.
            usleep(200000);
        }
    }

    void textureRead(const std::string& key) { m_textures.push_back(key.substr(key.rfind('/') + 1)); }

    std::vector<Frame> frames;

private:
    std::function<std::string()> m_where;
    int64_t m_cpuStart = 0, m_glStart = 0;
    double m_wallStart = 0;
    bool m_profiling = false;
    std::vector<std::string> m_textures;
};

// The resident memory of a bare program (this one, started again) holding the textures.
host::Memory::Use bareProgramHolding(const std::string& root, const std::vector<std::string>& textures)
{
    const std::string list = root + "bare-textures.txt";
    {
        std::FILE* out = std::fopen(list.c_str(), "w");
        if (!out)
            return {};
        for (const std::string& texture : textures)
            std::fprintf(out, "%s\n", texture.c_str());
        std::fclose(out);
    }
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0)
        return {};
    const std::string command = "ORVANDEL_ROAD_BARE='" + list + "' '" + std::string(self, size_t(length)) + "'";
    host::Memory::Use use;
    if (std::FILE* child = popen(command.c_str(), "r")) {
        long long resident = 0, heap = 0;
        if (std::fscanf(child, "%lld %lld", &resident, &heap) == 2) {
            use.residentBytes = resident;
            use.heapInUseBytes = heap;
        }
        pclose(child);
    }
    return use;
}

// The bare program: a GL window, the engine's texture cache and the textures, nothing else.
int runBareProgram(const char* listPath)
{
    host::Window window;
    if (!bench::openOffscreenWindow(window) || !cc::EAGLView::create(&window))
        return 1;
    std::vector<cc::CCTexture2D*> held;
    if (std::FILE* list = std::fopen(listPath, "r")) {
        char line[4096];
        while (std::fgets(line, sizeof(line), list)) {
            std::string path(line);
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
                path.pop_back();
            if (cc::CCTexture2D* texture = cc::CCTextureCache::sharedTextureCache()->addImage(path.c_str()))
                held.push_back(texture);
        }
        std::fclose(list);
    }
    glFinish();
    const host::Memory::Use use = host::Memory::current();
    std::printf("%lld %lld\n", (long long)use.residentBytes, (long long)use.heapInUseBytes);
    return held.empty() ? 1 : 0;
}

class RoadRun : public e2e::RoadFixture {
public:
    void TestBody() override {}

    void play(benchmark::State& state)
    {
        SetUp();
        if (HasFatalFailure()) {
            state.SkipWithError("the road's set-up failed");
            return;
        }
        m_Meter = cc::CCRefPtr<FrameMeter>::adopt(new FrameMeter([this] { return where(); }));
        cc::CCTextureCache::setFileLoadObserver([this](const std::string& key) { m_Meter->textureRead(key); });

        startGame();
        m_Meter->start(director->getScheduler());
        signUp();
        tick(1.0f);
        m_Memory.push_back({"home before the battle", host::Memory::current()});
        const std::vector<std::string> heldBefore = heldTextures();
        GameScene* scene = followTutorialToFirstBattle();
        if (scene)
            winFirstBattle(scene);
        confirmVictory();
        tick(1.0f);
        m_Memory.push_back({"home after the battle", host::Memory::current()});
        const std::vector<std::string> held = heldTextures();
        for (const std::string& texture : held)
            if (std::find(heldBefore.begin(), heldBefore.end(), texture) == heldBefore.end())
                std::printf("held after the battle, not before: %s\n", texture.c_str());
        for (const std::string& texture : heldBefore)
            if (std::find(held.begin(), held.end(), texture) == held.end())
                std::printf("held before the battle, not after: %s\n", texture.c_str());
        // The restart, as restartKeepingAccount() plays it, measured from the new start.
        endGame();
        stopServer();
        startServer();
        startGame();
        m_Meter->start(director->getScheduler());
        enterFromSplash();
        tick(1.0f);
        m_Memory.push_back({"home after a restart", host::Memory::current()});
        const host::Memory::Use bare = bareProgramHolding(m_Folders->root(), held);
        report(state, bare, held.size());
        cc::CCTextureCache::setFileLoadObserver(nullptr);
        TearDown();
    }

private:
    // Where the game is: the menu shown, the topmost panel of the home menu, or the battle.
    std::string where()
    {
        if (!m_Preloaded)
            return "splash";
        if (GameScene* battle = SceneManager::sharedManager()->currentGameScene())
            return battle->isOutcomeDecided() ? "battle, outcome decided" : "battle";
        MenuScene* menus = SceneManager::sharedManager()->getMenuScene();
        GameMenu* menu = menus ? menus->getCurrentMenu() : nullptr;
        if (!menu) {
            SplashLoadingView* splash = shown<SplashLoadingView>();
            return splash ? "splash" : "loading view";
        }
        std::string place = demangled(typeid(*menu));
        if (MainMenu* home = dynamic_cast<MainMenu*>(menu)) {
            cc::CCArray* panels = home->getMainLayer()->getChildren();
            if (panels && panels->count() > 0)
                place += " / " + demangled(typeid(*panels->lastObject()));
        }
        return place;
    }

    // Every image of the resource folder the texture cache now holds.
    std::vector<std::string> heldTextures() const
    {
        std::vector<std::string> held;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Folders->resources(), error)) {
            const std::string path = entry.path().string();
            const std::string extension = path.size() > 4 ? path.substr(path.size() - 4) : "";
            const bool image = path.find(".pvr") != std::string::npos || extension == ".png" || extension == ".jpg";
            if (image && cc::CCTextureCache::sharedTextureCache()->textureForKey(path.c_str()))
                held.push_back(path);
        }
        return held;
    }

    void report(benchmark::State& state, const host::Memory::Use& bare, size_t textures)
    {
        // The first frame a screen is counted from is the one after the splash's preload.
        std::vector<Frame> frames;
        for (const Frame& frame : m_Meter->frames)
            if (frame.where != "splash")
                frames.push_back(frame);
        std::vector<Frame> longest = frames;
        std::sort(longest.begin(), longest.end(), [](const Frame& a, const Frame& b) { return a.ourMs > b.ourMs; });
        double ours = 0, gl = 0;
        int over = 0;
        for (const Frame& frame : frames) {
            ours += frame.ourMs;
            gl += frame.glMs;
            over += frame.ourMs > 16.0;
        }
        std::printf("\n%zu frames after the splash's preload; our code %.1f ms in all, the GL driver %.1f ms\n",
                    frames.size(), ours, gl);
        std::printf("frames over 16 ms of our code: %d\nlongest frames (our code, GL driver; where; textures read):\n",
                    over);
        for (size_t i = 0; i < longest.size() && i < 12; ++i) {
            const Frame& frame = longest[i];
            std::string read;
            for (const std::string& texture : frame.textures)
                read += (read.empty() ? "" : ", ") + texture;
            std::printf("  #%-5d %6.2f ms %6.2f ms  %s%s%s\n", frame.index, frame.ourMs, frame.glMs,
                        frame.where.c_str(), read.empty() ? "" : "; ", read.c_str());
            // perf record -k mono ... then perf report --time START,END shows the frame alone.
            if (std::getenv("ORVANDEL_ROAD_FRAME_TIMES"))
                std::printf("         monotonic %.6f,%.6f\n", frame.startSeconds, frame.endSeconds);
        }
        // The frame that builds the battle (the one after the loading view's first), and the
        // longest frame of each place, to see where work moved.
        std::printf("the battle's build (our code, GL driver):");
        for (size_t i = 1; i < frames.size(); ++i)
            if (frames[i - 1].where == "loading view" && frames[i].where == "battle")
                std::printf("  #%d %.2f ms %.2f ms", frames[i].index, frames[i].ourMs, frames[i].glMs);
        // The after-battle view's first frames: the one it comes in, the one that clears the
        // battle and loads the menus, the one that gives the heap back.
        std::printf("\nthe after-battle view's first frames (our code, GL driver):");
        for (size_t i = 1; i < frames.size(); ++i) {
            if (frames[i].where != "BattleCompleteLoadingMenu" || frames[i - 1].where.compare(0, 6, "battle") != 0)
                continue;
            for (size_t j = i; j < i + 3 && j < frames.size() && frames[j].where == frames[i].where; ++j)
                std::printf("  #%d %.2f ms %.2f ms%s", frames[j].index, frames[j].ourMs, frames[j].glMs,
                            frames[j].textures.empty() ? "" : " (textures read)");
            break;
        }
        std::printf("\nlongest frame of each place (our code):\n");
        std::map<std::string, double> longestAt;
        for (const Frame& frame : frames)
            longestAt[frame.where] = std::max(longestAt[frame.where], frame.ourMs);
        for (const auto& place : longestAt)
            std::printf("  %6.2f ms  %s\n", place.second, place.first.c_str());
        std::printf("memory (resident, heap in use; live GL textures):\n");
        for (const MemoryAt& at : m_Memory)
            std::printf("  %-26s %6.1f MB %6.1f MB; %zu, %.1f MB\n", at.where.c_str(), at.use.residentBytes / 1048576.0,
                        at.use.heapInUseBytes / 1048576.0, at.textures, at.textureBytes / 1048576.0);
        std::printf("  %-26s %6.1f MB %6.1f MB (%zu textures)\n", "bare program, same textures",
                    bare.residentBytes / 1048576.0, bare.heapInUseBytes / 1048576.0, textures);
        const double before = double(m_Memory[0].use.residentBytes), after = double(m_Memory[1].use.residentBytes);
        std::printf("home after / before the battle: %.2f (goal within 1.10); home / bare program: %.2f (goal 1.2)\n",
                    after / before, bare.residentBytes > 0 ? after / double(bare.residentBytes) : 0.0);
        std::printf("checks of the road failed: %s\n\n",
                    testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? "yes" : "none");

        state.counters["frames"] = double(frames.size());
        state.counters["longest_ours_ms"] = longest.empty() ? 0 : longest.front().ourMs;
        state.counters["over_16ms"] = over;
        state.counters["home_before_MB"] = before / 1048576.0;
        state.counters["home_after_MB"] = after / 1048576.0;
        state.counters["bare_MB"] = bare.residentBytes / 1048576.0;
    }

    cc::CCRefPtr<FrameMeter> m_Meter;
    std::vector<MemoryAt> m_Memory;
};

void BM_Road(benchmark::State& state)
{
    for (auto _ : state) {
        RoadRun road;
        road.play(state);
    }
}
BENCHMARK(BM_Road)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // As the program's main does, first thing.
    host::Memory::giveBackLargeBlocksOnFree();
    if (const char* bare = std::getenv("ORVANDEL_ROAD_BARE"))
        return runBareProgram(bare);
    // The end-to-end suite's surroundings: the offscreen driver, no sound card, and a home
    // of its own for the data and cache folders.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    char home[] = "/tmp/bench_game_road.XXXXXX";
    if (mkdtemp(home)) {
        bench::removeAtExit(home);
        setenv("HOME", home, 1);
        for (const char* folder : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            setenv(folder, (std::string(home) + "/" + folder).c_str(), 1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
