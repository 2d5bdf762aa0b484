// The SDL layer itself, on SDL's offscreen video driver: no display is needed.
#include <VuroZiv/Input/PadControl.h>
#include <VuroZiv/Input/VirtualKey.h>
#include <VuroZiv/Platform/SdlLayer.h>

#include "src/platform/sdl/GlDriverPreload.h"
#include "src/platform/sdl/HeapPrefault.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace VuroZiv;

namespace {

class SdlLayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    bool openWindow() {
        Platform::WindowRequest request;
        request.titleUtf8 = "test";
        request.width = 320;
        request.height = 240;
        return layer.createWindow(request);
    }

    // The virtual keys down in the layer's snapshot.
    std::vector<int> keysDown(bool withKeyboard) {
        std::array<std::uint8_t, 256> keys{};
        if (withKeyboard) {
            Platform::Event ignored;
            while (layer.nextEvent(ignored)) {
            }
            layer.readKeyboard(keys.data());
        } else {
            layer.readPads(keys.data());
        }
        std::vector<int> down;
        for (int i = 0; i < 256; ++i) {
            if (keys[static_cast<std::size_t>(i)]) {
                down.push_back(i);
            }
        }
        return down;
    }

    // Plugs in a virtual pad with every button and axis of a game controller, opened as a joystick so that
    // the test can press its buttons and move its sticks.
    void plugInPad(int& index, SDL_Joystick*& pad) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr);
    }

    Platform::SdlLayer layer;
};

constexpr int letter(char c) {
    return Input::VKEY_A + (c - 'a');
}

TEST_F(SdlLayerTest, ResizableWindowWithoutTextInput) {
    ASSERT_TRUE(openWindow()) << layer.windowFailure();
    // With text input on, an input method in kana mode would take the letter keys.
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_TRUE(SDL_GetWindowFlags(static_cast<SDL_Window*>(layer.windowHandle())) & SDL_WINDOW_RESIZABLE);
}

TEST_F(SdlLayerTest, ScreenSaverHeldOffOnceTheFirstFrameIsShown) {
    ASSERT_TRUE(openWindow()) << layer.windowFailure();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    keysDown(true);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()); // nothing is shown yet
    layer.present();
    keysDown(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    layer.present();
    keysDown(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST_F(SdlLayerTest, F11TogglesFullScreenUnseenByTheGame) {
    ASSERT_TRUE(openWindow()) << layer.windowFailure();
    SDL_Event key;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_F11;
    key.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&key);
    Platform::Event event;
    bool toggled = false;
    while (!toggled && layer.nextEvent(event)) {
        toggled = event.type == Platform::EventType::TOGGLE_FULL_SCREEN;
    }
    EXPECT_TRUE(toggled);
    EXPECT_EQ(keysDown(true), std::vector<int>{});
}

TEST_F(SdlLayerTest, PadControlsReadAsTheKeysTheyStandFor) {
    using namespace Input;
    struct Case {
        int control;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {PAD_A, {letter('z')}},          {PAD_B, {letter('x')}},
        {PAD_START, {letter('p')}},      {PAD_Y, {letter('d')}},
        {PAD_BACK, {VKEY_SPACE}},        {PAD_UP, {VKEY_UP}},
        {PAD_DOWN, {VKEY_DOWN}},         {PAD_LEFT, {VKEY_LEFT}},
        {PAD_RIGHT, {VKEY_RIGHT}},       {PAD_STICK_UP, {VKEY_UP}},
        {PAD_STICK_DOWN, {VKEY_DOWN}},   {PAD_STICK_LEFT, {VKEY_LEFT}},
        {PAD_STICK_RIGHT, {VKEY_RIGHT}}, {PAD_X, {}},
        {PAD_LEFT_SHOULDER, {}},         {PAD_GUIDE, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(layer.setVirtualPad(c.control, true)) << c.control;
        EXPECT_EQ(keysDown(false), c.keys) << "control " << c.control;
        ASSERT_TRUE(layer.setVirtualPad(c.control, false));
        EXPECT_EQ(keysDown(false), std::vector<int>{}) << "control " << c.control << " let go";
    }
    EXPECT_FALSE(layer.setVirtualPad(PAD_STICK_RIGHT + 1, true));
}

TEST_F(SdlLayerTest, PadsComeAndGoWhileTheGameRunsBesideTheKeyboard) {
    ASSERT_TRUE(openWindow()) << layer.windowFailure();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)); // nothing scans the devices before the first frame
    layer.present();
    EXPECT_EQ(keysDown(true), std::vector<int>{});
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));

    // A pad plugged in after the window opened.
    int index = -1;
    SDL_Joystick* pad = nullptr;
    ASSERT_NO_FATAL_FAILURE(plugInPad(index, pad));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);

    // The keyboard at the same time: X goes down.
    SDL_Event key;
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_X;
    key.key.keysym.sym = SDLK_x;
    SDL_PushEvent(&key);
    EXPECT_EQ(keysDown(true), (std::vector<int>{letter('x'), letter('z')}));

    // A stick resting near the middle is no push.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 9000);
    EXPECT_EQ(keysDown(true), std::vector<int>{});
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(keysDown(true), std::vector<int>{Input::VKEY_RIGHT});

    // Unplugged while pushed: the key goes up.
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    EXPECT_EQ(keysDown(true), std::vector<int>{});
}

