// The SDL layer itself, on SDL's offscreen video driver: no display is needed.
#include <VuroZiv/Platform/SdlLayer.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace VuroZiv;

namespace {

class SdlLayerTest : public ::testing::Test {
protected:
    // GoogleTest runs this once, before it constructs the suite's first fixture, so the driver is
    // chosen before any layer member exists. The last argument replaces a value already in the
    // environment.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    bool openWindow() {
        Platform::WindowRequest request;
        request.titleUtf8 = "test";
        request.width = 320;
        request.height = 240;
        request.antiAlias = false;
        return layer.createWindow(request);
    }

    // Constructed anew for each test.
    Platform::SdlLayer layer;
};

TEST_F(SdlLayerTest, TextInputIsOffSoNoInputMethodTakesTheLetterKeys) {
    ASSERT_TRUE(openWindow()) << layer.windowFailure();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

} // namespace
