// Story scripts from outside, read by the game's own reader for every scene number: never a crash, and every
// speech it gives has a speaker of the cast or none.
#include "Sequence/Story/Scene.h"

#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Pxml/Document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VuroZiv::DebugStream::setSink([](std::string_view) {});
    const VuroZiv::Pxml::Document document =
        VuroZiv::Pxml::Document::create(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (int number = 0; number <= 10; ++number) {
        for (const Sequence::Story::Speech& speech : Sequence::Story::readScene(document, number)) {
            if (speech.speaker < Sequence::Story::NARRATION ||
                speech.speaker >= Sequence::Story::CAST_NUMBER) {
                std::abort();
            }
        }
    }
    return 0;
}