// A pad attached for a long run: reading it every frame leaves nothing behind in SDL (its 2.26 adds a mapping
// to a list that only grows whenever a pad it mapped by itself is asked about), and pads plugged in or pulled
// out meanwhile are still seen, also where nobody polls the layer's events.
TEST_F(SdlLayerTest, PadsReadEveryFrameKeepNothingAndStillComeAndGo) {
    ASSERT_TRUE(layer.setVirtualPad(Input::PAD_A, true));
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_EQ(keysDown(false), std::vector<int>{letter('z')});
    }
    const int before = SDL_GetNumAllocations();
    for (int frame = 0; frame < 3000; ++frame) {
        keysDown(false);
    }
    EXPECT_LE(SDL_GetNumAllocations(), before + 8)
        << "SDL allocations held after 3000 frames of reading a pad";
    ASSERT_TRUE(layer.setVirtualPad(Input::PAD_A, false));

    int index = -1;
    SDL_Joystick* pad = nullptr;
    ASSERT_NO_FATAL_FAILURE(plugInPad(index, pad));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
    EXPECT_EQ(keysDown(false), std::vector<int>{letter('x')});
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    keysDown(false); // the removal is reported by this frame's update, and taken in the next
    EXPECT_EQ(keysDown(false), std::vector<int>{});
}

} // namespace

// Where the driver to load ahead is looked for: Mesa's own override folders in their order, else the dri
// folder beside the system's libraries.
TEST(GlDriverPreload, DriverFoundWhereMesaLooks) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vz-driver-path-" + std::to_string(::getpid()));
    fs::remove_all(root);
    for (const char* folder : {"a", "b", "lib/dri", "c"}) {
        fs::create_directories(root / folder);
    }
    for (const char* file :
         {"b/swrast_dri.so", "lib/dri/swrast_dri.so", "c/swrast_dri.so", "a/iris_dri.so"}) {
        std::ofstream(root / file) << "not a library";
    }
    const std::string r = root.string();
    struct Case {
        std::optional<std::string> driversPath;
        std::string libraryFolder;
        std::string expected; // below root; empty for none
    };
    const Case cases[] = {
        {std::nullopt, r + "/lib", "lib/dri/swrast_dri.so"},
        {"", r + "/lib", "lib/dri/swrast_dri.so"}, // set but empty counts as unset, as Mesa takes it
        {std::nullopt, r + "/a", ""},
        {std::nullopt, "", ""},
        {r + "/a:" + r + "/b", r + "/lib", "b/swrast_dri.so"},
        {r + "/c:" + r + "/b", r + "/lib", "c/swrast_dri.so"},
        {"::" + r + "/b:", r + "/lib", "b/swrast_dri.so"},
        {r + "/a", r + "/lib", ""}, // the override replaces the library folder
    };
    for (const Case& c : cases) {
        const char* driversPath = c.driversPath ? c.driversPath->c_str() : nullptr;
        const std::string expected = c.expected.empty() ? "" : r + "/" + c.expected;
        EXPECT_EQ(Platform::GlDriverPreload::driverPath(driversPath, c.libraryFolder), expected)
            << c.driversPath.value_or("(unset)") << " | " << c.libraryFolder;
    }
    fs::remove_all(root);
}

// The stretch is fresh memory at the top of this thread's young heap (the test runs in a process of its own,
// as the game grows it early): faulted in, it is all resident, and the thread's next allocation comes from
// it.
TEST(HeapPrefault, NextAllocationsComeFromTheFaultedInStretch) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the stretch is grown through glibc's heap";
#endif
    const Platform::HeapPrefault stretch = Platform::HeapPrefault::grow(8u << 20);
    ASSERT_GE(stretch.size(), 6u << 20);
    const long page = sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> pages(stretch.size() / static_cast<std::size_t>(page));
    auto resident = [&] {
        EXPECT_EQ(mincore(const_cast<char*>(stretch.begin()), stretch.size(), pages.data()), 0);
        return static_cast<std::size_t>(
            std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; }));
    };
    EXPECT_LT(resident(), pages.size() / 4) << "the stretch was not fresh";
    errno = 0;
    const bool faulted = stretch.faultIn();
    if (!faulted && errno == EINVAL) {
        GTEST_SKIP() << "this kernel cannot fault pages in ahead (Linux 5.14 and later can)";
    }
    ASSERT_TRUE(faulted) << std::strerror(errno);
    EXPECT_EQ(resident(), pages.size());

    void* volatile block = std::malloc(1u << 20);
    const char* at = static_cast<const char*>(block);
    EXPECT_GE(at, stretch.begin());
    EXPECT_LE(at + (1u << 20), stretch.begin() + stretch.size());
    std::free(block);
}
