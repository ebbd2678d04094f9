// A save lands whatever another writer left or does (a leftover it cannot open, a file
// system without locks, a writer stopped mid-save), and one that fails is told once.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "NormalUser.h"
#include "TempFolders.h"
#include "host/AtomicFile.h"
#include "host/Paths.h"

namespace {

// What flock answers in this program: the C library's answer, or, set to an error, a
// failure with it, as a file system without locks answers.
std::atomic<int> g_lockError{0};
// Set in a child process: it stops itself as soon as it holds a lock, as a copy of the
// game stopped with Ctrl-Z in the middle of a save is.
std::atomic<bool> g_stopWhenLocked{false};
// What a sweep does to a writer's new temporary file as the writer first locks it: takes it
// away just before, or holds its lock then and removes it only as the writer renames (or,
// to a writer that waits for the lock, before it gets it).
enum class SweepAtLock { None, TakesIt, HoldsIt };
std::atomic<SweepAtLock> g_sweepAtLock{SweepAtLock::None};
int g_sweepHolds = -1;
std::string g_sweepHeld;

const auto g_realFlock = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));

std::string nameOf(int fd)
{
    char name[4096];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), name, sizeof name);
    return length > 0 ? std::string(name, static_cast<size_t>(length)) : std::string();
}

// The sweep that holds a writer's file removes it and lets it go.
void endSweep()
{
    if (g_sweepHolds >= 0) {
        unlink(g_sweepHeld.c_str());
        close(g_sweepHolds);
        g_sweepHolds = -1;
    }
}

} // namespace

extern "C" int flock(int fd, int operation) noexcept
{
    if (const int error = g_lockError.load()) {
        errno = error;
        return -1;
    }
    const SweepAtLock sweep = g_sweepAtLock.exchange(SweepAtLock::None);
    if (sweep == SweepAtLock::TakesIt) {
        unlink(nameOf(fd).c_str());
    } else if (sweep == SweepAtLock::HoldsIt) {
        g_sweepHeld = nameOf(fd);
        g_sweepHolds = open(g_sweepHeld.c_str(), O_RDONLY | O_CLOEXEC);
        g_realFlock(g_sweepHolds, LOCK_EX | LOCK_NB);
        if ((operation & LOCK_NB) == 0)
            endSweep();
    }
    const int locked = g_realFlock(fd, operation);
    if (locked == 0 && g_stopWhenLocked.load())
        raise(SIGSTOP);
    return locked;
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    endSweep();
    return real(from, to);
}

