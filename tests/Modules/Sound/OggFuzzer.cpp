// Outside bytes through the memory stream, the decoder (once straight, once looping) and a voice's buffer.
#include <VuroZiv/Sound/Dix/OggDecoder.h>
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Dix::sp<Dix::OggVorbisResource> memory(new Dix::OggVorbisMemory("fuzz.ogg", data, size));
    Dix::OggDecoder decoder;
    if (!decoder.open(memory)) {
        return 0;
    }
    std::vector<char> buffer(8192);
    for (bool loop : {false, true}) {
        decoder.rewind();
        decoder.setLoop(loop);
        // A looping stream fills every buffer; a straight one ends. Either way each read returns.
        for (int i = 0; i < 64; ++i) {
            std::uint32_t written = 0;
            bool end = false;
            decoder.read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &written, &end);
            if (written > buffer.size() || end) {
                break;
            }
        }
    }
    Dix::sp<Dix::PCMDecoder> clone = decoder.clone();
    std::uint32_t written = 0;
    bool end = false;
    clone->read(buffer.data(), 4096, &written, &end);
    return 0;
}
