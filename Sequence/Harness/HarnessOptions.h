#pragma once

#include <string>
#include <string_view>

// Options a program adds to the harness's command line: objects linked into the harness register them at
// start-up, before main parses the arguments.
namespace Harness {

struct Option {
    const char* name;      // "--stage"
    const char* valueName; // "N", shown in the usage
    const char* help;      // one line for the usage
    // Takes the option's value; false (with a message in error) on a bad value.
    bool (*accept)(std::string_view value, std::string& error);
};

// Registers an option; returns true so that it can initialise a static.
bool addOption(const Option& option);

// A value that proves wrong only once the game has read its data (a stage the stage list does not hold): the
// option ends the run in order, and the harness then exits with this message as bad use.
void reportBadUse(std::string message);

} // namespace Harness
