// The word search, the clear condition of a word and the word display. The order in which candidates and
// substrings are tried is part of the rules: a word's score depends on how many words were counted before it.
#include "GAME/Dictionary.h"
#include "GAME/SoundSink.h"
#include "GAME/State.h"
#include "GAME/Wrapping.h"

#include <algorithm>
#include <cstring>

namespace {

bool isBackward(int d) {
    return d == 0 || d == 2;
} // up or left

} // namespace

bool State::addCharacter(Direction d, LineCandidate& candidate, int moji, CellPosition position) const {
    if (candidate.isFull()) {
        return false;
    }
    const char first = static_cast<char>((moji >> 8) & 0xFF);
    const char second = static_cast<char>(moji & 0xFF);
    const int bytes = 2 * candidate.count;
    if (isBackward(d)) {
        std::memmove(candidate.text + 2, candidate.text, bytes);
        candidate.text[0] = first;
        candidate.text[1] = second;
        candidate.offset += 2;
    } else {
        candidate.text[bytes] = first;
        candidate.text[bytes + 1] = second;
    }
    candidate.positions[candidate.count++] = position;
    return true;
}

void State::walk(Direction d, int x, int y, LineCandidate& candidate, bool viaBig, bool first,
                 CandidateList& out) {
    static constexpr int STEP_X[] = {0, 0, -1, 1};
    static constexpr int STEP_Y[] = {-1, 1, 0, 0};
    const bool backward = isBackward(d);
    const Cell& q = cell(x, y);

    if (q.jumbo >= 1) {
        const int ox = q.jumboX;
        const int oy = q.jumboY;
        const int n = q.jumbo;
        // The far side of the big square, beyond its last row or column in direction d.
        int farX = 0;
        int farY = 0;
        bool farOnBoard = false;
        switch (d) {
        case DIRECTION_UP:
            farY = oy - 1;
            farOnBoard = farY >= 0;
            break;
        case DIRECTION_DOWN:
            farY = oy + n;
            farOnBoard = farY < mHeight;
            break;
        case DIRECTION_LEFT:
            farX = ox - 1;
            farOnBoard = farX >= 0;
            break;
        case DIRECTION_RIGHT:
            farX = ox + n;
            farOnBoard = farX < mWidth;
            break;
        }
        if (!first) {
            const int moji = cell(ox, oy).moji;
            if (moji == 0) {
                if (!viaBig && candidate.count > 0) {
                    out.push_back(candidate);
                }
                return;
            }
            if (!addCharacter(d, candidate, moji, {ox, oy}) || !farOnBoard) {
                out.push_back(candidate);
                return;
            }
        }
        if (farOnBoard) {
            const std::size_t before = out.size();
            for (int k = 0; k < n; ++k) {
                const bool vertical = d == DIRECTION_UP || d == DIRECTION_DOWN;
                const int laneX = vertical ? ox + k : farX;
                const int laneY = vertical ? farY : oy + k;
                // Lanes lie beyond q. A big square moved by a slide keeps its old origin, and then a lane
                // could lead back to q; such a lane is left out so that every walk ends.
                const bool beyond = (d == DIRECTION_UP && laneY < y) || (d == DIRECTION_DOWN && laneY > y) ||
                                    (d == DIRECTION_LEFT && laneX < x) || (d == DIRECTION_RIGHT && laneX > x);
                if (!isOnBoard(laneX, laneY) || !beyond) {
                    continue;
                }
                LineCandidate lane = candidate;
                walk(d, laneX, laneY, lane, true, false, out);
            }
            if (out.size() == before) {
                out.push_back(candidate);
            }
            return;
        }
        if (backward) {
            out.push_back(candidate);
        }
        return;
    }

    const int nextX = x + STEP_X[d];
    const int nextY = y + STEP_Y[d];
    const bool nextOnBoard = isOnBoard(nextX, nextY);
    if (!first) {
        if (q.type != CELL_NOTHING && q.moji != 0) {
            if (!addCharacter(d, candidate, q.moji, {x, y}) || !nextOnBoard) {
                out.push_back(candidate);
                return;
            }
        } else {
            if (!viaBig && candidate.count > 0) {
                out.push_back(candidate);
            }
            return;
        }
    }
    if (nextOnBoard) {
        walk(d, nextX, nextY, candidate, false, false, out);
        return;
    }
    if (backward) {
        out.push_back(candidate);
    }
}

