// Texture decoding of arbitrary bytes: DDS when the bytes start with the signature, TGA otherwise.
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Graphics/Texture.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        VuroZiv::DebugStream::setSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    VuroZiv::Graphics::Texture texture = VuroZiv::Graphics::Texture::create(data, int(size));
    if (!texture.isError()) {
        // Touch the last texel of every level.
        for (int level = 0; level < texture.levelCount(); ++level) {
            volatile std::uint32_t last = texture.texels(
                level)[std::size_t(texture.levelWidth(level)) * texture.levelHeight(level) - 1];
            (void)last;
        }
    }
    return 0;
}
