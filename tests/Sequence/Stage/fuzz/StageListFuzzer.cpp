// Stage lists from outside: reading either succeeds or stops with an assertion; whatever was accepted must
// then answer every query the screens make of it.
#include "Sequence/Stage/StageList.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/Pxml/Document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VuroZiv::setThrowOnAssertion(true);
    VuroZiv::DebugStream::setSink([](std::string_view) {});
    const auto document =
        VuroZiv::Pxml::Document::create(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Sequence::StageList list;
    try {
        Sequence::loadStageList(&list, document);
    } catch (VuroZiv::Exception) {
        return 0;
    }
    for (const auto& [series, entry] : list.entries()) {
        // Every accepted entry is filed under its own series and found again by its number.
        if (series != entry.series() || !list.find(entry.stageNumber())) {
            std::abort();
        }
        Sequence::difficultyIndex(entry);
        Sequence::difficultyName(entry);
    }
    return 0;
}
