/*
 * Turns the stage list document into entries grouped by series and answers lookups on them.
 * Loading waits for the document, then walks the children of its first element; each Stage is
 * filled from its attributes and children and added once its children pass the check. Adding files
 * the entry under its stage number divided by 100, and find searches just that group. The two
 * functions at the end build and drop the preview held by an entry.
 */
#include "Sequence/Stage/StageList.h"

#include <VuroZiv/Pxml/Document.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace Sequence {

namespace {

struct Difficulty {
    const char* code;
    const char* name;
};
// The position in this table is the index that difficultyIndex returns, so reordering it changes
// the indices.
constexpr Difficulty DIFFICULTIES[] = {
    {"E", "EASY"}, {"N", "NORMAL"}, {"H", "HARD"}, {"L", "LUNATIC"}, {"X", "EXTRA"},
};

// The leading decimal integer, as the document's integer getter reads it.
int leadingInteger(const std::string& text) {
    return std::atoi(text.c_str());
}

// Only the first argument may be null, as an attribute or element name might be; it then matches
// nothing.
bool is(const char* a, const char* b) {
    return a && std::strcmp(a, b) == 0;
}

// Objects are separated by the full-width comma; the value is walked in two-byte units from its start.
void readObjects(ClearType& clear, const char* value) {
    // Cleared first because the loop below appends; a repeated attribute then replaces the earlier
    // objects.
    for (auto& object : clear.object) {
        object.clear();
    }
    const std::size_t size = std::strlen(value);
    int current = 0;
    for (std::size_t i = 0; i < size; i += 2) {
        // An odd byte count leaves a last unit of one byte, which is kept as it is.
        const std::string unit(value + i, std::min<std::size_t>(2, size - i));
        if (unit == "\x81\x41") { // 、
            // Stops at the separator after the last object, before current could index past the
            // array. Further text is dropped.
            if (++current == ClearType::OBJECT_COUNT) {
                return;
            }
            continue;
        }
        clear.object[current] += unit;
    }
}

// "12m" gives length 12 with orMore set, and "5" gives length 5 with it cleared. An empty value
// leaves both fields as they were.
void readLength(ClearType& clear, const char* value) {
    const std::string text = value;
    if (text == "\x89\x5F\x8B\xBE") { // 雲鏡: the special words
        clear.length = ClearType::SPECIAL_LENGTH;
        return;
    }
    if (text.empty()) {
        return;
    }
    clear.orMore = text.back() == 'm';
    clear.length = leadingInteger(clear.orMore ? text.substr(0, text.size() - 1) : text);
}

// Attributes may come in any order, and names other than these four are ignored.
void readClearType(ClearType& clear, const VuroZiv::Pxml::Element& element) {
    for (int i = 0; i < element.getAttributeNumber(); ++i) {
        const VuroZiv::Pxml::Attribute a = element.getAttribute(i);
        const char* value = a.getValue() ? a.getValue() : "";
        if (is(a.getName(), "type")) {
            clear.type = a.getIntValue();
        } else if (is(a.getName(), "object")) {
            readObjects(clear, value);
        } else if (is(a.getName(), "length")) {
            readLength(clear, value);
        } else if (is(a.getName(), "number")) {
            clear.number = a.getIntValue();
        }
    }
}

// "\" followed by "n" becomes a line feed, byte by byte (a trail byte 0x5C counts too).
std::string memoText(const char* serif) {
    std::string memo;
    for (const char* p = serif; *p; ++p) {
        // On the last byte p[1] is the terminator, so a trailing backslash is copied and the loop
        // ends normally.
        if (p[0] == '\\' && p[1] == 'n') {
            memo.push_back('\n');
            ++p;
        } else {
            memo.push_back(*p);
        }
    }
    return memo;
}

void readMemo(StageEntry& entry, const VuroZiv::Pxml::Element& element) {
    for (int i = 0; i < element.getAttributeNumber(); ++i) {
        const VuroZiv::Pxml::Attribute a = element.getAttribute(i);
        if (is(a.getName(), "serif")) {
            entry.memo = memoText(a.getValue() ? a.getValue() : "");
        }
    }
}

// Attributes fill a local entry first, so a rejected Stage leaves nothing in the list. Missing
// attributes keep the defaults.
void readStage(StageList& list, const VuroZiv::Pxml::Element& stage) {
    StageEntry entry;
    for (int i = 0; i < stage.getAttributeNumber(); ++i) {
        const VuroZiv::Pxml::Attribute a = stage.getAttribute(i);
        const char* value = a.getValue() ? a.getValue() : "";
        if (is(a.getName(), "number")) {
            entry.number = value;
        } else if (is(a.getName(), "name")) {
            entry.name = value;
        } else if (is(a.getName(), "difficulty")) {
            entry.difficulty = value;
        } else if (is(a.getName(), "chara")) {
            entry.chara = a.getIntValue();
        } else if (is(a.getName(), "music")) {
            entry.music = a.getIntValue();
        }
    }
    // Listed only with one or two children that are all ClearType or Memo.
    const int children = stage.getChildNumber();
    int known = 0;
    for (int i = 0; i < children; ++i) {
        const VuroZiv::Pxml::Element child = stage.getChild(i);
        if (is(child.getName(), "ClearType")) {
            readClearType(entry.clearType, child);
            ++known;
        } else if (is(child.getName(), "Memo")) {
            readMemo(entry, child);
            ++known;
        }
        // Tested after each child, yet true at most once: with two children, known can reach 2
        // only at the second. The entry is then complete when it is copied into the list.
        if ((children == 1 && known == 1) || (children == 2 && known == 2)) {
            list.add(entry);
        }
    }
}

} // namespace

