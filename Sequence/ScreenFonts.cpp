#include "Sequence/ScreenFonts.h"

#include <VuroZiv/Moji.h>

#include <future>
#include <map>
#include <string>

namespace Sequence {

namespace {

using Font = VuroZiv::Scene::Font;
using Fonts = std::map<int, Font>;

// The sizes the menu screens write in: their text and the story's memos.
constexpr int PREPARED_SIZES[] = {24, 18};

Font makeFont(int size) {
    return Font::create(VuroZiv::Moji::toCp932("ＭＳ ゴシック").c_str(), size, false, false, false, true, 512,
                        512);
}

struct ScreenFonts {
    Fonts made;
    std::future<Fonts> prepared;
};

ScreenFonts& screenFonts() {
    static ScreenFonts fonts;
    return fonts;
}

void takePrepared() {
    ScreenFonts& fonts = screenFonts();
    if (fonts.prepared.valid()) {
        fonts.made.merge(fonts.prepared.get());
    }
}

} // namespace

void prepareScreenFonts() {
    ScreenFonts& fonts = screenFonts();
    if (fonts.prepared.valid() || !fonts.made.empty()) {
        return;
    }
    fonts.prepared = std::async(std::launch::async, [] {
        Fonts made;
        for (int size : PREPARED_SIZES) {
            made.emplace(size, makeFont(size));
        }
        return made;
    });
}

Font screenFont(int size) {
    takePrepared();
    Fonts& made = screenFonts().made;
    auto found = made.find(size);
    if (found == made.end()) {
        found = made.emplace(size, makeFont(size)).first;
    }
    return found->second;
}

void dropScreenFonts() {
    try {
        takePrepared();
    } catch (...) {
        // The game is ending: a set that could not be made is simply not there.
    }
    screenFonts().made.clear();
}

} // namespace Sequence
