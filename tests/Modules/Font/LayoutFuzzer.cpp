// Arbitrary bytes as a string: Shift-JIS decoding, glyph lookup and packing into pages, layout and
// drawing on the null device. The first two bytes choose the position and the wrap.
#include "tests/Modules/Graphics/NullDevice.h"

#include <src/Cp932Decoder.h>

#include <VuroZiv/Scene/Font.h>
#include <VuroZiv/Scene/StringRenderer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace VuroZiv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static GraphicsTest::NullDevice* device = new GraphicsTest::NullDevice;
    static Scene::Font* font =
        new Scene::Font(Scene::Font::create("ＭＳ ゴシック", 18, false, false, false, true, 256, 256));
    static Scene::StringRenderer* renderer =
        new Scene::StringRenderer(Scene::StringRenderer::create(4096, 4));
    if (size < 2 || size > 4000) {
        return 0;
    }
    // Every code decodes to nothing or to a Unicode scalar value.
    for (std::size_t i = 2; i + 1 < size; ++i) {
        const char32_t c = Scene::decodeCp932(data[i] * 256 + data[i + 1]);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            std::abort();
        }
    }
    device->backend().clearDrawCalls();
    Graphics::Manager::beginDraw();
    renderer->setFont(*font);
    renderer->add(int(data[0]) * 4 - 200, int(data[1] & 0x7F) * 6 - 100,
                  std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2), 0xFFFFFFFFu,
                  (data[1] & 0x80) != 0, 0.f);
    renderer->draw();
    Graphics::Manager::endDraw();
    // Nothing is queued beyond the bytes given: at most one character per byte.
    std::size_t vertices = 0;
    for (const auto& call : device->calls()) {
        vertices += call.vertices.size();
    }
    if (vertices > 6 * (size - 2)) {
        std::abort();
    }
    return 0;
}
