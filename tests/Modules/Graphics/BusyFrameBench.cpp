// The CPU cost of one busy game frame: 2,000 sprites over 16 drawers (rotated, backed and plain sprites,
// tiles and a fade), queued through the helpers and flushed through the graphics manager. On a device that
// only takes the calls, it measures the framework alone; on offscreen OpenGL the software driver's work is
// added.
#include "OffscreenGL.h"
#include "SilentBackend.h"

#include <SpriteDrawer.h>
#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Graphics/OpenGLBackend.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace VuroZiv;
using namespace VuroZiv::Graphics;

namespace {

constexpr int DRAWERS = 16;
constexpr int SPRITES = 2000;

// 16 table entries, 512 x 512 pictures, and their drawers.
struct Scene {
    Scene() {
        for (int i = 0; i < DRAWERS; ++i) {
            entries.push_back(Texture::create(512, 512, true));
        }
        for (Texture& entry : entries) {
            drawers.push_back(std::make_unique<SpriteDrawer>(entry));
        }
    }

    void frame() {
        Manager::beginDraw();
        for (int i = 0; i < SPRITES; ++i) {
            SpriteDrawer& drawer = *drawers[std::size_t(i % DRAWERS)];
            int x = (i * 37) % 760;
            int y = (i * 53) % 560;
            switch (i % 16) {
            case 0:
                drawSprite(0, drawer, x, y, 0, 0, 40, 40, 80, 80, 0xFFFFFFFFu, float(i % 360)); // turning
                break;
            case 1:
                drawSprite(0xFFFF0000u, drawer, x, y, 80, 0, 40, 40, 40, 40); // backed
                break;
            case 2:
                drawTile(drawer, x, y, 0, 80, 40, 44, 80, 80, false, 0.0, 0xFFEEDDCCu);
                break;
            default:
                drawSprite(0, drawer, x, y, (i % 6) * 80, 160, 40, 40, 40, 40, 0xFFFFFFFFu, 0.f);
                break;
            }
        }
        fillScreenRect(*drawers[DRAWERS - 1], 800, 600, 0x40000000u);
        for (auto& drawer : drawers) {
            drawer->draw();
        }
        Manager::endDraw();
    }

    std::vector<Texture> entries;
    std::vector<std::unique_ptr<SpriteDrawer>> drawers;
};

void BM_BusyFrameBatches(benchmark::State& state) {
    auto backend = std::make_unique<SilentBackend>();
    SilentBackend* silent = backend.get();
    Manager::create(std::move(backend), 800, 600, false, false, false);
    {
        Scene scene;
        scene.frame(); // textures reach the device once
        silent->mDraws = 0;
        for (auto _ : state) {
            scene.frame();
        }
        state.counters["draws/frame"] = double(silent->mDraws) / double(state.iterations());
    }
    Manager::destroy();
}
BENCHMARK(BM_BusyFrameBatches)->Unit(benchmark::MICROSECOND);

void BM_BusyFrameOffscreenOpenGL(benchmark::State& state) {
    GraphicsTest::OffscreenGL gl(800, 600);
    Manager::create(createOpenGLBackend(gl.window()), 800, 600, false, false, false);
    {
        Scene scene;
        scene.frame();
        for (auto _ : state) {
            scene.frame();
        }
    }
    Manager::destroy();
}
BENCHMARK(BM_BusyFrameOffscreenOpenGL)->Unit(benchmark::MILLISECOND)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
