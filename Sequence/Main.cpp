// The game's process entry: the real platform, from the folder that holds the program and its archives.
#include <VuroZiv/Assert.h>
#include <VuroZiv/Platform/Entry.h>
#include <VuroZiv/Platform/SdlLayer.h>

#include <SDL.h>

#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    // The archives lie next to the program, whatever folder it was started from.
    if (char* base = SDL_GetBasePath()) {
        if (chdir(base) != 0) {
            // Left where it was started; the file service reports what it cannot open.
        }
        SDL_free(base);
    }
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        commandLine += (i > 1 ? " " : "");
        commandLine += argv[i];
    }
    VuroZiv::setCriticalErrorBox(&VuroZiv::Platform::SdlLayer::showCriticalErrorBox);
    VuroZiv::Platform::SdlLayer layer;
    return VuroZiv::Platform::run(layer, commandLine);
}
