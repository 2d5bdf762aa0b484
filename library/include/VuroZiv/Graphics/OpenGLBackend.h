#pragma once

#include <VuroZiv/Graphics/Backend.h>

#include <functional>
#include <memory>

struct SDL_Window;

namespace VuroZiv::Graphics {

// Draws with the OpenGL context current on this thread (3.3 core or 2.1). The window gives the drawable size;
// present shows the frame (by default the window's buffers are swapped). The context belongs to the caller
// and must outlive the backend. With samples above 0 every frame after the first is drawn with that many
// samples per pixel (fewer if the driver allows fewer, none if it has no multisampled framebuffers).
std::unique_ptr<Backend> createOpenGLBackend(SDL_Window* window, std::function<void()> present = {},
                                             int samples = 0);

} // namespace VuroZiv::Graphics
