#include "host/audio/MusicOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "host/audio/AudioDevice.h"

namespace host {
namespace {

struct Output {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    bool shared = false;  // the device is the shared one, not a loopback of our own
    int loopbackRate = 44100;
    int users = 0;
    int opened = 0;
    PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;
    PFNALCGETTHREADCONTEXTPROC getThreadContext = nullptr;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
};

Output& output()
{
    static Output state;
    return state;
}

bool resolveThreadContext(Output& out)
{
    if (out.setThreadContext && out.getThreadContext)
        return true;
    if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context"))
        return false;
    out.setThreadContext = reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    out.getThreadContext = reinterpret_cast<PFNALCGETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcGetThreadContext"));
    return out.setThreadContext && out.getThreadContext;
}

void closeOutput(Output& out)
{
    if (out.context)
        alcDestroyContext(out.context);
    if (out.device && out.shared)
        AudioDevice::release(out.device);
    else if (out.device)
        alcCloseDevice(out.device);
    out.context = nullptr;
    out.device = nullptr;
    out.shared = false;
}

bool openOutput(Output& out)
{
    AudioDevice::quietLibraries();
    if (out.context)
        return true;
    if (!resolveThreadContext(out))
        return false;
    if (out.loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
            return false;
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        out.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !out.renderSamples)
            return false;
        out.device = openLoopback(nullptr);
        if (!out.device)
            return false;
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, out.loopbackRate, 0};
        out.context = alcCreateContext(out.device, attributes);
    } else {
        out.device = AudioDevice::acquire();
        if (!out.device)
            return false;
        out.shared = true;
        out.context = alcCreateContext(out.device, nullptr);
    }
    if (!out.context) {
        closeOutput(out);
        return false;
    }
    ++out.opened;
    return true;
}

} // namespace

bool MusicOutput::useLoopback(int sampleRate)
{
    Output& out = output();
    if (out.users > 0 || sampleRate <= 0)
        return false;
    closeOutput(out);
    out.loopback = true;
    out.loopbackRate = sampleRate;
    if (!openOutput(out)) {
        out.loopback = false;
        return false;
    }
    return true;
}

void MusicOutput::useDefaultDevice()
{
    Output& out = output();
    if (!out.loopback)
        return;
    out.loopback = false;
    if (out.users == 0)
        closeOutput(out);
}

bool MusicOutput::render(float* stereoFrames, int frames)
{
    Output& out = output();
    if (!out.loopback || !out.device || !out.renderSamples || frames < 0)
        return false;
    out.renderSamples(out.device, stereoFrames, frames);
    return true;
}

bool MusicOutput::acquire()
{
    Output& out = output();
    if (!openOutput(out))
        return false;
    ++out.users;
    return true;
}

void MusicOutput::release()
{
    Output& out = output();
    if (out.users > 0 && --out.users == 0 && !out.loopback)
        closeOutput(out);
}

int MusicOutput::timesOpened() { return output().opened; }

MusicOutput::Scope::Scope()
{
    Output& out = output();
    if (!out.context || !out.setThreadContext)
        return;
    m_previous = out.getThreadContext();
    m_ok = out.setThreadContext(out.context) == ALC_TRUE;
}

MusicOutput::Scope::~Scope()
{
    Output& out = output();
    if (m_ok)
        out.setThreadContext(static_cast<ALCcontext*>(m_previous));
}

} // namespace host
