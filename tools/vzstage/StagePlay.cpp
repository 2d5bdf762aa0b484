/*
 * Loads dictionaries and stages from disk and plays stages straight on Position values. A stage's
 * bytes become a document, then a State, and from that the starting Position. The random and
 * greedy players ask Rules::legalDrops for the accepted drops, pick one and apply it with
 * playMove() until the stage is cleared or no drop is left. They start from the stage's bytes each
 * time, so one run leaves nothing behind for the next.
 */
#include "StagePlay.h"

#include "GAME/Dictionary.h"
#include "GAME/FolderDictionarySource.h"
#include "GAME/State.h"

#include <VuroZiv/Pxml/Document.h>
#include <VuroZiv/Random.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <tuple>

std::unique_ptr<Dictionary> loadDictionary(const std::string& folder, std::string* error) {
    auto source = FolderDictionarySource::open(folder, error);
    if (!source) {
        return nullptr;
    }
    auto dictionary = std::make_unique<Dictionary>(std::move(source));
    // The work is done in loadStep(), which is called until it reports the end, so callers get a
    // fully loaded dictionary.
    while (!dictionary->loadStep()) {
    }
    return dictionary;
}

bool readWholeFile(const std::string& name, std::string* bytes) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end is no error: an empty file gives empty bytes and true.
    return !in.bad();
}

std::unique_ptr<State> stateFromBytes(const std::string& bytes, int number, const Dictionary* dictionary,
                                      SoundSink* sound) {
    const auto document = VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
    return std::make_unique<State>(number, dictionary, sound, document);
}

Position positionFromBytes(const std::string& bytes) {
    // Number 0 and no dictionary or sound will do here, since only the position is kept and the
    // State is dropped at once.
    return stateFromBytes(bytes, 0, nullptr, nullptr)->position();
}

bool playMove(Position& position, const Dictionary& dictionary, int hand, int x, int y) {
    if (!Rules::isPickable(position, hand)) {
        return false;
    }
    Rules::DropResult result =
        Rules::drop(position, &dictionary, {hand, position.hands[static_cast<std::size_t>(hand)].moji, x, y});
    if (!result.accepted) {
        return false;
    }
    position = std::move(result.after);
    return true;
}

int randomPlayClears(const std::string& stageBytes, const Dictionary& dictionary, int tries) {
    int clears = 0;
    for (int seed = 1; seed <= tries; ++seed) {
        Position state = positionFromBytes(stageBytes);
        // The seed is the number of the try, so the same stage, dictionary and tries give the same
        // count again.
        VuroZiv::Random random(seed);
        while (!state.isCleared()) {
            const std::vector<StageMove> moves = Rules::legalDrops(state, &dictionary, true);
            if (moves.empty()) {
                break;
            }
            const StageMove& m =
                moves[static_cast<std::size_t>(random.getInt(static_cast<int>(moves.size())))];
            // The result is not checked, as the move was just listed as legal for this same
            // position.
            playMove(state, dictionary, m.hand, m.x, m.y);
        }
        clears += state.isCleared() ? 1 : 0;
    }
    return clears;
}

bool greedyPlayClears(const std::string& stageBytes, const Dictionary& dictionary) {
    Position state = positionFromBytes(stageBytes);
    while (!state.isCleared()) {
        const std::vector<StageMove> moves = Rules::legalDrops(state, &dictionary, true);
        if (moves.empty()) {
            return false;
        }
        // The last three fields are swapped between a and b, so smaller values win there: with
        // equal words, lengths and hits, hand 2 counts as worse than hand 0 because 0 < 2, and
        // max_element picks hand 0.
        const auto worse = [](const StageMove& a, const StageMove& b) {
            return std::tie(a.words, a.longest, a.hits, b.hand, b.y, b.x) <
                   std::tie(b.words, b.longest, b.hits, a.hand, a.y, a.x);
        };
        const StageMove& m = *std::max_element(moves.begin(), moves.end(), worse);
        playMove(state, dictionary, m.hand, m.x, m.y);
    }
    return true;
}
