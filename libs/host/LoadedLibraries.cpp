#include "host/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace host {

void LoadedLibraries::keepUntilExit()
{
    // Names first: the loader's lock is held while it lists them, and dlopen takes it.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Opened again without loading anything: the loader marks each never to be unloaded.
    // The reference taken is never given back. The kernel's vDSO has no file to open.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace host