bool State::findWords(int x, int y, int moji) {
    const CellPosition placed = slotOf(x, y);
    int counted = 0;
    int scoreSum = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const Direction backward = pass == 0 ? DIRECTION_UP : DIRECTION_LEFT;
        const Direction forward = pass == 0 ? DIRECTION_DOWN : DIRECTION_RIGHT;
        mBackward.clear();
        mForward.clear();
        mCombined.clear();

        LineCandidate start;
        start.text[0] = static_cast<char>((moji >> 8) & 0xFF);
        start.text[1] = static_cast<char>(moji & 0xFF);
        start.positions[0] = placed;
        start.count = 1;
        walk(backward, x, y, start, false, true, mBackward);
        LineCandidate after;
        walk(forward, x, y, after, false, true, mForward);

        if (mBackward.empty()) {
            mCombined = mForward;
        }
        for (const LineCandidate& b : mBackward) {
            LineCandidate head = b;
            std::reverse(head.positions, head.positions + head.count);
            if (mForward.empty()) {
                mCombined.push_back(head);
                continue;
            }
            for (const LineCandidate& f : mForward) {
                LineCandidate& k = mCombined.emplace_back(head);
                const int take = std::min(f.count, LineCandidate::MAX_CHARACTERS - k.count);
                std::memcpy(k.text + 2 * k.count, f.text, 2 * take);
                std::copy(f.positions, f.positions + take, k.positions + k.count);
                k.count += take;
            }
        }
        counted = searchCandidates(counted, scoreSum);
    }
    return counted > 0;
}

int State::searchCandidates(int counted, int& scoreSum) {
    for (const LineCandidate& k : mCombined) {
        const int n = k.count;
        const int p = k.offset / 2;
        for (int s = 0; s <= p; ++s) {
            for (int e = p + 1; e <= n; ++e) {
                const DictionaryEntry* entry =
                    mDictionary ? mDictionary->lookup(std::string_view(k.text + 2 * s, 2 * (e - s)))
                                : nullptr;
                if (!entry) {
                    continue;
                }
                const bool known =
                    std::any_of(mFoundEntries.begin(), mFoundEntries.end(), [&](const DictionaryEntry& f) {
                        return f.word == entry->word && f.kanji == entry->kanji &&
                               f.explanation == entry->explanation;
                    });
                if (!known) {
                    mFoundEntries.push_back(*entry);
                }
                const bool seen =
                    std::any_of(mFoundQueue.begin(), mFoundQueue.end(), [&](const FoundWord& w) {
                        return w.entry.word == entry->word &&
                               std::equal(w.positions.begin(), w.positions.end(), k.positions + s,
                                          k.positions + e);
                    });
                if (seen) {
                    continue;
                }
                const int index = ++counted;
                const int length = e - s;
                const double multiplier = entry->special ? 1.5 : 1.0;
                long long score = 0;
                if (index == 1) {
                    score = static_cast<long long>(10 * multiplier) << (length - 1);
                } else {
                    score = (static_cast<long long>(index * 10 * multiplier) << (length - 1)) +
                            static_cast<unsigned>(scoreSum) / static_cast<unsigned>(index - 1);
                }
                FoundWord& word = mFoundQueue.emplace_back();
                word.entry = *entry;
                word.positions.assign(k.positions + s, k.positions + e);
                word.score = static_cast<int>(score);
                word.clearHit = clearMatch(entry->word, entry->special, index) ? 1 : 0;
                scoreSum = wrappingAdd(scoreSum, word.score);
            }
        }
    }
    return counted;
}

