/*
 * Turns the key and pad names of a script into virtual key codes and pad controls. Key names are
 * tried as single characters, then against a table, then as a prefix with a number; pad names have
 * a table of their own. Matching is exact, so upper case is not recognised, and an unknown name
 * gives VKEY_NONE or PAD_NONE.
 */
#include <VuroZiv/Input/PadControl.h>
#include <VuroZiv/Input/PlatformKeys.h>
#include <VuroZiv/Input/VirtualKey.h>

#include <string>

namespace VuroZiv::Input {

namespace {

struct Named {
    const char* name;
    int virtualKey;
};

constexpr Named NAMED[] = {
    {"space", VKEY_SPACE}, {"return", VKEY_RETURN},   {"tab", VKEY_TAB},     {"escape", VKEY_ESCAPE},
    {"shift", VKEY_SHIFT}, {"control", VKEY_CONTROL}, {"alt", VKEY_ALT},     {"up", VKEY_UP},
    {"down", VKEY_DOWN},   {"left", VKEY_LEFT},       {"right", VKEY_RIGHT},
};

struct NamedPad {
    const char* name;
    int control;
};

constexpr NamedPad PAD_NAMES[] = {
    {"a", PAD_A},
    {"b", PAD_B},
    {"x", PAD_X},
    {"y", PAD_Y},
    {"back", PAD_BACK},
    {"guide", PAD_GUIDE},
    {"start", PAD_START},
    {"lb", PAD_LEFT_SHOULDER},
    {"rb", PAD_RIGHT_SHOULDER},
    {"up", PAD_UP},
    {"down", PAD_DOWN},
    {"left", PAD_LEFT},
    {"right", PAD_RIGHT},
    {"stick-up", PAD_STICK_UP},
    {"stick-down", PAD_STICK_DOWN},
    {"stick-left", PAD_STICK_LEFT},
    {"stick-right", PAD_STICK_RIGHT},
};

// "f1" ... "f12", "num0" ... "num9": the number after the prefix, or -1.
int numberAfter(std::string_view name, std::string_view prefix) {
    // A bare prefix is refused too, so digits holds at least one character when digits[0] is read
    // below.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) {
        return -1;
    }
    const std::string_view digits = name.substr(prefix.size());
    // A leading zero is allowed only on its own: "num0" gives 0, while "f01" is refused.
    if (digits.size() > 2 || (digits[0] == '0' && digits.size() > 1)) {
        return -1;
    }
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

int virtualKeyFromScriptName(std::string_view name) {
    // One-character names are settled here, so "f" is the letter and never an unfinished function
    // key.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') {
            return VKEY_A + (c - 'a');
        }
        if (c >= '0' && c <= '9') {
            return VKEY_0 + (c - '0');
        }
        return VKEY_NONE;
    }
    for (const Named& named : NAMED) {
        if (name == named.name) {
            return named.virtualKey;
        }
    }
    // "f12" gives VKEY_F1 + 11. "f13" parses as 13 but fails the range, and ends as VKEY_NONE.
    const int function = numberAfter(name, "f");
    if (function >= 1 && function <= 12) {
        return VKEY_F1 + function - 1;
    }
    const int pad = numberAfter(name, "num");
    if (pad >= 0 && pad <= 9) {
        return VKEY_NUMPAD0 + pad;
    }
    return VKEY_NONE;
}

// Some names, such as "a" and "up", mean a key as well as a pad control, so the caller chooses by
// the function it calls.
int padControlFromScriptName(std::string_view name) {
    for (const NamedPad& named : PAD_NAMES) {
        if (name == named.name) {
            return named.control;
        }
    }
    return PAD_NONE;
}

} // namespace VuroZiv::Input
