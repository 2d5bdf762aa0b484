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
    return !in.bad();
}

std::unique_ptr<State> stateFromBytes(const std::string& bytes, int number, const Dictionary* dictionary,
                                      SoundSink* sound) {
    const auto document = VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
    return std::make_unique<State>(number, dictionary, sound, document);
}

bool isPickable(const State& state, int hand) {
    if (hand < 0 || hand >= state.mHands.size()) {
        return false;
    }
    const Hand& piece = state.mHands[hand];
    if (piece.used || piece.moji == 0) {
        return false;
    }
    if (state.mTokoroten > 0) {
        int position = 0;
        for (int i = 0; i < hand; ++i) {
            position += state.mHands[i].used ? 0 : 1;
        }
        return position < state.mTokoroten;
    }
    return true;
}

void finishDisplays(State& state, DisplayWatch* watch) {
    DisplayWatch unwatched;
    DisplayWatch& w = watch ? *watch : unwatched;
    while (!state.mFoundQueue.empty() || (!state.mMoveQueue.empty() && !state.isCleared())) {
        if (!state.mFoundQueue.empty()) {
            const bool starts = state.mWordTimer == State::WORD_FRAMES;
            if (starts) {
                w.wordStarts(state);
            }
            state.stepWordDisplay();
            if (starts) {
                w.wordCounted(state);
            }
            // The word has been counted on its first frame; its remaining frames only count down.
            if (!state.mFoundQueue.empty() && state.mWordTimer > 1 && state.mWordTimer < State::WORD_FRAMES) {
                state.mWordTimer = 1;
            }
        } else {
            if (state.mMoveTimer == State::MOVE_FRAMES) {
                w.moveStarts(state);
            }
            state.stepMoveDisplay();
            if (!state.mMoveQueue.empty() && state.mMoveTimer > 1) {
                state.mMoveTimer = 1;
            }
        }
    }
}

bool playMove(State& state, int hand, int x, int y) {
    if (!isPickable(state, hand) || !state.placeAt(hand, state.mHands[hand].moji, x, y)) {
        return false;
    }
    finishDisplays(state);
    return true;
}

std::vector<StageMove> legalMoves(State& state, bool distinct) {
    std::vector<StageMove> moves;
    if (!state.mFoundQueue.empty() || !state.mMoveQueue.empty()) {
        return moves;
    }
    std::vector<int> hands;
    for (int h = 0; h < state.mHands.size(); ++h) {
        if (!isPickable(state, h)) {
            continue;
        }
        const Hand& piece = state.mHands[h];
        const bool same =
            distinct && state.mTokoroten == 0 && std::any_of(hands.begin(), hands.end(), [&](int other) {
                return state.mHands[other].moji == piece.moji &&
                       state.mHands[other].infinite == piece.infinite;
            });
        if (!same) {
            hands.push_back(h);
        }
    }
    const std::size_t foundBefore = state.mFoundEntries.size();
    std::vector<bool> slotSeen(static_cast<std::size_t>(state.mWidth * state.mHeight), false);
    for (int y = 0; y < state.mHeight; ++y) {
        for (int x = 0; x < state.mWidth; ++x) {
            if (state.cell(x, y).type == CELL_NOTHING) {
                continue;
            }
            const CellPosition slot = state.slotOf(x, y);
            if (!state.isOnBoard(slot.x, slot.y)) {
                continue;
            }
            const std::size_t index = static_cast<std::size_t>(slot.x + slot.y * state.mWidth);
            if (slotSeen[index] || state.cell(slot.x, slot.y).moji != 0) {
                continue;
            }
            slotSeen[index] = true;
            for (int h : hands) {
                if (!state.placeAt(h, state.mHands[h].moji, x, y)) {
                    continue;
                }
                StageMove move{h, x, y, static_cast<int>(state.mFoundQueue.size()), 0, 0};
                for (const FoundWord& w : state.mFoundQueue) {
                    move.hits += w.clearHit;
                    move.longest = std::max(move.longest, static_cast<int>(w.entry.word.size() / 2));
                }
                moves.push_back(move);
                state.undo(); // the drop is still being shown: undo takes it back whole
            }
        }
    }
    // Trial drops add nothing to the words found in the game.
    state.mFoundEntries.resize(foundBefore);
    return moves;
}

namespace {

struct KeyHash {
    std::uint64_t h = 1469598103934665603ull;
    void add(std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    }
};

} // namespace

std::uint64_t positionKey(const State& state) {
    KeyHash key;
    for (int i = 0; i < state.mCells.size(); ++i) {
        const Cell& c = state.mCells[i];
        key.add(static_cast<std::uint32_t>(c.moji) | static_cast<std::uint64_t>(c.type) << 32);
        key.add(static_cast<std::uint32_t>(c.color) | static_cast<std::uint64_t>(c.jumbo) << 32);
    }
    std::vector<std::uint64_t> left;
    for (int h = 0; h < state.mHands.size(); ++h) {
        const Hand& piece = state.mHands[h];
        if (!piece.used) {
            left.push_back(static_cast<std::uint64_t>(piece.moji) << 1 | (piece.infinite ? 1 : 0));
        }
    }
    if (state.mTokoroten == 0) {
        std::sort(left.begin(), left.end()); // without tokoroten the order of the list does not matter
    }
    key.add(0xFFFFFFFFull);
    for (std::uint64_t v : left) {
        key.add(v);
    }
    key.add(static_cast<std::uint32_t>(state.mClearType.number));
    return key.h;
}

int randomPlayClears(const std::string& stageBytes, const Dictionary& dictionary, int tries) {
    int clears = 0;
    for (int seed = 1; seed <= tries; ++seed) {
        const auto state = stateFromBytes(stageBytes, 0, &dictionary, nullptr);
        VuroZiv::Random random(seed);
        while (!state->isCleared()) {
            const std::vector<StageMove> moves = legalMoves(*state, true);
            if (moves.empty()) {
                break;
            }
            const StageMove& m =
                moves[static_cast<std::size_t>(random.getInt(static_cast<int>(moves.size())))];
            playMove(*state, m.hand, m.x, m.y);
        }
        clears += state->isCleared() ? 1 : 0;
    }
    return clears;
}

bool greedyPlayClears(const std::string& stageBytes, const Dictionary& dictionary) {
    const auto state = stateFromBytes(stageBytes, 0, &dictionary, nullptr);
    while (!state->isCleared()) {
        const std::vector<StageMove> moves = legalMoves(*state, true);
        if (moves.empty()) {
            return false;
        }
        const auto worse = [](const StageMove& a, const StageMove& b) {
            return std::tie(a.words, a.longest, a.hits, b.hand, b.y, b.x) <
                   std::tie(b.words, b.longest, b.hits, a.hand, a.y, a.x);
        };
        const StageMove& m = *std::max_element(moves.begin(), moves.end(), worse);
        playMove(*state, m.hand, m.x, m.y);
    }
    return true;
}
