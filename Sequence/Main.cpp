// The game's process entry: the real platform, run from the folder that holds the archives.
#include "Sequence/CommandLine.h"
#include "Sequence/DataFolder.h"
#include "Sequence/PlayerSettings.h"
#include "Sequence/UserFile.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Platform/Entry.h>
#include <VuroZiv/Platform/SdlLayer.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const Sequence::CommandLine options = Sequence::parseCommandLine(arguments);
    switch (options.action) {
    case Sequence::CommandLine::Action::HELP:
        std::fputs(Sequence::usageText().c_str(), stdout);
        return 0;
    case Sequence::CommandLine::Action::VERSION:
        std::fputs(Sequence::versionText().c_str(), stdout);
        return 0;
    case Sequence::CommandLine::Action::BAD_USE:
        std::fprintf(stderr, "velmora: %s\n", options.error.c_str());
        return 2;
    case Sequence::CommandLine::Action::RUN:
        break;
    }

    // The save and the settings are found from HOME after the folder changes below.
    Sequence::UserFile::anchorHome();
    const Sequence::DataFolder data =
        Sequence::findDataFolder(Sequence::programFolder(), std::getenv("VELMORA_DATA_DIR"));
    if (data.found.empty() || chdir(data.found.c_str()) != 0) {
        const std::string message = data.found.empty()
                                        ? data.notFoundMessage()
                                        : "cannot enter the data folder " + data.found.string();
        std::fprintf(stderr, "velmora: %s\n", message.c_str());
        // Started from a menu, the player sees no terminal.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "ヴェルモラ", message.c_str(), nullptr);
        return 1;
    }

    std::string commandLine;
    for (const std::string_view argument : arguments) {
        commandLine += (commandLine.empty() ? "" : " ");
        commandLine += argument;
    }
    Sequence::Settings settings;
    const std::string settingsPath = Sequence::settingsPath();
    std::vector<std::string> notes;
    if (std::string problem;
        !settingsPath.empty() && !Sequence::readSettings(settingsPath, settings, problem, &notes)) {
        // Left as it is until the game writes its own over it at the end.
        VuroZiv::debugStream() << "Settings : ignored, " << problem << VuroZiv::endl;
    }
    for (const std::string& note : notes) {
        VuroZiv::debugStream() << "Settings : " << note << VuroZiv::endl;
    }
    Sequence::usePlayerSettings(settings, settingsPath);

    VuroZiv::setCriticalErrorBox(&VuroZiv::Platform::SdlLayer::showCriticalErrorBox);
    VuroZiv::Platform::SdlLayer layer;
    return VuroZiv::Platform::run(layer, commandLine);
}
