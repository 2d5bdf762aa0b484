#include "Sequence/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using Sequence::Settings;

namespace {

std::filesystem::path freshFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vz-settings-" + std::to_string(getpid()) + test->name());
    std::filesystem::remove_all(folder);
    return folder;
}

TEST(Settings, RoundTripThroughTheFile) {
    const std::filesystem::path folder = freshFolder();
    const std::string path = (folder / "ヴェルモラ" / "settings.ini").string();
    Settings changed{1280, 960, true, 35, 0};
    std::string problem;
    ASSERT_TRUE(Sequence::writeSettings(path, changed, problem)) << problem;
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
        Settings settings{1024, 768, false, 50, 50};
        EXPECT_FALSE(Sequence::parseSettings(c.text, settings, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
        EXPECT_EQ(settings, (Settings{1024, 768, false, 50, 50})) << c.text;
    }

    // A damaged file on disk names itself.
    const std::filesystem::path folder = freshFolder();
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "settings.ini").string();
    std::ofstream(path) << "[window]\nwidth = 640\nheight = wide\n";
    Settings fromFile;
    EXPECT_FALSE(Sequence::readSettings(path, fromFile, problem));
    EXPECT_EQ(problem, path + ": line 3: bad value 'wide' for window.height");
    EXPECT_EQ(fromFile, Settings{});
    std::filesystem::remove_all(folder);
}

TEST(Settings, PathFollowsTheConfigurationHome) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(Sequence::settingsPath(), "/tmp/cfg/ヴェルモラ/settings.ini");
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored, as the base directory rules say
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Sequence::settingsPath(), "/home/player/.config/ヴェルモラ/settings.ini");
    setenv("HOME", home.c_str(), 1);
    if (savedXdg) {
        setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

} // namespace
