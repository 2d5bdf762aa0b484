// Dictionary files from outside: the chunked parse over any bytes, then lookups of pieces of them.
#include "GAME/Dictionary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Dictionary dictionary;
    std::size_t position = 0;
    bool resume = false;
    int steps = 0;
    while (!dictionary.parseChunk(bytes, resume ? position : 0, &position)) {
        resume = true;
        if (++steps > 1000000) {
            __builtin_trap(); // a chunk must always make progress
        }
    }
    DictionaryEntry entry;
    for (std::size_t i = 0; i + 4 <= size; i += 7) {
        dictionary.find(bytes.substr(i, 4), entry);
    }
    return 0;
}
