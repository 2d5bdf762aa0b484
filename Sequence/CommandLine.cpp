/*
 * Turns command-line words into a CommandLine and supplies the help and version texts. The
 * overload for a single string splits it at spaces and passes the words to the span overload,
 * which reads them from left to right. Those words are views into the caller's string, so it has
 * to last through the call.
 */
#include "Sequence/CommandLine.h"

#include <vector>

#ifndef VZ_VERSION
#define VZ_VERSION "0"
#endif

namespace Sequence {

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    CommandLine result;
    for (const std::string_view argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            result.action = CommandLine::Action::HELP;
            // Ends the parse at once, so later words are not checked: "--help --other" asks for
            // help, while "--other --help" is bad use.
            return result;
        }
        if (argument == "--version") {
            result.action = CommandLine::Action::VERSION;
            return result;
        }
        if (argument == "--fullscreen") {
            // The last of the two window options wins when both are given.
            result.fullScreen = true;
        } else if (argument == "--windowed") {
            result.fullScreen = false;
        } else {
            result.action = CommandLine::Action::BAD_USE;
            result.error = "unknown option '" + std::string(argument) + "' (see --help)";
            return result;
        }
    }
    return result;
}

CommandLine parseCommandLine(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = line.find(' ', start);
        // Runs of spaces make no empty words: in "  --windowed  --help" the first word starts at 2
        // and ends at 12, giving 10 characters. Quotes and tabs have no special meaning and stay
        // in the word.
        words.push_back(
            line.substr(start, end == std::string_view::npos ? line.size() - start : end - start));
        at = end == std::string_view::npos ? line.size() : end;
    }
    return parseCommandLine(std::span<const std::string_view>(words));
}

std::string usageText() {
    return "usage: velmora [--fullscreen | --windowed]\n"
           "\n"
           "ヴェルモラ, a Japanese word puzzle: drop kana pieces on the board so that they complete words.\n"
           "\n"
           "  --fullscreen  start in full screen\n"
           "  --windowed    start in a window\n"
           "  --version     print the version and exit\n"
           "  --help        print this help and exit\n"
           "\n"
           "The archives data1.dat and data0.dat are looked for in $VELMORA_DATA_DIR, beside the program, "
           "and in\n"
           "../share/velmora from the program's folder.\n";
}

std::string versionText() {
    return std::string("velmora ") + VZ_VERSION + "\n";
}

} // namespace Sequence
