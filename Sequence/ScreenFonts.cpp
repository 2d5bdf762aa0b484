/*
 * Caches the menus' fonts by size. A worker thread may build the usual sizes ahead; the first
 * request for a font collects that set into the cache, and a size still absent is made on the
 * spot.
 */
#include "Sequence/ScreenFonts.h"

#include "Sequence/MadeAhead.h"
#include "Sequence/TextFace.h"

#include <map>
#include <string>

namespace Sequence {

namespace {

using Font = VuroZiv::Scene::Font;
using Fonts = std::map<int, Font>;

// The sizes the menu screens write in: their text and the story's memos.
constexpr int PREPARED_SIZES[] = {24, 18};

Font makeFont(int size) {
    return Font::create(textFace().c_str(), size, false, false, false, true, 512, 512);
}

struct ScreenFonts {
    Fonts made;
    MadeAhead<Fonts> prepared;
};

ScreenFonts& screenFonts() {
    static ScreenFonts fonts;
    return fonts;
}

void takePrepared() {
    ScreenFonts& fonts = screenFonts();
    if (fonts.prepared.pending()) {
        fonts.made.merge(fonts.prepared.take());
    }
}

} // namespace

void prepareScreenFonts() {
    ScreenFonts& fonts = screenFonts();
    if (!fonts.made.empty()) {
        return;
    }
    fonts.prepared.start([] {
        // Filled apart from the shared cache, so the worker does not touch the map the main thread
        // reads.
        Fonts made;
        for (int size : PREPARED_SIZES) {
            made.emplace(size, makeFont(size));
        }
        return made;
    });
}

Font screenFont(int size) {
    // Collected before the lookup; otherwise a size being prepared would be made twice.
    takePrepared();
    Fonts& made = screenFonts().made;
    auto found = made.find(size);
    if (found == made.end()) {
        found = made.emplace(size, makeFont(size)).first;
    }
    return found->second;
}

void dropScreenFonts() {
    screenFonts().prepared.drop();
    screenFonts().made.clear();
}

} // namespace Sequence
