#pragma once

#include <VuroZiv/Graphics/Backend.h>

#include <memory>

struct SDL_Window;

namespace VuroZiv::Graphics {

// Draws with the OpenGL context current on this thread (3.3 core or 2.1). The window gives the drawable size
// and is swapped by present(); the context belongs to the caller and must outlive the backend.
std::unique_ptr<Backend> createOpenGLBackend(SDL_Window* window);

} // namespace VuroZiv::Graphics
