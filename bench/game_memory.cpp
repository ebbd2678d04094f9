// The program's memory as a player runs it: the game's own executable with its own frame loop
// under an X server (Xvfb; the offscreen video driver as a second case), the stand-in server in
// a process of its own, both on the sample set. The account is made beforehand through the
// stand-in's own sign-up with the tutorial finished, and the program is started with
// ORVANDEL_MEASURE=home, which walks it from the splash to the home menu and stops it there
// (under Xvfb ORVANDEL_MEASURE=battle, which then plays the first stage for five seconds, ends
// it by the battle's stop button, confirms the result and stops again at home).
// Its memory is read from /proc while it is stopped: resident in all, anonymous against
// file-backed, and resident by mapping (the heap, the GL driver's libraries, the window's
// shared images). Then a bare program holding the same textures (this executable again: the
// same window and GL surface, the engine's texture cache loading the sheets the home menu
// holds, nothing else) is read the same way, and the ratio printed (goal: within 1.2).
// Built by the release preset.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "GameServer.h"
#include "SampleCampaign.h"
#include "TempFolderAtExit.h"
#include "CCDirector.h"
#include "host/Window.h"
#include "math/kmGL.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"
#include "sprite_nodes/CCSprite.h"
#include "platform/linux/EAGLView.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

namespace {

constexpr const char* kDeviceIdentity = "0000BE4C-0000-4000-8000-00000000BE4C";
constexpr const char* kStop = "orvandel-measure: stopped";
constexpr const char* kTexture = "orvandel-measure: texture ";
constexpr const char* kHeap = "orvandel-measure: heap ";

// A child process with its standard output read line by line.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string pending;

    // False at its end, or when it says nothing for three minutes (a run that lost its way).
    bool readLine(std::string& line)
    {
        size_t end;
        while ((end = pending.find('\n')) == std::string::npos) {
            pollfd ready{out, POLLIN, 0};
            char buffer[8192];
            if (out < 0 || poll(&ready, 1, 180 * 1000) <= 0)
                return false;
            const ssize_t got = read(out, buffer, sizeof buffer);
            if (got <= 0)
                return false;
            pending.append(buffer, size_t(got));
        }
        line = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

    // Ends it (continuing it first if it is stopped) and reaps it.
    void end()
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            kill(pid, SIGCONT);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        if (out >= 0)
            close(out);
        pid = -1;
        out = -1;
    }
};

