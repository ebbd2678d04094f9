// The frame loop's own costs: how long from start to the first presented frame, beside
// a bare SDL + GLES2 program that clears and swaps once, with the GL driver's shader
// cache warm and cold; and how often the run loop wakes per frame drawn. Run it
// headless (SDL_VIDEODRIVER=offscreen) or on a display.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "host/Events.h"
#include "host/FrameDriver.h"
#include "host/Window.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCApplication.h"
#include "platform/linux/CCEGLView.h"
#include "platform/linux/EAGLView.h"

extern char** environ;

using namespace cc;

namespace {

constexpr const char* kChildVariable = "ORVANDEL_BENCH_CHILD";

// The bare program: a GLES2 window of the same attributes, one clear, one swap.
[[noreturn]] void bareChild()
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        std::_Exit(1);
    glClearColor(0.11f, 0.15f, 0.22f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::_Exit(0);
}

// The engine's way to its first frame: window, surface, director, the application's
// launch with a scene, then the run loop until a frame has been presented.
class FirstFrameApplication : public CCApplication {
public:
    bool applicationDidFinishLaunching() override
    {
        // An empty scene: the frame is the director's clear and swap, as the bare
        // program's, so the difference is the engine's own way there.
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        director->runWithScene(CCScene::create());
        // The frame is presented inside the main loop; the run loop stops after it.
        director->getScheduler()->scheduleUpdateForTarget(&m_quit, 0, false);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    struct Quit : CCObject {
        void update(float) override { host::FrameDriver::requestQuit(); }
    } m_quit;
};

[[noreturn]] void engineChild()
{
    static host::Window window;
    host::Window::Options options;
    if (!window.create(options) || !EAGLView::create(&window))
        std::_Exit(1);
    static FirstFrameApplication application;
    application.run();
    host::FrameDriver::run(&host::Events::shared());
    std::_Exit(CCDirector::sharedDirector()->getTotalFrames() >= 1 ? 0 : 1);
}

// A home folder of its own for a child: its caches, the GL driver's shader cache among
// them, start empty. Removed with everything in it when it goes.
class Home {
public:
    Home()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "frame_loop_home.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        m_path = pattern;
        // The driver keeps no shader cache in a folder that is not there: make it, so the
        // warm start really is warm.
        std::error_code ignored;
        std::filesystem::create_directories(m_path + "/cache/mesa_shader_cache", ignored);
        std::filesystem::create_directories(m_path + "/data", ignored);
    }
    ~Home()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

bool isHomeVariable(const char* entry)
{
    for (const char* name : {"XDG_CACHE_HOME=", "XDG_DATA_HOME=", "MESA_SHADER_CACHE_DIR="}) {
        if (std::strncmp(entry, name, std::strlen(name)) == 0)
            return true;
    }
    return false;
}

// Milliseconds from starting this program again in the given mode, with its caches in
// home, to its exit.
double runChild(const char* mode, const Home& home)
{
    if (home.path().empty())
        return -1;
    std::vector<std::string> variables = {
        std::string(kChildVariable) + "=" + mode,
        "XDG_CACHE_HOME=" + home.path() + "/cache",
        "XDG_DATA_HOME=" + home.path() + "/data",
        "MESA_SHADER_CACHE_DIR=" + home.path() + "/cache/mesa_shader_cache",
    };
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e) {
        if (!isHomeVariable(*e))
            environment.push_back(*e);
    }
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environment.data()) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

enum class ShaderCache { Warm, Cold };

// Both programs in every iteration, one after the other; goal: engine_to_bare at most
// 1.1. Warm: each program starts with the caches its own earlier start left (a start
// before the timing primes them). Cold: each start has a fresh home, as a user's first.
void BM_StartToFirstFrame(benchmark::State& state, ShaderCache cache)
{
    Home bareHome, engineHome;
    if (cache == ShaderCache::Warm && (runChild("bare", bareHome) < 0 || runChild("engine", engineHome) < 0)) {
        state.SkipWithError("a child program failed");
        return;
    }
    double bare = 0, engine = 0;
    for (auto _ : state) {
        double b = 0, e = 0;
        if (cache == ShaderCache::Warm) {
            b = runChild("bare", bareHome);
            e = runChild("engine", engineHome);
        } else {
            b = runChild("bare", Home());
            e = runChild("engine", Home());
        }
        if (b < 0 || e < 0) {
            state.SkipWithError("a child program failed");
            return;
        }
        bare += b;
        engine += e;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bare / runs;
    state.counters["engine_ms"] = engine / runs;
    state.counters["engine_to_bare"] = engine / bare;
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, warm, ShaderCache::Warm)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_StartToFirstFrame, cold, ShaderCache::Cold)->Unit(benchmark::kMillisecond)->Iterations(20);

long sleepsOfThisThread()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// The run loop at 60 frames a second for half a second: how often the main thread
// wakes from a sleep (its voluntary context switches) per frame.
void BM_RunLoopWakeUpsPerFrame(benchmark::State& state)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    for (auto _ : state) {
        int frames = 0;
        host::FrameDriver driver;
        driver.start(
            [&] {
                if (++frames == 30)
                    host::FrameDriver::requestQuit();
            },
            1);
        const long sleeps = sleepsOfThisThread();
        host::FrameDriver::run(&host::Events::shared());
        state.counters["wakeups_per_frame"] = static_cast<double>(sleepsOfThisThread() - sleeps) / frames;
    }
}
BENCHMARK(BM_RunLoopWakeUpsPerFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (const char* child = std::getenv(kChildVariable)) {
        if (std::strcmp(child, "bare") == 0)
            bareChild();
        engineChild();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
