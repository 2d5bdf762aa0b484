/*
 * Reads the word files a slice per call and indexes their entries by word. Each loadStep offers
 * the files in a fixed order to parseFile, whose check of mLoaded lets just the current one
 * through; parseChunk splits its text into entries. Once the last bit is set, the next call
 * releases the source and reports true.
 */
#include "GAME/Dictionary.h"

#include <utility>

const char* const Dictionary::FILE_NAMES[FILE_COUNT] = {
    "data/dic/dic2.csv",  "data/dic/dic3.csv",    "data/dic/dic4.csv",
    "data/dic/dicQX.csv", "data/dic/dic_pig.csv",
};

Dictionary::Dictionary(std::unique_ptr<DictionarySource> source) : mSource(std::move(source)) {}

bool Dictionary::loadStep() {
    if (!mSource || mLoaded == ALL_LOADED) {
        if (mSource) {
            mSource->release();
            mSource.reset();
        }
        mLoaded = ALL_LOADED;
        return true;
    }
    // One file after the other in this order; when one ends, the next may begin in the same step.
    parseFile(FILE_DICQX, 0, 1);
    parseFile(FILE_DIC2, 1, 2);
    parseFile(FILE_DIC3, 1 | 2, 4);
    parseFile(FILE_DIC4, 1 | 2 | 4, 8);
    parseFile(FILE_DIC_PIG, 1 | 2 | 4 | 8, 16);
    return false;
}

// One resume position is enough since a single file is in progress at a time; finishing it clears
// mResume, so the next file starts at 0.
void Dictionary::parseFile(int file, int requiredBits, int bit) {
    if (mLoaded != requiredBits || !mSource->isFinished(file)) {
        return;
    }
    std::size_t resume = 0;
    if (parseChunk(mSource->data(file), mResume ? mResumePosition : 0, &resume)) {
        mLoaded |= bit;
        mResume = false;
    } else {
        mResume = true;
        mResumePosition = resume;
    }
}

bool Dictionary::parseChunk(std::string_view data, std::size_t start, std::size_t* resume) {
    int lineEnds = 0;
    int fields = 0;
    std::string current;
    std::string stored[3];
    for (std::size_t i = start; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            // Three commas make a full line, with the fourth field still in current. The "\n" of a
            // "\r\n" pair finds no fields and adds nothing, yet it counts as a line end, so 200
            // ends are about 100 such lines.
            if (fields == 3) {
                const bool special = current == "TRUE";
                insert(stored[0], stored[1], stored[2], special);
            }
            current.clear();
            ++lineEnds;
            fields = 0;
        } else if (c == ',') {
            if (fields < 3) {
                stored[fields] = current;
            }
            current.clear();
            ++fields;
        } else {
            current.push_back(c);
        }
        if (lineEnds >= LINE_ENDS_PER_STEP) {
            *resume = i;
            return false;
        }
    }
    return true;
}

void Dictionary::insert(std::string word, std::string kanji, std::string explanation, bool special) {
    DictionaryEntry& entry = mEntries.emplace_back();
    entry.word = std::move(word);
    entry.kanji = std::move(kanji);
    entry.explanation = std::move(explanation);
    entry.special = special;
    // The key has to view the stored word: the parameter dies with this call.
    mFirst.try_emplace(std::string_view(entry.word), &entry); // a later line of the same word never wins
}

bool Dictionary::find(std::string_view word, DictionaryEntry& entry) const {
    const DictionaryEntry* found = lookup(word);
    if (!found) {
        return false;
    }
    entry = *found;
    return true;
}

const DictionaryEntry* Dictionary::lookup(std::string_view word) const {
    const auto it = mFirst.find(word);
    return it == mFirst.end() ? nullptr : it->second;
}