bool State::clearMatch(std::string_view word, bool special, int k) const {
    const int length = mClearType.length;
    const int w = static_cast<int>(word.size() / 2);
    const bool lengthHolds = w == length || (mClearType.orMore && w > length);
    auto objectsOccur = [&] {
        for (const std::string& object : mClearType.object) {
            if (object.empty()) {
                break;
            }
            if (word.find(object) == std::string_view::npos) {
                return false;
            }
        }
        return true;
    };
    switch (mClearType.type) {
    case ClearType::WORDS_WITH_OBJECTS:
        if (length == ClearType::SPECIAL_LENGTH) {
            return objectsOccur() && special;
        }
        return lengthHolds && objectsOccur();
    case ClearType::WORDS_OF_LENGTH:
        return length == ClearType::SPECIAL_LENGTH ? special : lengthHolds;
    case ClearType::ONE_WORD:
        return word == mClearType.object[0];
    case ClearType::CHAIN:
        return k == length;
    default:
        return false;
    }
}

int State::chainVoice(int chain) {
    struct Voice {
        int chain;
        int id;
    };
    static constexpr Voice VOICES[] = {
        {2, Se::VOICE_CHAIN2},       {4, Se::VOICE_CHAIN4},           {6, Se::VOICE_CHAIN6},
        {8, Se::VOICE_CHAIN8},       {10, Se::VOICE_CHAIN10},         {30, Se::VOICE_CHAIN10},
        {12, Se::VOICE_CHAIN15},     {14, Se::VOICE_CHAIN20},         {16, Se::VOICE_CHAIN30},
        {60, Se::VOICE_CHAIN30},     {18, Se::VOICE_CHAIN_MANY1},     {35, Se::VOICE_CHAIN_MANY1},
        {70, Se::VOICE_CHAIN_MANY1}, {20, Se::VOICE_CHAIN_MANY2},     {40, Se::VOICE_CHAIN_MANY2},
        {80, Se::VOICE_CHAIN_MANY2}, {25, Se::VOICE_CHAIN_MANY3},     {45, Se::VOICE_CHAIN_MANY3},
        {90, Se::VOICE_CHAIN_MANY3}, {50, Se::VOICE_CHAIN50},         {100, Se::VOICE_CHAIN100},
        {200, Se::VOICE_CHAIN200},   {500, Se::VOICE_CHAIN_BAYOEEEN},
    };
    for (const Voice& v : VOICES) {
        if (v.chain == chain) {
            return v.id;
        }
    }
    return -1;
}

void State::stepWordDisplay() {
    FoundWord& head = mFoundQueue.front();
    if (mWordTimer == WORD_FRAMES) {
        ++mChain;
        mScore = wrappingAdd(mScore, head.score);
        mPlacement.points = wrappingAdd(mPlacement.points, head.score);
        mPlacement.clearHits += head.clearHit;
        mClearType.number = std::max(0, wrappingSub(mClearType.number, head.clearHit));
        mScoreStep = wrappingSub(mScore, mDisplayedScore) / 60;
        if (mScoreStep == 0) {
            mScoreStep = 1;
        }
        playSe(Se::SCORED);
        if (head.clearHit > 0) {
            playSe(Se::CLEAR_CONDITION);
        }
        const int voice = chainVoice(mChain);
        if (voice >= 0) {
            playSe(voice);
        }
    }
    if (--mWordTimer > 0) {
        return;
    }
    mFoundQueue.pop_front();
    mWordTimer = WORD_FRAMES;
    mDisplayedScore = mScore;
    if (!mFoundQueue.empty()) {
        return;
    }
    mChain = 0;
    mPlacement.arrowMoved = slideTest(mPlacement.x, mPlacement.y, false);
    const bool turned = turnTest(mPlacement.x, mPlacement.y, false);
    if (!mPlacement.arrowMoved && !turned) {
        mHistory.push_back(mPlacement);
        mPlacement = PlacementRecord();
    }
    if (!isCleared() && (mRemainingHands == 0 || !hasEmptySquare())) {
        playSe(Se::VOICE_NO_PLACE);
        mStuck = true;
    }
}
