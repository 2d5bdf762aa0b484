/*
 * Installs a null backend under the global graphics manager on construction and destroys that
 * manager on destruction, so two of these objects must not overlap.
 */
#pragma once

#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Graphics/NullBackend.h>

namespace GraphicsTest {

// A graphics manager on the null device for the lifetime of the object.
class NullDevice {
public:
    explicit NullDevice(int backBufferWidth = 800, int backBufferHeight = 600,
                        VuroZiv::Graphics::NullBackend::Recording recording =
                            VuroZiv::Graphics::NullBackend::Recording::EVERYTHING) {
        auto backend = VuroZiv::Graphics::NullBackend::create(backBufferWidth, backBufferHeight, recording);
        // Taken before the move below, since the manager then owns the backend. The pointer is
        // valid only until the destructor destroys the manager.
        mBackend = backend.get();
        VuroZiv::Graphics::Manager::create(std::move(backend), 800, 600, false, true, false);
    }
    ~NullDevice() { VuroZiv::Graphics::Manager::destroy(); }
    NullDevice(const NullDevice&) = delete;
    NullDevice& operator=(const NullDevice&) = delete;

    VuroZiv::Graphics::NullBackend& backend() { return *mBackend; }
    const std::vector<VuroZiv::Graphics::NullBackend::DrawCall>& calls() const {
        return mBackend->drawCalls();
    }

private:
    VuroZiv::Graphics::NullBackend* mBackend;
};

} // namespace GraphicsTest
