#pragma once

#include <string>
#include <thread>

namespace VuroZiv::Platform {

// Loads the graphics driver on a helper thread while the video system starts, so that the window finds it in
// memory. Loading is most of what a first GL window costs: Mesa's drivers carry a shader compiler whose
// relocation alone takes tens of milliseconds, and nothing else runs meanwhile on the thread that waits. The
// helper then faults in the stretch of the starting thread's heap that the driver's start fills (see
// HeapPrefault).
class GlDriverPreload {
public:
    GlDriverPreload() = default;
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;
    // Waits for the load and lets the driver go (the GL library holds its own reference while it uses it).
    ~GlDriverPreload();

    // Starts loading the driver a window on this system will load, when it is known (see driverPath), and
    // grows the calling thread's heap for the helper to fault in.
    void start();

    // Mesa's software driver, which Mesa's common packagings build as one library with the hardware drivers
    // (one file under several names), where Mesa looks for it: the folders of driversPath (Mesa's
    // LIBGL_DRIVERS_PATH, colon-separated) when it is set, else the dri folder in libraryFolder (where the
    // system's libraries are). Empty when there is none.
    static std::string driverPath(const char* driversPath, const std::string& libraryFolder);

private:
    std::thread mThread;
    void* mHandle = nullptr;
};

} // namespace VuroZiv::Platform
