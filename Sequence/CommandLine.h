#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Sequence {

// What the player asked for on the command line of `velmora`.
struct CommandLine {
    enum class Action { RUN, HELP, VERSION, BAD_USE };
    Action action = Action::RUN;
    // Set by --fullscreen or --windowed (the last one wins); unset keeps the game's own choice.
    std::optional<bool> fullScreen;
    // The one-line reason of BAD_USE.
    std::string error;
};

CommandLine parseCommandLine(std::span<const std::string_view> arguments);
// The arguments as one line, split again by parseCommandLine(std::string_view).
CommandLine parseCommandLine(std::string_view line);

// The text of --help and --version.
std::string usageText();
std::string versionText();

} // namespace Sequence
