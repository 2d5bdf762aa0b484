/*
 * Checks how the settings file is parsed, read, written and located. The parser is tested on text
 * alone, with exact messages for bad lines and notes for skipped ones. Reading and writing then go
 * through real files, including links, devices and folders. A refusal leaves the caller's settings
 * as they were and puts the reason in the problem string. The last test changes environment
 * variables and the working directory, which belong to the whole process, and puts them back at
 * its end.
 */
#include "Sequence/Settings.h"
#include "Sequence/UserFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <vector>

using Sequence::Settings;

namespace {

// Returns a path that does not exist yet; a caller that needs the folder creates it. The process
// id and the test's name keep parallel runs and the tests of this file apart.
std::filesystem::path freshFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vz-settings-" + std::to_string(getpid()) + test->name());
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(Settings, RoundTripThroughTheFile) {
    const std::filesystem::path folder = freshFolder();
    // Neither the folder nor its parent exists, so writing has to create both.
    const std::string path = (folder / "ヴェルモラ" / "settings.ini").string();
    // Each value differs from its default of 800, 600, false, 100 and 100, so a field lost on the
    // way would show. The volume of 0 is also the lowest one allowed.
    Settings changed{1280, 960, true, 35, 0};
    std::string problem;
    ASSERT_TRUE(Sequence::writeSettings(path, changed, problem)) << problem;
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    Settings read;
    ASSERT_TRUE(Sequence::readSettings(path, read, problem)) << problem;
    EXPECT_EQ(read, changed);

    // Written again over the old one.
    changed.fullScreen = false;
    ASSERT_TRUE(Sequence::writeSettings(path, changed, problem)) << problem;
    ASSERT_TRUE(Sequence::readSettings(path, read, problem)) << problem;
    EXPECT_EQ(read, changed);

    // No file yet: the defaults, and no complaint.
    Settings fresh;
    EXPECT_TRUE(Sequence::readSettings((folder / "none.ini").string(), fresh, problem));
    EXPECT_EQ(fresh, Settings{});
    std::filesystem::remove_all(folder);
}

TEST(Settings, HandWrittenFilesAreReadAndDamagedOnesLeaveTheDefaults) {
    Settings read;
    std::string problem;
    // One text with many liberties: comments of both kinds, mixed line endings, indentation, and
    // equals signs with and without spaces. The width under [later] must not reach the window's
    // width, which stays 800.
    ASSERT_TRUE(Sequence::parseSettings(
        "; edited by hand\n[sound]\r\n  music_volume=40  # quieter\n[window]\nfullscreen = "
        "true\nunknown = 3\n[later]\nwidth = 1\n",
        read, problem))
        << problem;
    EXPECT_EQ(read, (Settings{800, 600, true, 40, 100}));

    struct Case {
        const char* text;
        const char* problem;
    };
    // Each text has one bad line, and the message names its number, value and key. Volumes just
    // outside 0 to 100 are refused, as is a number with trailing letters, so a value must be valid
    // as a whole. The last text stands for a binary file given by mistake.
    const Case cases[] = {
        {"[window]\nwidth = 100\n", "line 2: bad value '100' for window.width"},
        {"[window]\nheight = 99999\n", "line 2: bad value '99999' for window.height"},
        {"[window]\nfullscreen = yes\n", "line 2: bad value 'yes' for window.fullscreen"},
        {"[sound]\nmusic_volume = 101\n", "line 2: bad value '101' for sound.music_volume"},
        {"[sound]\neffects_volume = -1\n", "line 2: bad value '-1' for sound.effects_volume"},
        {"[sound]\neffects_volume = 5x\n", "line 2: bad value '5x' for sound.effects_volume"},
        {"[sound]\nmusic_volume\n", "line 2: expected key = value"},
        {"[sound\n", "line 1: a section needs its closing ]"},
        {"\x89PNG\r\n\x1a\n", "line 1: expected key = value"},
    };
    for (const Case& c : cases) {
        // Starts from values that are not the defaults, so the check below can tell settings left
        // alone from settings reset.
        Settings settings{1024, 768, false, 50, 50};
        EXPECT_FALSE(Sequence::parseSettings(c.text, settings, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
        EXPECT_EQ(settings, (Settings{1024, 768, false, 50, 50})) << c.text;
    }

    // A damaged file on disk names itself.
    const std::filesystem::path folder = freshFolder();
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "settings.ini").string();
    // The width is valid and comes before the bad height. It must still not be taken over: a file
    // counts as a whole or not at all.
    std::ofstream(path) << "[window]\nwidth = 640\nheight = wide\n";
    Settings fromFile;
    EXPECT_FALSE(Sequence::readSettings(path, fromFile, problem));
    EXPECT_EQ(problem, path + ": line 3: bad value 'wide' for window.height");
    EXPECT_EQ(fromFile, Settings{});
    std::filesystem::remove_all(folder);
}

// What the game skips is told, one line each, and changes nothing else.
TEST(Settings, SkippedLinesAreToldOneLineEach) {
    // A text, the settings it must give and the notes it must leave, in order.
    struct Case {
        const char* text;
        Settings read;
        std::vector<std::string> notes;
    };
    const Settings defaults;
    // An ignored section gives a single note for its header, and the keys inside it give none:
    // [Window] with two keys makes one line. A misspelt key is reported by itself, and a comment
    // or a leading byte order mark is no reason for a note.
    const Case cases[] = {
        {"\xEF\xBB\xBF[window]\nwidth = 1024\n", {1024, 600, false, 100, 100}, {}},
        {"[window]\nwidht = 1024\n", defaults, {"line 2: unknown key 'widht' in [window] is ignored"}},
        {"width = 1024\n[window]\nheight = 700\n",
         {800, 700, false, 100, 100},
         {"line 1: 'width' is before any section and is ignored"}},
        {"[Window]\nwidth = 1024\nheight = 700\n[sound]\nmusic_volume = 5\n",
         {800, 600, false, 5, 100},
         {"line 1: section [Window] is ignored: section names are lower case, [window]"}},
        {"[video]\nwidth = 1024\nvsync = true\n", defaults, {"line 1: unknown section [video] is ignored"}},
        {"[sound]\n; music_volume = 5\nmusic_volume = 6 ; quieter\n", {800, 600, false, 6, 100}, {}},
    };
    for (const Case& c : cases) {
        Settings read;
        std::string problem;
        std::vector<std::string> notes;
        // Skipped lines are not errors: the parse succeeds and the notes come back through the
        // optional last argument.
        EXPECT_TRUE(Sequence::parseSettings(c.text, read, problem, &notes)) << c.text << problem;
        EXPECT_EQ(read, c.read) << c.text;
        EXPECT_EQ(notes, c.notes) << c.text;
    }
    // A mark is skipped only at the very start: elsewhere it is part of a name.
    Settings read;
    std::string problem;
    std::vector<std::string> notes;
    EXPECT_TRUE(Sequence::parseSettings("[window]\n\xEF\xBB\xBFwidth = 1024\n", read, problem, &notes));
    EXPECT_EQ(read, Settings{});
    EXPECT_EQ(notes,
              std::vector<std::string>{"line 2: unknown key '\xEF\xBB\xBFwidth' in [window] is ignored"});
}

// A settings file that is no plain file is refused at once with its reason (never waited for or read
// without end); a linked one is rewritten where the link leads, the link staying.
TEST(Settings, OddFilesAreRefusedAndLinksFollowed) {
    const std::filesystem::path folder = freshFolder();
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "settings.ini").string();
    // Something that cannot serve as a settings file, and the reason expected after the path.
    struct Odd {
        const char* what;
        void (*make)(const std::string& path);
        const char* problem;
    };
    // The size in the last message adds up from 9 bytes for the section line, 2097152 for the
    // filling and 1 for the final line break, giving 2097162. That is about twice the limit of
    // 1048576.
    const Odd odds[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "not a plain file (a folder)"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         "not a plain file (a FIFO)"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a plain file (a device)"},
        {"a big file",
         [](const std::string& p) { std::ofstream(p) << "[window]\n"
                                                     << std::string(2 << 20, '#') << "\n"; },
         "too big (2097162 bytes, at most 1048576)"},
    };
    for (const Odd& odd : odds) {
        // Removes a link itself and not what it leads to, so /dev/zero is not touched.
        std::filesystem::remove_all(path);
        odd.make(path);
        Settings read;
        std::string problem;
        EXPECT_FALSE(Sequence::readSettings(path, read, problem)) << odd.what;
        EXPECT_EQ(problem, path + ": " + odd.problem) << odd.what;
        EXPECT_EQ(read, Settings{}) << odd.what;
    }

    std::filesystem::remove_all(path);
    std::filesystem::create_directories(folder / "dotfiles");
    std::ofstream(folder / "dotfiles" / "velmora.ini") << "[sound]\nmusic_volume = 10\n";
    // The target is relative to the folder of the link, so writing must resolve it from there.
    std::filesystem::create_symlink("dotfiles/velmora.ini", path);
    Settings read;
    std::string problem;
    ASSERT_TRUE(Sequence::readSettings(path, read, problem)) << problem;
    EXPECT_EQ(read.musicVolume, 10);
    read.windowWidth = 1200;
    ASSERT_TRUE(Sequence::writeSettings(path, read, problem)) << problem;
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    Settings again;
    // Reads the target directly: the new width and the old volume must both have arrived in the
    // real file, not in a new one at the link's place.
    ASSERT_TRUE(Sequence::readSettings((folder / "dotfiles" / "velmora.ini").string(), again, problem));
    EXPECT_EQ(again, read);

    // Written over a folder: refused with the system's reason, the folder left.
    std::filesystem::remove_all(path);
    std::filesystem::create_directory(path);
    EXPECT_FALSE(Sequence::writeSettings(path, read, problem));
    // The message ends with the system's own text for the error, here the one for replacing a
    // folder with a file.
    EXPECT_EQ(problem, "cannot replace " + path + ": Is a directory");
    EXPECT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::remove_all(folder);
}

TEST(Settings, PathFollowsTheConfigurationHome) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because a later setenv may invalidate the pointer getenv returned. After
    // this the pointer only tells whether the variable was set at all.
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(Sequence::settingsPath(), "/tmp/cfg/ヴェルモラ/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored, as the base directory rules say
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Sequence::settingsPath(), "/home/player/.config/ヴェルモラ/settings.ini");
    // A relative HOME names a folder under the one the game was started in, whatever folder it moves to.
    setenv("HOME", "player", 1);
    const std::filesystem::path start = std::filesystem::current_path();
    // Has to run after HOME is set and before the change of folder, since it ties a relative HOME
    // to the folder current at this moment.
    Sequence::UserFile::anchorHome();
    ASSERT_EQ(chdir("/"), 0);
    // The working directory is now the root, yet the path must still begin at the starting folder.
    EXPECT_EQ(Sequence::settingsPath(), (start / "player" / ".config/ヴェルモラ/settings.ini").string());
    // Restores the folder and then the variables, since later tests in the same process would
    // otherwise inherit them.
    std::filesystem::current_path(start);
    setenv("HOME", home.c_str(), 1);
    if (savedXdg) {
        setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

} // namespace
