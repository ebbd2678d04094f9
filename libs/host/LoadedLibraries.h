#pragma once

namespace host {

// The shared libraries mapped into the process.
class LoadedLibraries {
public:
    // Keeps every shared library loaded now mapped until the process ends, whoever unloads
    // it later. A library unloaded before exit takes its names and its data with it: what
    // it allocated for itself and kept is then held by no module, and a leak check can
    // neither see it as kept nor tell it from a leak of ours. The GL driver is one, loaded
    // with the first GL window and unloaded with the last.
    static void keepUntilExit();
};

} // namespace host