namespace {

std::vector<std::string> entriesIn(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = d ? readdir(d) : nullptr)
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    if (d)
        closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

// What a run of another user (one under sudo killed mid-save) or anything this user cannot
// open left by a temporary name neither stops a save nor outlives the sweep.
TEST(AtomicFile, SavesBesideLeftoversItCannotOpenAndTheSweepClearsThem)
{
    testsupport::TempFolders temp;
    ASSERT_TRUE(host::Paths::makeDirs(temp.data()));
    const std::string path = temp.data() + "f.txt";
    const struct {
        const char* suffix;
        mode_t mode;
    } leftovers[] = {{".tmp", 0}, {".tmp-Ab12Cd", 0}, {".tmp-Ef34Gh", 0600}};
    const auto leave = [&] {
        for (const auto& left : leftovers) {
            ASSERT_TRUE(testsupport::writeFile(path + left.suffix, "stale"));
            ASSERT_EQ(chmod((path + left.suffix).c_str(), left.mode), 0);
        }
    };
    leave();
    const bool ran = testsupport::asNormalUser({temp.root(), temp.data()}, [&] {
        EXPECT_TRUE(host::writeFileAtomically(path, "new", 3, 0600));
        EXPECT_EQ(testsupport::readFile(path), "new");
    });
    if (!ran)
        GTEST_SKIP() << "no user but root to save as";
    EXPECT_EQ(entriesIn(temp.data()), Names{"f.txt"});

    leave();
    testsupport::asNormalUser({}, [&] { host::removeStaleTemporaryFiles(path); });
    EXPECT_EQ(entriesIn(temp.data()), Names{"f.txt"});
}

// Where the file system cannot lock (NFS without its lock service, some FUSE file systems),
// saves land all the same; the sweep, which cannot tell a live writer there, clears only
// what nothing has written to for long.
TEST(AtomicFile, SavesAndSweepsWhereTheFileSystemCannotLock)
{
    for (const int error : {ENOLCK, EOPNOTSUPP, ENOSYS, EINVAL}) {
        testsupport::TempFolders temp;
        ASSERT_TRUE(host::Paths::makeDirs(temp.data()));
        const std::string path = temp.data() + "f.txt";
        for (const char* old : {".tmp", ".tmp-Old123"})
            ASSERT_TRUE(testsupport::writeFile(path + old, "stale") && testsupport::backdate(path + old));
        g_lockError = error;
        const bool saved = host::writeFileAtomically(path, "one", 3) && host::writeFileAtomically(path, "two", 3);
        // Left after the saves' own sweeps: a fresh one may be a live writer's.
        ASSERT_TRUE(testsupport::writeFile(path + ".tmp-New123", "live"));
        host::removeStaleTemporaryFiles(path);
        g_lockError = 0;
        EXPECT_TRUE(saved) << error;
        EXPECT_EQ(testsupport::readFile(path), "two") << error;
        EXPECT_EQ(entriesIn(temp.data()), (Names{"f.txt", "f.txt.tmp-New123"})) << error;
    }
}

// A sweep that meets a writer's new temporary file between its making and its lock, and
// takes it away or holds it to take it away, leaves the writer to make another: the save
// lands, and leaves nothing behind.
TEST(AtomicFile, SavesWhenASweepMeetsItsNewFileBeforeItIsLocked)
{
    for (const SweepAtLock sweep : {SweepAtLock::TakesIt, SweepAtLock::HoldsIt}) {
        testsupport::TempFolders temp;
        ASSERT_TRUE(host::Paths::makeDirs(temp.data()));
        const std::string path = temp.data() + "f.txt";
        g_sweepAtLock = sweep;
        EXPECT_TRUE(host::writeFileAtomically(path, "new", 3)) << int(sweep);
        EXPECT_EQ(g_sweepAtLock.load(), SweepAtLock::None) << int(sweep);
        EXPECT_EQ(testsupport::readFile(path), "new") << int(sweep);
        EXPECT_EQ(entriesIn(temp.data()), Names{"f.txt"}) << int(sweep);
    }
}

// Kills and reaps the child when the test ends, however it ends: a stopped process is
// never left behind.
struct ChildProcess {
    pid_t pid;
    ~ChildProcess() { end(); }
    void end()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
};

// A second copy of the game stopped (Ctrl-Z) in the middle of a save, its temporary file
// open and locked, holds no other save up; its file stays while it lives and goes after.
TEST(AtomicFile, NoSaveWaitsForAWriterStoppedMidSave)
{
    testsupport::TempFolders temp;
    ASSERT_TRUE(host::Paths::makeDirs(temp.data()));
    const std::string path = temp.data() + "f.txt";
    ChildProcess stopped{fork()};
    ASSERT_GE(stopped.pid, 0);
    if (stopped.pid == 0) {
        g_stopWhenLocked = true;
        host::writeFileAtomically(path, "the stopped copy's", 18);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(stopped.pid, &status, WUNTRACED), stopped.pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;

    // A save that waited for it would wait for ever; one that does not ends at once.
    std::promise<bool> done;
    std::future<bool> saved = done.get_future();
    std::thread saver([&] { done.set_value(host::writeFileAtomically(path, "mine", 4)); });
    EXPECT_EQ(saved.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the save waited";
    const Names whileStopped = entriesIn(temp.data());
    stopped.end();
    saver.join();
    EXPECT_TRUE(saved.get());
    EXPECT_EQ(testsupport::readFile(path), "mine");
    ASSERT_EQ(whileStopped.size(), 2u);
    EXPECT_EQ(whileStopped[1].compare(0, 10, "f.txt.tmp-"), 0) << whileStopped[1];
    host::removeStaleTemporaryFiles(path);
    EXPECT_EQ(entriesIn(temp.data()), Names{"f.txt"});
}

// A save that fails is told as a warning, shown by default, naming the file and why; a
// later failure of the same file for the same reason adds nothing until a save of it lands.
TEST(AtomicFile, AFailedSaveIsToldOnceUntilASaveOfItLands)
{
    const struct {
        const char* what;
        bool rootWrites;  // root writes there all the same
        const char* reason;
        std::function<void(const std::string& folder)> block, unblock;
    } cases[] = {
        {"a folder that cannot be written", true, "its folder cannot be written to (Permission denied)",
         [](const std::string& folder) { chmod(folder.c_str(), 0500); },
         [](const std::string& folder) { chmod(folder.c_str(), 0700); }},
        {"a folder that is a file", false, "its folder does not exist (Not a directory)",
         [](const std::string& folder) {
             testsupport::removeTree(folder);
             testsupport::writeFile(folder.substr(0, folder.size() - 1), "x");
         },
         [](const std::string& folder) {
             unlink(folder.substr(0, folder.size() - 1).c_str());
             host::Paths::makeDirs(folder);
         }},
    };
    for (const auto& c : cases) {
        if (c.rootWrites && geteuid() == 0)
            continue;
        testsupport::TempFolders temp;
        const std::string folder = temp.root() + "saves/", a = folder + "a", b = folder + "b";
        ASSERT_TRUE(host::Paths::makeDirs(folder));
        testing::internal::CaptureStdout();
        c.block(folder);
        const bool failedAtFirst = !host::writeFileAtomically(a, "a", 1) && !host::writeFileAtomically(a, "a", 1) &&
                                   !host::writeFileAtomically(b, "b", 1);
        c.unblock(folder);
        const bool landed = host::writeFileAtomically(a, "a", 1);
        c.block(folder);
        const bool failedAgain = !host::writeFileAtomically(a, "a", 1) && !host::writeFileAtomically(b, "b", 1);
        c.unblock(folder);
        const std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(failedAtFirst && landed && failedAgain) << c.what;
        const auto line = [&](const std::string& file) {
            return "could not save \"" + file + "\": " + c.reason + "\n";
        };
        EXPECT_EQ(shown, line(a) + line(b) + line(a)) << c.what;
    }
}

} // namespace
