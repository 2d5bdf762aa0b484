#include "Sequence/Settings.h"

#include <VuroZiv/Base/Trim.h>

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Sequence {

namespace {

using VuroZiv::trim;

bool readInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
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
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || !home[0]) {
            return {};
        }
        base = std::string(home) + "/.config";
    }
    return base + "/ヴェルモラ/settings.ini";
}

bool parseSettings(std::string_view text, Settings& settings, std::string& problem) {
    Settings read = settings;
    std::string section;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // No value holds these characters: a comment may follow anything.
        line = trim(line.substr(0, line.find_first_of("#;")));
        const auto fail = [&](const std::string& reason) {
            problem = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        };
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                return fail("a section needs its closing ]");
            }
            section = std::string(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return fail("expected key = value");
        }
        const std::string key = section + "." + std::string(trim(line.substr(0, equals)));
        const std::string_view value = trim(line.substr(equals + 1));
        bool ok = true;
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
    return true;
}

std::string formatSettings(const Settings& settings) {
    std::ostringstream out;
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

bool readSettings(const std::string& path, Settings& settings, std::string& problem) {
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) {
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parseSettings(text.str(), settings, problem)) {
        problem = path + ": " + problem;
        return false;
    }
    return true;
}

bool writeSettings(const std::string& path, const Settings& settings, std::string& problem) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) {
        problem = "cannot make the folder of " + path + ": " + error.message();
        return false;
    }
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << formatSettings(settings);
        out.flush();
        if (!out) {
            problem = "cannot write " + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        problem = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Sequence
