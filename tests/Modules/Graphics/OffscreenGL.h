/*
 * Gives tests a real OpenGL context for the lifetime of one object; the constructor throws if
 * neither context version can be had.
 */
#pragma once

// A hidden SDL window with an OpenGL context on SDL's offscreen video driver (EGL, software GL): no display
// is needed. Asks for 3.3 core and falls back to 2.1, as the game's window does.
#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace GraphicsTest {

class OffscreenGL {
public:
    OffscreenGL(int width, int height) {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw std::runtime_error(std::string("SDL_Init: ") + SDL_GetError());
        }
        for (int attempt = 0; attempt < 2 && !mContext; ++attempt) {
            // Drops the attributes of the failed attempt so that they do not leak into the next
            // one.
            SDL_GL_ResetAttributes();
            bool core = attempt == 0;
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, core ? 3 : 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, core ? 3 : 1);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, core ? SDL_GL_CONTEXT_PROFILE_CORE : 0);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            mWindow =
                SDL_CreateWindow("graphics test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!mWindow) {
                continue;
            }
            mContext = SDL_GL_CreateContext(mWindow);
            if (!mContext) {
                // The attributes were fixed when this window was created, so the next attempt
                // needs a new window. Clearing the pointer also keeps a destroyed window from
                // being held.
                SDL_DestroyWindow(mWindow);
                mWindow = nullptr;
            }
        }
        if (!mContext) {
            throw std::runtime_error(std::string("no GL context: ") + SDL_GetError());
        }
    }
    ~OffscreenGL() {
        // The context goes before its window, and the video subsystem last.
        SDL_GL_DeleteContext(mContext);
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    SDL_Window* window() const { return mWindow; }

private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

} // namespace GraphicsTest
