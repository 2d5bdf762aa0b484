#pragma once

#include "Sequence/Stage/StageEntry.h"

#include <functional>
#include <iterator>
#include <map>

namespace VuroZiv::Pxml {
class Document;
}

namespace Sequence {

// Every stage, grouped by series (stage number / 100) in ascending order; within a series the file's order.
class StageList {
public:
    using Map = std::multimap<int, StageEntry>;
    // A run of entries for range-for; also countable. (A plain pair of iterators: the clang of the fuzz build
    // cannot check the standard library's range concepts.)
    template <class Iterator>
    struct Run {
        Iterator first, last;
        Iterator begin() const { return first; }
        Iterator end() const { return last; }
        int size() const { return static_cast<int>(std::distance(first, last)); }
    };

    void add(StageEntry entry);

    const Map& entries() const { return mEntries; }
    Map& entries() { return mEntries; }
    int size() const { return static_cast<int>(mEntries.size()); }
    // The entries of one series, in file order.
    Run<Map::const_iterator> series(int series) const {
        auto [first, last] = mEntries.equal_range(series);
        return {first, last};
    }
    Run<Map::iterator> series(int series) {
        auto [first, last] = mEntries.equal_range(series);
        return {first, last};
    }
    // The first entry of the stage's series whose number converts to it; null if there is none.
    const StageEntry* find(int stageNumber) const;
    StageEntry* find(int stageNumber);

private:
    Map mEntries;
};

// The stage list's file.
inline constexpr const char* STAGE_LIST_FILE = "data/stage/stages.txt";
// Reads "data/stage/stages.txt" (blocking until it is read) and appends every accepted Stage element.
void loadStageList(StageList* list);
// The same from a document that is ready (tests, tools).
void loadStageList(StageList* list, const VuroZiv::Pxml::Document& document);

// Builds a stage's preview when the entry has none; keeps an existing one.
void ensureThumbnail(StageEntry& entry, const std::function<std::shared_ptr<StageThumbnail>(int)>& build);
void releaseThumbnail(StageEntry& entry);

} // namespace Sequence
