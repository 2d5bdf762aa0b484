#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Sequence {

// What the game remembers between runs besides the progress: the window and the loudness of music and
// effects. Kept as a small INI file the player may edit:
//   [window]  width, height (pixels, 320 ... 16384), fullscreen (true or false)
//   [sound]   music_volume, effects_volume (0 ... 100)
struct Settings {
    int windowWidth = 800;
    int windowHeight = 600;
    bool fullScreen = false;
    int musicVolume = 100;
    int effectsVolume = 100;

    bool operator==(const Settings&) const = default;
};

// $XDG_CONFIG_HOME/ヴェルモラ/settings.ini, else ~/.config/ヴェルモラ/settings.ini; empty without a home.
std::string settingsPath();

// Reads the text of a settings file into `settings`; '#' and ';' start comments, also after a value; a UTF-8
// byte-order mark is skipped. False with the reason (naming the line) when a line is neither a section, a
// key = value pair nor a comment, or a value is out of its range; `settings` is then unchanged. What is
// skipped without harm (a key or a section the game does not know, a key before any section) is told, one
// line each, in `notes`.
bool parseSettings(std::string_view text, Settings& settings, std::string& problem,
                   std::vector<std::string>* notes = nullptr);
std::string formatSettings(const Settings& settings);

// A missing file leaves the defaults and is no problem; an unreadable one (a folder, a FIFO, a device, a
// file too big for settings) or a damaged one is (false, reason). Notes are as parseSettings's, with the
// path.
bool readSettings(const std::string& path, Settings& settings, std::string& problem,
                  std::vector<std::string>* notes = nullptr);
// Writes a new file beside the file the path leads to (through links, which stay), flushes it to the disk
// and renames it over the old one, so that a crash leaves one or the other whole; creates the folder. False
// with the reason when it cannot.
bool writeSettings(const std::string& path, const Settings& settings, std::string& problem);

} // namespace Sequence
