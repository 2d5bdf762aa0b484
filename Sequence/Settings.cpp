/*
 * Reads and writes the player's settings as a small ini file. Reading goes from the whole file
 * through a line-by-line parser that works on a copy, so the caller's settings change only when
 * the entire text is accepted. Unknown names are passed over with a note, while malformed lines
 * and bad values fail with a problem text naming the line. Writing formats every setting afresh,
 * in the same syntax the parser takes.
 */
#include "Sequence/Settings.h"

#include "Sequence/UserFile.h"

#include <VuroZiv/Base/Trim.h>

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace Sequence {

namespace {

using VuroZiv::trim;

// Skipped at the start of the text; left there, it would hide the [ of a section on the first
// line.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// A settings file is a few hundred bytes; anything this big is not one.
constexpr std::size_t MAX_SETTINGS_BYTES = 1 << 20;

constexpr const char* SECTIONS[] = {"window", "sound"};
// A new key needs its entry here, a branch in parseSettings() and a line in formatSettings().
// Without the branch it would be accepted and have no effect; without the line it would be lost at
// the next write.
constexpr const char* KEYS[] = {"window.width", "window.height", "window.fullscreen", "sound.music_volume",
                                "sound.effects_volume"};

bool isOneOf(std::string_view text, const auto& names) {
    for (std::string_view name : names) {
        if (text == name) {
            return true;
        }
    }
    return false;
}

// Changes ASCII letters alone, whatever the locale; other bytes pass through.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool readInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "80%" stops early and is refused, as are "+80", an empty
    // value and one too big for an int. On refusal out keeps its value.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return false;
    }
    out = value;
    return true;
}

bool readBool(std::string_view text, bool& out) {
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    return false;
}

} // namespace

std::string settingsPath() {
    std::string base;
    // A relative value is ignored and the home directory used in its place.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || !home[0]) {
            // No home directory to be found: the empty path tells the caller there is no place for
            // the file.
            return {};
        }
        base = std::string(home) + "/.config";
    }
    return base + "/ヴェルモラ/settings.ini";
}

bool parseSettings(std::string_view text, Settings& settings, std::string& problem,
                   std::vector<std::string>* notes) {
    // Starts from the caller's values, so a key absent from the text keeps what it had.
    Settings read = settings;
    std::vector<std::string> told;
    std::string section;
    bool knownSection = false;
    int lineNumber = 0;
    if (text.starts_with(BYTE_ORDER_MARK)) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // The last line may lack its newline: find() then gives npos, the line is all that is
        // left, and the loop ends.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // No value holds these characters: a comment may follow anything.
        line = trim(line.substr(0, line.find_first_of("#;")));
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const auto fail = [&](const std::string& reason) {
            problem = where + reason;
            return false;
        };
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // A lone [ is refused here as well, so the substr below has at least two characters to
            // work on.
            if (line.back() != ']') {
                return fail("a section needs its closing ]");
            }
            section = std::string(trim(line.substr(1, line.size() - 2)));
            knownSection = isOneOf(section, SECTIONS);
            if (knownSection) {
                continue;
            }
            // Its keys are skipped without a line each: this line says why.
            if (const std::string lower = lowerCase(section); isOneOf(lower, SECTIONS)) {
                told.push_back(where + "section [" + section +
                               "] is ignored: section names are lower case, [" + lower + "]");
            } else {
                told.push_back(where + "unknown section [" + section + "] is ignored");
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        // Comes before the section is looked at, so a line without = fails the file even inside an
        // ignored section.
        if (equals == std::string_view::npos) {
            return fail("expected key = value");
        }
        const std::string name(trim(line.substr(0, equals)));
        if (section.empty()) {
            told.push_back(where + "'" + name + "' is before any section and is ignored");
            continue;
        }
        if (!knownSection) {
            continue;
        }
        const std::string key = section + "." + name;
        if (!isOneOf(key, KEYS)) {
            told.push_back(where + "unknown key '" + name + "' in [" + section + "] is ignored");
            continue;
        }
        const std::string_view value = trim(line.substr(equals + 1));
        bool ok = true;
        // The value goes into the copy, so a key given twice ends with its last value.
        if (key == "window.width") {
            ok = readInt(value, 320, 16384, read.windowWidth);
        } else if (key == "window.height") {
            ok = readInt(value, 240, 16384, read.windowHeight);
        } else if (key == "window.fullscreen") {
            ok = readBool(value, read.fullScreen);
        } else if (key == "sound.music_volume") {
            ok = readInt(value, 0, 100, read.musicVolume);
        } else if (key == "sound.effects_volume") {
            ok = readInt(value, 0, 100, read.effectsVolume);
        }
        if (!ok) {
            return fail("bad value '" + std::string(value) + "' for " + key);
        }
    }
    settings = read;
    // Notes are handed over on success alone; after a failure the caller has just the problem.
    if (notes) {
        notes->insert(notes->end(), told.begin(), told.end());
    }
    return true;
}

std::string formatSettings(const Settings& settings) {
    std::ostringstream out;
    // Built from the settings alone: comments or unknown keys a player added by hand are not
    // carried over.
    out << "# ヴェルモラ settings: written when the game ends; may be edited while it is not running.\n"
        << "[window]\n"
        << "width = " << settings.windowWidth << "\n"
        << "height = " << settings.windowHeight << "\n"
        << "fullscreen = " << (settings.fullScreen ? "true" : "false") << "\n"
        << "\n[sound]\n"
        << "# 0 (silent) ... 100 (full)\n"
        << "music_volume = " << settings.musicVolume << "\n"
        << "effects_volume = " << settings.effectsVolume << "\n";
    return out.str();
}

bool readSettings(const std::string& path, Settings& settings, std::string& problem,
                  std::vector<std::string>* notes) {
    std::string text;
    switch (UserFile::readWhole(path, MAX_SETTINGS_BYTES, text, problem)) {
    case UserFile::ReadResult::MISSING:
        // No file is not a fault: the settings stay as the caller set them.
        return true;
    case UserFile::ReadResult::UNREADABLE:
        problem = path + ": " + problem;
        return false;
    case UserFile::ReadResult::READ:
        break;
    }
    // Gathered apart from the caller's list, so that the path can be put before each note.
    std::vector<std::string> told;
    if (!parseSettings(text, settings, problem, &told)) {
        problem = path + ": " + problem;
        return false;
    }
    if (notes) {
        for (const std::string& note : told) {
            notes->push_back(path + ": " + note);
        }
    }
    return true;
}

bool writeSettings(const std::string& path, const Settings& settings, std::string& problem) {
    std::error_code error;
    // A folder that exists already is no error. One that cannot be made is reported at once, with
    // the system's reason.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) {
        problem = "cannot make the folder of " + path + ": " + error.message();
        return false;
    }
    return UserFile::replaceDurably(path, formatSettings(settings), {}, problem);
}

} // namespace Sequence
