#pragma once

// Small doubles and builders for the rules' tests: text in UTF-8 here, Shift-JIS inside the rules.
#include "GAME/BigSquare.h"
#include "GAME/Dictionary.h"
#include "GAME/KeySnapshot.h"
#include "GAME/SoundSink.h"
#include "GAME/State.h"

#include <VuroZiv/Moji.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace GameTest {

inline std::string sj(const std::string& utf8) {
    std::string out;
    EXPECT_TRUE(VuroZiv::Moji::toCp932(utf8, out)) << utf8;
    return out;
}

inline int mojiOf(const std::string& utf8) {
    const std::string bytes = sj(utf8);
    return bytes.size() == 2 ? VuroZiv::Moji::code(bytes.data()) : 0;
}

class RecordingSound : public SoundSink {
public:
    void playSe(int id) override { played.push_back(id); }
    std::vector<int> takeAll() { return std::exchange(played, {}); }
    std::vector<int> played;
};

// The keys down in one frame and the keys that went down in it.
class Keys : public KeySnapshot {
public:
    Keys() = default;
    Keys(std::initializer_list<int> triggered, std::initializer_list<int> held = {})
        : mTriggered(triggered), mOn(held) {
        mOn.insert(triggered.begin(), triggered.end());
    }
    static Keys held(std::initializer_list<int> keys) {
        Keys k;
        k.mOn.insert(keys.begin(), keys.end());
        return k;
    }
    bool isOn(int key) const override { return mOn.count(key) > 0; }
    bool isTriggered(int key) const override { return mTriggered.count(key) > 0; }

private:
    std::set<int> mTriggered;
    std::set<int> mOn;
};

// A dictionary from UTF-8 CSV text (each line "word,kanji,explanation,flag" ending in a line feed).
inline std::unique_ptr<Dictionary> dictionaryOf(const std::string& utf8Lines) {
    auto dictionary = std::make_unique<Dictionary>();
    const std::string bytes = sj(utf8Lines);
    std::size_t position = 0;
    bool resume = false;
    while (!dictionary->parseChunk(bytes, resume ? position : 0, &position)) {
        resume = true;
    }
    return dictionary;
}

// Plain words (not special) as a dictionary.
inline std::unique_ptr<Dictionary> wordsOf(std::initializer_list<const char*> words) {
    std::string lines;
    for (const char* w : words) {
        lines += std::string(w) + ",k,e,FALSE\n";
    }
    return dictionaryOf(lines);
}

// Fills a board from rows of characters: '.' no square, '_' empty square, '*' empty star, any other
// character a square holding it.
inline void fillBoard(State& state, const std::vector<std::string>& rows, int hands = 1) {
    std::vector<std::vector<std::string>> cells;
    for (const std::string& row : rows) {
        std::vector<std::string>& line = cells.emplace_back();
        for (std::size_t i = 0; i < row.size();) {
            const unsigned char b = static_cast<unsigned char>(row[i]);
            const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            line.push_back(row.substr(i, n));
            i += n;
        }
    }
    state.setBoardSize(static_cast<int>(cells[0].size()), static_cast<int>(cells.size()), hands);
    state.mClearType.number = 1; // not cleared until a test says what clears it
    for (int y = 0; y < state.mHeight; ++y) {
        for (int x = 0; x < state.mWidth; ++x) {
            const std::string& c = cells[y].at(x);
            Cell& cell = state.cell(x, y);
            cell.type = c == "." ? CELL_NOTHING : c == "*" ? CELL_STAR : CELL_BLOCK;
            cell.moji = (c == "." || c == "_" || c == "*") ? 0 : mojiOf(c);
        }
    }
}

// Makes (x, y) the origin of an n x n big square.
inline void makeBig(State& state, int x, int y, int n) {
    markBigSquare([&state](int cx, int cy) -> Cell& { return state.cell(cx, cy); }, x, y, n);
}

inline std::string utf8(const std::string& cp932) {
    return VuroZiv::Moji::toUtf8(cp932);
}

// The queued words as "word@x,y;x,y=score".
inline std::vector<std::string> queued(const State& state) {
    std::vector<std::string> out;
    for (const FoundWord& w : state.mFoundQueue) {
        std::string s = utf8(w.entry.word) + "@";
        for (std::size_t i = 0; i < w.positions.size(); ++i) {
            s += (i ? ";" : "") + std::to_string(w.positions[i].x) + "," + std::to_string(w.positions[i].y);
        }
        out.push_back(s + "=" + std::to_string(w.score));
    }
    return out;
}

} // namespace GameTest
