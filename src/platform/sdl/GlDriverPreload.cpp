#include "GlDriverPreload.h"

#include "HeapPrefault.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace VuroZiv::Platform {

namespace {

constexpr const char* DRIVER_FILE = "swrast_dri.so";

// About what Mesa's software driver takes from the main thread's heap up to its first frame (15 MB measured).
constexpr std::size_t HEAP_AHEAD = 16u << 20;

bool readable(const std::string& path) {
    return access(path.c_str(), R_OK) == 0;
}

// The folder of the library SDL was loaded from: the system's library folder, beside which Mesa keeps its
// drivers.
std::string libraryFolder() {
    Dl_info info{};
    const auto symbol = reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(&SDL_Init));
    if (!dladdr(symbol, &info) || !info.dli_fname) {
        return {};
    }
    const char* slash = std::strrchr(info.dli_fname, '/');
    return slash ? std::string(info.dli_fname, slash) : std::string();
}

} // namespace

GlDriverPreload::~GlDriverPreload() {
    if (mThread.joinable()) {
        mThread.join();
    }
    if (mHandle) {
        dlclose(mHandle);
    }
}

void GlDriverPreload::start() {
    // Where NVIDIA's driver runs, its own GL library replaces Mesa's: loading Mesa's would only cost time.
    if (mThread.joinable() || readable("/proc/driver/nvidia/version")) {
        return;
    }
    const std::string path = driverPath(std::getenv("LIBGL_DRIVERS_PATH"), libraryFolder());
    if (path.empty()) {
        return;
    }
    // The driver's start on this thread (its screen, context, first shaders and first frame) fills megabytes
    // of fresh heap, a fault per page: the helper faults them in as soon as the driver is loaded, ahead of
    // the main thread's use, on the core the loading leaves free.
    const HeapPrefault heap = HeapPrefault::grow(HEAP_AHEAD);
    mThread = std::thread([this, path, heap] {
        // Loaded as the GL library loads it (every symbol bound now), but kept out of the global scope until
        // the GL library asks for it there: until then nothing else sees the driver's symbols.
        mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        heap.faultIn();
    });
}

std::string GlDriverPreload::driverPath(const char* driversPath, const std::string& libraryFolder) {
    std::vector<std::string> folders;
    if (driversPath && *driversPath) {
        std::string_view rest = driversPath;
        for (std::size_t colon; (colon = rest.find(':')) != std::string_view::npos;
             rest.remove_prefix(colon + 1)) {
            folders.emplace_back(rest.substr(0, colon));
        }
        folders.emplace_back(rest);
    } else if (!libraryFolder.empty()) {
        folders.push_back(libraryFolder + "/dri");
    }
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + DRIVER_FILE;
        if (!folder.empty() && readable(candidate)) {
            return candidate;
        }
    }
    return {};
}

} // namespace VuroZiv::Platform