// A number without leading digits converts to 0 and so belongs to series 0.
int StageEntry::stageNumber() const {
    return leadingInteger(number);
}

int difficultyIndex(const StageEntry& entry) {
    for (int i = 0; i < static_cast<int>(std::size(DIFFICULTIES)); ++i) {
        if (entry.difficulty == DIFFICULTIES[i].code) {
            return i;
        }
    }
    return -1;
}

const char* difficultyName(const StageEntry& entry) {
    const int i = difficultyIndex(entry);
    return i < 0 ? "" : DIFFICULTIES[i].name;
}

void StageList::add(StageEntry entry) {
    // Taken before the call below, because the entry is moved from there.
    const int series = entry.series();
    mEntries.emplace(series, std::move(entry)); // equal keys keep their insertion order
}

// Stage 205 is looked for in series 2 only. When several entries share the number, the first in
// file order wins.
const StageEntry* StageList::find(int stageNumber) const {
    for (const auto& [series, entry] : series(stageNumber / 100)) {
        if (entry.stageNumber() == stageNumber) {
            return &entry;
        }
    }
    return nullptr;
}

StageEntry* StageList::find(int stageNumber) {
    // Casting const away is allowed here because this overload is called on a list that is not
    // const.
    return const_cast<StageEntry*>(static_cast<const StageList*>(this)->find(stageNumber));
}

// Elements other than Stage are skipped, and entries already in the list stay. A document without
// children adds nothing.
void loadStageList(StageList* list, const VuroZiv::Pxml::Document& document) {
    if (document.getChildNumber() < 1) {
        return;
    }
    const VuroZiv::Pxml::Element top = document.getChild(0); // its name is not checked
    for (int i = 0; i < top.getChildNumber(); ++i) {
        const VuroZiv::Pxml::Element child = top.getChild(i);
        if (is(child.getName(), "Stage")) {
            readStage(*list, child);
        }
    }
}

void loadStageList(StageList* list) {
    const VuroZiv::Pxml::Document document = VuroZiv::Pxml::Document::create(STAGE_LIST_FILE);
    while (!document.isReady()) {
        // Sleeps between polls so that the wait does not take up a whole processor core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    loadStageList(list, document);
}

// The callback runs only when there is no preview. If it returns null, the next call tries again.
void ensureThumbnail(StageEntry& entry, const std::function<std::shared_ptr<StageThumbnail>(int)>& build) {
    if (!entry.thumbnail) {
        entry.thumbnail = build(entry.stageNumber());
    }
}

// Drops just the entry's share; a preview that someone else still holds lives on.
void releaseThumbnail(StageEntry& entry) {
    entry.thumbnail.reset();
}

} // namespace Sequence