// Starts the program with the environment's additions; its standard output is piped to us,
// its standard error goes to the log file.
Child spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
            const std::string& errorLog)
{
    int pipeFds[2];
    Child child;
    if (pipe(pipeFds) != 0)
        return child;
    child.pid = fork();
    if (child.pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (FILE* log = std::fopen(errorLog.c_str(), "a"))
            dup2(fileno(log), STDERR_FILENO);
        for (const auto& [name, value] : environment) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

// Memory of a process as /proc tells it, in kB.
struct ProcessMemory {
    long resident = 0;
    long anonymous = 0;  // anonymous pages (heap, the GL driver's textures and buffers)
    long fileBacked = 0;  // pages of mapped files (code and data of the libraries)
    long shared = 0;      // shared memory (the window's images on an X server)
    std::vector<std::pair<std::string, long>> byMapping;  // resident, largest first
    double processorSeconds = 0;  // user and system time of all its threads so far
    long minorFaults = 0;  // pages it was given so far (fresh ones zero-filled)
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

long fieldKb(const std::string& line, const char* name)
{
    const size_t length = std::strlen(name);
    if (line.compare(0, length, name) != 0)
        return -1;
    return std::atol(line.c_str() + length);
}

// What a mapping is called in the tally: a file by its name, the heap, the rest anonymous.
std::string mappingName(const std::string& header)
{
    std::istringstream fields(header);
    std::string range, permissions, offset, device, inode, path;
    fields >> range >> permissions >> offset >> device >> inode;
    std::getline(fields, path);
    path.erase(0, path.find_first_not_of(' '));
    if (path.empty())
        return "[anonymous]";
    if (path[0] == '[')
        return path;
    const std::string name = std::filesystem::path(path).filename().string();
    // Versions of a library count as one.
    const size_t so = name.find(".so");
    return so == std::string::npos ? name : name.substr(0, so + 3);
}

ProcessMemory readMemory(pid_t pid)
{
    ProcessMemory memory;
    {
        // Fields 14 and 15 of stat, after the command's closing parenthesis.
        const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        long ticks[2] = {0, 0};
        for (int index = 3; index <= 15 && fields >> field; ++index) {
            if (index == 10)
                memory.minorFaults = std::atol(field.c_str());
            if (index >= 14)
                ticks[index - 14] = std::atol(field.c_str());
        }
        memory.processorSeconds = double(ticks[0] + ticks[1]) / double(sysconf(_SC_CLK_TCK));
    }
    const std::string base = "/proc/" + std::to_string(pid) + "/";
    std::ifstream rollup(base + "smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        long value;
        if ((value = fieldKb(line, "Rss:")) >= 0)
            memory.resident = value;
        else if ((value = fieldKb(line, "Pss_Anon:")) >= 0)
            memory.anonymous = value;
        else if ((value = fieldKb(line, "Pss_File:")) >= 0)
            memory.fileBacked = value;
        else if ((value = fieldKb(line, "Pss_Shmem:")) >= 0)
            memory.shared = value;
    }
    std::map<std::string, long> tally;
    std::ifstream smaps(base + "smaps");
    std::string current;
    for (std::string line; std::getline(smaps, line);) {
        const bool header = !line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                            line.find('-') != std::string::npos && line.find(':') > line.find(' ');
        if (header) {
            current = mappingName(line);
            continue;
        }
        const long value = fieldKb(line, "Rss:");
        if (value > 0)
            tally[current] += value;
    }
    memory.byMapping.assign(tally.begin(), tally.end());
    std::sort(memory.byMapping.begin(), memory.byMapping.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    return memory;
}

// Reads the child's lines up to its stop, keeping the textures it names, and waits until it
// is stopped. False when it ended first.
bool waitForStop(Child& child, std::vector<std::string>* textures, std::string* heap, std::string* failure)
{
    std::string line;
    bool stopped = false;
    while (!stopped && child.readLine(line)) {
        if (textures && line.compare(0, std::strlen(kTexture), kTexture) == 0)
            textures->push_back(line.substr(std::strlen(kTexture)));
        if (heap && line.compare(0, std::strlen(kHeap), kHeap) == 0)
            *heap = line.substr(std::strlen(kHeap));
        stopped = line == kStop;
    }
    if (!stopped) {
        *failure = "the program ended before it was measured";
        return false;
    }
    int status = 0;
    if (waitpid(child.pid, &status, WUNTRACED) != child.pid || !WIFSTOPPED(status)) {
        *failure = "the program did not stop to be measured";
        return false;
    }
    return true;
}

std::string selfPath()
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    return length > 0 ? std::string(self, size_t(length)) : std::string();
}

// An X server of our own on a free display, or none.
struct XServer {
    Child process;
    std::string display;

    bool start(const std::string& errorLog)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        process.pid = fork();
        if (process.pid == 0) {
            close(fds[0]);
            if (FILE* log = std::fopen(errorLog.c_str(), "a")) {
                dup2(fileno(log), STDOUT_FILENO);
                dup2(fileno(log), STDERR_FILENO);
            }
            const std::string fd = std::to_string(fds[1]);
            // -noreset: a server that starts afresh when its last client leaves closes whoever
            // connects meanwhile.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        FILE* in = fdopen(fds[0], "r");
        char number[32] = {};
        const bool ok = in && std::fgets(number, sizeof number, in);
        if (in)
            std::fclose(in);
        if (!ok) {
            process.end();
            return false;
        }
        display = ":" + std::to_string(std::atoi(number));
        return true;
    }
};

// The sample set, written once for every case.
const std::string& sampleSet(const std::string& scratch)
{
    static const std::string root = [&] {
        const std::string folder = scratch + "/resources/";
        const std::string command = std::string("'") + SAMPLE_WRITER + "' '" + folder + "' >/dev/null";
        return std::system(command.c_str()) == 0 ? folder : std::string();
    }();
    return root;
}

// A new player made through the stand-in's own sign-up, the tutorial then marked finished.
bool makeAccount(const std::string& database, std::string& failure)
{
    {
        standin::GameServer server;
        standin::GameServer::Options options;
        options.databasePath = database;
        if (!server.open(options, failure))
            return false;
        standin::ServerRequest request;
        request.method = "POST";
        request.target = "/1/signup/ios";
        request.body = std::string("{\"uid\":\"") + kDeviceIdentity + "\",\"character\":" +
                       std::to_string(sample::kStartingWarrior) + ",\"nickname\":\"measured\"}";
        const standin::ServerReply reply = server.handle(request);
        if (reply.status != 200) {
            failure = "sign-up refused: " + reply.body;
            return false;
        }
    }
    standin::AccountStore store;
    if (!store.open(database, failure))
        return false;
    std::optional<standin::Account> account = store.accountByDevice(kDeviceIdentity);
    if (!account) {
        failure = "no account after the sign-up";
        return false;
    }
    account->guideFinished = true;
    store.updateAccount(*account);
    return true;
}

void printMemory(const char* what, const ProcessMemory& memory)
{
    std::printf("%s: resident %.1f MB (proportional shares: anonymous %.1f, file-backed %.1f, shared %.1f)\n", what,
                memory.resident / 1024.0, memory.anonymous / 1024.0, memory.fileBacked / 1024.0,
                memory.shared / 1024.0);
    for (size_t i = 0; i < memory.byMapping.size() && i < 12; ++i)
        std::printf("    %8.1f MB  %s\n", memory.byMapping[i].second / 1024.0, memory.byMapping[i].first.c_str());
}

// One measurement: the program at home and the bare program, on the display given (an X
// server's, or empty for the offscreen driver).
void measure(benchmark::State& state, bool onX, bool battle)
{
    char scratchTemplate[] = "/tmp/bench_game_memory.XXXXXX";
    if (!mkdtemp(scratchTemplate)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string scratch = scratchTemplate;
    bench::removeAtExit(scratch);
    const std::string errorLog = scratch + "/stderr.log";
    static std::string resourcesScratch;
    if (resourcesScratch.empty()) {
        char folder[] = "/tmp/bench_game_memory_set.XXXXXX";
        if (mkdtemp(folder)) {
            resourcesScratch = folder;
            bench::removeAtExit(resourcesScratch);
        }
    }
    const std::string resources = sampleSet(resourcesScratch);
    if (resources.empty()) {
        state.SkipWithError("the sample set could not be written");
        return;
    }
    std::string failure;
    const std::string serverData = scratch + "/standin", gameData = scratch + "/data/", cache = scratch + "/cache/";
    std::filesystem::create_directories(serverData);
    std::filesystem::create_directories(gameData);
    std::ofstream(gameData + "device_identifier") << kDeviceIdentity;
    std::filesystem::permissions(gameData + "device_identifier", std::filesystem::perms::owner_read |
                                                                     std::filesystem::perms::owner_write);
    if (!makeAccount(serverData + "/accounts.sqlite3", failure)) {
        state.SkipWithError(failure.c_str());
        return;
    }

    XServer x;
    std::map<std::string, std::string> environment = {
        {"ALSOFT_DRIVERS", "null"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", scratch},
        {"XDG_DATA_HOME", scratch + "/xdg-data"},
        {"XDG_CACHE_HOME", scratch + "/xdg-cache"}, {"XDG_CONFIG_HOME", scratch + "/xdg-config"},
        {"ORVANDEL_MEASURE", battle ? "battle" : "home"}};
    if (onX) {
        if (!x.start(errorLog)) {
            state.SkipWithError("no X server (Xvfb) could be started");
            return;
        }
        environment["DISPLAY"] = x.display;
        environment["SDL_VIDEODRIVER"] = "x11";
    } else {
        environment["DISPLAY"] = "";
        environment["SDL_VIDEODRIVER"] = "offscreen";
    }

    Child server = spawn({STANDIN_SERVER, "--data", serverData, "--port", "0"}, environment, errorLog);
    std::string url, line;
    while (url.empty() && server.readLine(line)) {
        const std::string prefix = "orvandel-standin-server: listening on ";
        if (line.compare(0, prefix.size(), prefix) == 0)
            url = line.substr(prefix.size());
    }
    if (url.empty()) {
        server.end();
        x.process.end();
        state.SkipWithError("the stand-in server did not start");
        return;
    }

    ProcessMemory home, afterBattle, bare;
    std::vector<std::string> textures;
    std::string heap, heapAfterBattle;
    for (auto _ : state) {
        Child game = spawn({GAME_PROGRAM, "--resources", resources, "--data", gameData, "--cache", cache, "--server",
                            url, "--window-size", "640x960"},
                           environment, errorLog);
        const bool stopped = waitForStop(game, &textures, &heap, &failure);
        if (stopped)
            home = readMemory(game.pid);
        bool stoppedAfterBattle = !battle;
        if (stopped && battle) {
            kill(game.pid, SIGCONT);
            stoppedAfterBattle = waitForStop(game, nullptr, &heapAfterBattle, &failure);
            if (stoppedAfterBattle)
                afterBattle = readMemory(game.pid);
        }
        game.end();
        if (!stopped || !stoppedAfterBattle)
            break;

        const std::string list = scratch + "/bare-textures.txt";
        {
            std::ofstream out(list);
            for (const std::string& texture : textures)
                out << texture << "\n";
        }
        std::map<std::string, std::string> bareEnvironment = environment;
        bareEnvironment["BENCH_GAME_MEMORY_BARE"] = list;
        Child bareProgram = spawn({selfPath()}, bareEnvironment, errorLog);
        const bool bareStopped = waitForStop(bareProgram, nullptr, nullptr, &failure);
        if (bareStopped)
            bare = readMemory(bareProgram.pid);
        bareProgram.end();
        if (!bareStopped)
            break;
    }
    server.end();
    x.process.end();
    if (!failure.empty()) {
        const std::string log = readFile(errorLog);
        std::fprintf(stderr, "%s\n", log.substr(log.size() > 4000 ? log.size() - 4000 : 0).c_str());
        state.SkipWithError(failure.c_str());
        return;
    }

    std::printf("\n%s, the stand-in server in its own process:\n", onX ? "under Xvfb" : "offscreen video driver");
    printMemory("home menu", home);
    std::printf("    the program's heap (bytes): %s; to here: processor time %.2f s, %ld pages given\n",
                heap.c_str(), home.processorSeconds, home.minorFaults);
    if (battle) {
        printMemory("home menu after a battle", afterBattle);
        std::printf("    the program's heap (bytes): %s; to here: processor time %.2f s, %ld pages given\n",
                    heapAfterBattle.c_str(), afterBattle.processorSeconds, afterBattle.minorFaults);
        std::printf("home after / before the battle: %.2f (goal within 1.10)\n",
                    home.resident > 0 ? double(afterBattle.resident) / double(home.resident) : 0.0);
        state.counters["after_battle_MB"] = afterBattle.resident / 1024.0;
    }
    printMemory("bare program, same textures", bare);
    std::printf("textures held on the home menu: %zu\nbeyond the bare program, by mapping:\n", textures.size());
    {
        std::map<std::string, long> difference;
        for (const auto& [name, kb] : home.byMapping)
            difference[name] += kb;
        for (const auto& [name, kb] : bare.byMapping)
            difference[name] -= kb;
        // The heap and the blocks mapped on their own are one pool to the allocator.
        difference["[heap] and [anonymous]"] = difference["[heap]"] + difference["[anonymous]"];
        difference.erase("[heap]");
        difference.erase("[anonymous]");
        std::vector<std::pair<std::string, long>> sorted(difference.begin(), difference.end());
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        long rest = 0;
        for (const auto& [name, kb] : sorted) {
            if (kb >= 512 || kb <= -512)
                std::printf("    %+8.1f MB  %s\n", kb / 1024.0, name.c_str());
            else
                rest += kb;
        }
        std::printf("    %+8.1f MB  the rest\n", rest / 1024.0);
    }
    const double ratio = bare.resident > 0 ? double(home.resident) / double(bare.resident) : 0.0;
    std::printf("home / bare program: %.2f (goal within 1.2)\n\n", ratio);
    state.counters["home_MB"] = home.resident / 1024.0;
    state.counters["home_anon_MB"] = home.anonymous / 1024.0;
    state.counters["bare_MB"] = bare.resident / 1024.0;
    state.counters["ratio"] = ratio;
}

void BM_HomeAndBattleUnderX(benchmark::State& state) { measure(state, true, true); }
void BM_HomeOffscreen(benchmark::State& state) { measure(state, false, false); }
BENCHMARK(BM_HomeAndBattleUnderX)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeOffscreen)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bare program: the program's window and GL surface, the engine's texture cache holding
// the listed sheets, each drawn once by the director, nothing else; then it stops as the program does, for its parent to read
// its memory.
int runBareProgram(const char* listPath)
{
    host::Window* window = new host::Window;  // left with the GL driver at exit, as the program's
    host::Window::Options options;
    options.width = 640;
    options.height = 960;
    options.fitToDisplay = false;
    if (!window->create(options)) {
        std::fprintf(stderr, "bare program: no window: %s\n", window->error().c_str());
        return 1;
    }
    std::unique_ptr<cc::EAGLView> view(
        cc::EAGLView::create(window, cc::kEAGLColorFormatRGBA8, GL_DEPTH24_STENCIL8_OES, false, false, 0));
    if (!view) {
        std::fprintf(stderr, "bare program: no GL surface\n");
        return 1;
    }
    cc::CCDirector* director = cc::CCDirector::sharedDirector();
    director->setOpenGLView(cc::CCEGLView::sharedOpenGLView());
    cc::CCEGLView::sharedOpenGLView()->setDesignResolutionSize(640, 960, cc::kResolutionShowAll);
    cc::CCScene* scene = cc::CCScene::create();
    std::ifstream list(listPath);
    int held = 0;
    for (std::string path; std::getline(list, path);) {
        cc::CCTexture2D* texture = cc::CCTextureCache::sharedTextureCache()->addImage(path.c_str());
        if (!texture)
            continue;
        // Each drawn once, as a screen would show it, so the GL driver's work for drawing
        // textured quads is in both programs.
        cc::CCSprite* sprite = cc::CCSprite::createWithTexture(texture);
        sprite->setPosition(cc::CCPoint(320, 480));
        scene->addChild(sprite);
        ++held;
    }
    director->setProjection(cc::kCCDirectorProjection2D);
    scene->onEnter();
    for (int frame = 0; frame < 3; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cc::kmGLMatrixMode(cc::KM_GL_MODELVIEW);
        cc::kmGLLoadIdentity();
        scene->visit();
        cc::CCEGLView::sharedOpenGLView()->swapBuffers();
    }
    glFinish();
    std::printf("%s\n", kStop);
    std::fflush(stdout);
    raise(SIGSTOP);
    return held > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* bare = std::getenv("BENCH_GAME_MEMORY_BARE"))
        return runBareProgram(bare);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
