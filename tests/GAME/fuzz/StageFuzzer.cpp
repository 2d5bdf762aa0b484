// Stage files from outside: loading either succeeds or stops with an assertion; then every rule that walks
// the board (word search, slides, turns, undo) runs on whatever was loaded.
#include "GAME/Dictionary.h"
#include "GAME/State.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Exception.h>
#include <VuroZiv/Pxml/Document.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

const Dictionary& dictionary() {
    static const Dictionary* d = [] {
        auto* out = new Dictionary;
        // あ, ああ, あい in Shift-JIS
        const std::string csv = "\x82\xA0,k,e,FALSE\n\x82\xA0\x82\xA0,k,e,TRUE\n\x82\xA0\x82\xA2,k,e,FALSE\n";
        std::size_t resume = 0;
        out->parseChunk(csv, 0, &resume);
        return out;
    }();
    return *d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VuroZiv::setThrowOnAssertion(true);
    VuroZiv::DebugStream::setSink([](std::string_view) {}); // the reports of refused stages are expected
    const auto document =
        VuroZiv::Pxml::Document::create(reinterpret_cast<const char*>(data), static_cast<int>(size));
    std::unique_ptr<State> state;
    try {
        state = std::make_unique<State>(0, &dictionary(), nullptr, document);
    } catch (VuroZiv::Exception) {
        return 0; // a stage that cannot be played is reported, not played
    }
    for (int y = 0; y < state->mHeight; ++y) {
        for (int x = 0; x < state->mWidth; ++x) {
            if (state->placeAt(0, 0x82A0, x, y)) {
                for (int frame = 0;
                     frame < 500 && (!state->mFoundQueue.empty() || !state->mMoveQueue.empty()); ++frame) {
                    state->stepWordDisplay();
                    if (state->mFoundQueue.empty() && !state->mMoveQueue.empty()) {
                        state->stepMoveDisplay();
                    }
                }
            }
        }
    }
    while (!state->mHistory.empty()) {
        state->undo();
    }
    return 0;
}
