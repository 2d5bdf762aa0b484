#pragma once

#include "GAME/DictionaryEntry.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>

// Where the five dictionary files come from (the file service in the game, a folder or memory in tools and
// tests). Files are numbered as in Dictionary::FILE_NAMES.
class DictionarySource {
public:
    virtual ~DictionarySource() = default;
    virtual bool isFinished(int file) const = 0;
    // Valid once isFinished(file) is true, until release().
    virtual std::string_view data(int file) const = 0;
    virtual void release() = 0;
};

// Every word the game accepts. Lookups give the entry of the first line read for a word.
class Dictionary {
public:
    enum File { FILE_DIC2, FILE_DIC3, FILE_DIC4, FILE_DICQX, FILE_DIC_PIG, FILE_COUNT };
    // In the order the files are requested; dicQX is parsed first, then dic2, dic3, dic4, dic_pig.
    static const char* const FILE_NAMES[FILE_COUNT];
    static constexpr int LINE_ENDS_PER_STEP = 200;
    static constexpr int ALL_LOADED = 31;

    // No files: entries come only through parseChunk.
    Dictionary() = default;
    explicit Dictionary(std::unique_ptr<DictionarySource> source);
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // Parses a bounded amount; true once every file has been parsed (and from then on).
    bool loadStep();
    // Bits of the files parsed completely: 1 dicQX, 2 dic2, 4 dic3, 8 dic4, 16 dic_pig.
    int loadedBits() const { return mLoaded; }

    // Parses `data` from `start` until its end (true) or until LINE_ENDS_PER_STEP line ends have been seen
    // (false, *resume = the position of that last line end, where the next chunk starts again).
    bool parseChunk(std::string_view data, std::size_t start, std::size_t* resume);

    // On success copies the entry into `entry`; otherwise leaves it alone.
    bool find(std::string_view word, DictionaryEntry& entry) const;
    // The same without a copy; null when the word is not in the dictionary. Allocates nothing.
    const DictionaryEntry* lookup(std::string_view word) const;

    std::size_t lineCount() const { return mEntries.size(); } // lines taken, repeated words included
    std::size_t wordCount() const { return mFirst.size(); }   // distinct words

private:
    void parseFile(int file, int requiredBits, int bit);
    void insert(std::string word, std::string kanji, std::string explanation, bool special);

    std::unique_ptr<DictionarySource> mSource;
    int mLoaded = 0;
    bool mResume = false;
    std::size_t mResumePosition = 0;
    // The deque keeps entries in place, so the keys may view their words.
    std::deque<DictionaryEntry> mEntries;
    std::unordered_map<std::string_view, const DictionaryEntry*> mFirst;
};
