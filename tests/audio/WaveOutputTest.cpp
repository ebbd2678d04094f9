#include <AL/al.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "SoundFixtures.h"
#include "TempFolders.h"
#include "platform/CDOpenALSupport.h"
#include "platform/CDSoundEngine.h"

extern char** environ;

namespace {

using namespace ccaudio::platform;

constexpr int kRate = 44100;
const char* const kChildVariable = "ORVANDEL_WAVE_OUTPUT_CHILD";

// OpenAL Soft reads its configuration once per process, when the first device
// opens, so the wave writer runs in a child process of its own: this program
// started again with the variable set. The child does its part before the
// tests start, then exits.
bool waitFor(const std::function<bool()>& condition)
{
    // The wave writer mixes in real time; nothing here sleeps a fixed time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

int playToTheWaveWriter()
{
    auto engine = CDSoundEngine::create();
    if (!engine->functioning()) {
        std::fprintf(stderr, "child: no OpenAL device\n");
        return 2;
    }
    const std::vector<int16_t> toneSamples = soundfixtures::tone(kRate, 1, kRate);
    const std::vector<int16_t> silence(static_cast<size_t>(kRate) * 3 / 10, 0);
    if (!engine->loadBufferFromData(0, toneSamples.data(), kCDFormatMono16, kRate * 2, kRate) ||
        !engine->loadBufferFromData(1, silence.data(), kCDFormatMono16, static_cast<int32_t>(silence.size() * 2), kRate)) {
        std::fprintf(stderr, "child: buffers not loaded\n");
        return 3;
    }
    const uint32_t tone = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    if (tone == kCDSoundMuted || tone == kCDSoundNoSource)
        return 4;
    // Heard for a tenth of a second, then stopped.
    if (!waitFor([&] {
            ALint offset = 0;
            alGetSourcei(tone, AL_SAMPLE_OFFSET, &offset);
            return offset >= kRate / 10;
        }))
        return 5;
    engine->stopSound(tone);
    // A silent sound keeps the output going for a while after the stop.
    const uint32_t quiet = engine->playSound(1, 0, 1.0f, 0.0f, 1.0f, false);
    if (quiet == kCDSoundMuted || quiet == kCDSoundNoSource || quiet == tone)
        return 6;
    if (!waitFor([&] {
            ALint state = 0;
            alGetSourcei(quiet, AL_SOURCE_STATE, &state);
            return state != AL_PLAYING;
        }))
        return 7;
    engine.reset();  // closes the device, which completes the file
    return 0;
}

const bool g_childDone = [] {
    if (!std::getenv(kChildVariable))
        return false;
    std::fflush(nullptr);
    _exit(playToTheWaveWriter());
}();

int runChild(const std::string& config)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("ALSOFT_", 0) != 0 && text.rfind("ASAN_OPTIONS=", 0) != 0)
            variables.push_back(text);
    }
    variables.push_back("ALSOFT_CONF=" + config);
    variables.push_back("ALSOFT_DRIVERS=wave");
    variables.push_back(std::string(kChildVariable) + "=1");
    // The child leaks what OpenAL Soft keeps until exit; it is not checked.
    variables.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(WaveOutput, PlayedSoundIsHeardAndStoppedSoundIsSilent)
{
    testsupport::TempFolders folders;
    const std::string output = folders.root() + "out.wav";
    const std::string config = folders.root() + "alsoft.conf";
    ASSERT_TRUE(testsupport::writeFile(config, "[general]\nfrequency = 44100\nchannels = stereo\n"
                                               "sample-type = int16\ndither = false\n[wave]\nfile = " + output + "\n"));
    ASSERT_EQ(runChild(config), 0);

    SF_INFO info {};
    SNDFILE* file = sf_open(output.c_str(), SFM_READ, &info);
    ASSERT_TRUE(file) << "the wave writer wrote no file";
    ASSERT_EQ(info.channels, 2);
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) * 2);
    ASSERT_EQ(sf_readf_short(file, samples.data(), info.frames), info.frames);
    sf_close(file);
    const size_t frames = static_cast<size_t>(info.frames);
    ASSERT_GE(frames, static_cast<size_t>(kRate) * 3 / 10);

    size_t loudFrames = 0;
    size_t lastLoud = 0;
    for (size_t i = 0; i < frames; ++i) {
        if (soundfixtures::peak(samples, 2, i, i + 1) > 1000) {
            ++loudFrames;
            lastLoud = i;
        }
    }
    EXPECT_GT(soundfixtures::peak(samples, 2, 0, frames), 8000) << "the tone was played";
    EXPECT_GE(loudFrames, static_cast<size_t>(kRate) / 20);
    EXPECT_LT(loudFrames, static_cast<size_t>(kRate) * 8 / 10) << "the tone was cut off early";
    // After the stop: only silence for the rest of the output.
    EXPECT_GE(frames - lastLoud, static_cast<size_t>(kRate) / 5);
    EXPECT_EQ(soundfixtures::peak(samples, 2, frames - kRate / 5, frames), 0);
}

} // namespace
