/*
 * Keeps the player's progress in memory, between a load at construction and explicit saves to a
 * binary document. Scores and viewed flags change in memory alone; queries about chapters, series
 * and percentages are worked out from the score map at each call, a nonzero score meaning cleared.
 * What load() finds wrong with the file is remembered until a save succeeds, and that decides
 * whether the old file is kept aside. A failed save leaves a flag from which the one notice to the
 * player is taken.
 */
#include "Sequence/SaveData.h"

#include "Sequence/Stage/StageList.h"

#include <VuroZiv/Base/Array.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Pxml/Document.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace Sequence {

namespace {

constexpr const char* FILE_NAME = "savedata.dat";
constexpr int STORY_STAGES = 48;

// The per-user data directory: $XDG_DATA_HOME, else ~/.local/share. Empty if neither can be found.
std::string userDataDirectory() {
    // A relative XDG_DATA_HOME is ignored, since it would make the folder depend on the working
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        // HOME unset or empty: the user database is asked, and it may have no entry for this user
        // either.
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home && home[0] ? std::string(home) + "/.local/share" : std::string();
}

// A null first argument matches nothing; strcmp itself must not be given one.
bool is(const char* a, const char* b) {
    return a && std::strcmp(a, b) == 0;
}

// Chapter 3, stage 5 gives 1000 + 30 + 5 = 1035. With i from 1 to 8 the chapters do not overlap.
int storyStage(int chapter, int i) {
    return 1000 + 10 * chapter + i;
}

// Far above any real save (a few tens of kilobytes with every stage cleared).
constexpr std::size_t MAX_SAVE_BYTES = 4 << 20;

} // namespace

// The empty case is kept empty: adding the game's folder to it would give a path at the root of
// the file system.
SaveData::SaveData() : SaveData(userDataDirectory().empty() ? "" : userDataDirectory() + "/ヴェルモラ/") {}

SaveData::SaveData(std::string folder) : mFolder(std::move(folder)) {
    if (mFolder.empty()) {
        // The file name stays empty too, and that is what makes load() and save() return at once.
        return;
    }
    if (mFolder.back() != '/') {
        mFolder.push_back('/');
    }
    mFileName = FILE_NAME;
    load();
}

void SaveData::load() {
    if (mFileName.empty()) {
        return;
    }
    std::string data, problem;
    switch (UserFile::readWhole(path(), MAX_SAVE_BYTES, data, problem)) {
    case UserFile::ReadResult::MISSING:
        return;
    case UserFile::ReadResult::UNREADABLE:
        // A save that is there but cannot be read (a FIFO, a device, another user's) is not a fresh start:
        // the next save would replace it, so it is kept aside then.
        mDamaged = true;
        VuroZiv::debugStream() << "SaveData : unreadable save, " << problem
                               << ", kept aside at the next save ( " << path() << " )" << VuroZiv::endl;
        return;
    case UserFile::ReadResult::READ:
        break;
    }
    const VuroZiv::Pxml::Document document =
        VuroZiv::Pxml::Document::create(data.data(), static_cast<int>(data.size()));
    // Exactly one top element named "Savedata" is required; otherwise nothing is taken from the
    // file and the progress stays as it was.
    if (data.empty() || document.getChildNumber() != 1 || !is(document.getChild(0).getName(), "Savedata")) {
        mDamaged = true;
        VuroZiv::debugStream() << "SaveData : not a save file, kept aside at the next save ( " << path()
                               << " )" << VuroZiv::endl;
        return;
    }
    if (document.isDamaged()) {
        // What could be read is kept; the file is kept too, since the rest of the progress may be recovered.
        mDamaged = true;
        VuroZiv::debugStream()
            << "SaveData : damaged save, read up to the damage and kept aside at the next save ( " << path()
            << " )" << VuroZiv::endl;
    }
    const VuroZiv::Pxml::Element root = document.getChild(0);
    for (int c = 0; c < root.getChildNumber(); ++c) {
        const VuroZiv::Pxml::Element group = root.getChild(c);
        const bool scores = is(group.getName(), "Score");
        if (!scores && !is(group.getName(), "Story")) {
            continue;
        }
        for (int s = 0; s < group.getChildNumber(); ++s) {
            const VuroZiv::Pxml::Element stage = group.getChild(s);
            if (!is(stage.getName(), "Stage")) {
                continue;
            }
            // One loop reads both kinds of stage: a score needs its number and value, a viewed
            // flag its index and state. The two attributes may come in either order, and a stage
            // lacking one of them stores nothing.
            int number = 0, value = 0, counted = 0;
            bool hasIndex = false, hasFlag = false, flag = false;
            for (int a = 0; a < stage.getAttributeNumber() && counted < 2; ++a) {
                const VuroZiv::Pxml::Attribute attribute = stage.getAttribute(a);
                if (scores && is(attribute.getName(), "num")) {
                    number = attribute.getIntValue();
                    ++counted;
                } else if (scores && is(attribute.getName(), "score")) {
                    value = attribute.getIntValue();
                    ++counted;
                } else if (!scores && is(attribute.getName(), "num")) {
                    number = attribute.getIntValue();
                    // An index outside 0 to 10 is dropped here, before it could write past the
                    // viewed array.
                    hasIndex = number >= 0 && number < VIEWED_NUMBER;
                } else if (!scores && is(attribute.getName(), "viewed")) {
                    flag = is(attribute.getValue(), "true");
                    hasFlag = true;
                }
                if (!scores && hasIndex && hasFlag) {
                    viewed[number] = flag;
                    break;
                }
            }
            if (scores && counted == 2) {
                mScores.emplace(number, value); // the first occurrence wins
            }
        }
    }
}

void SaveData::save() {
    if (mFileName.empty()) {
        return;
    }
    // Stays set only if write() throws, and Parent's destructor then skips its own save. A write
    // that merely fails returns normally, so the flag is cleared and later saves still run.
    mInterrupted = true;
    write();
    mInterrupted = false;
}

void SaveData::write() {
    VuroZiv::Pxml::Document document = VuroZiv::Pxml::Document::create();
    VuroZiv::Pxml::Element top = document.getRoot();
    top.setChildNumber(1);
    VuroZiv::Pxml::Element root = top.getChild(0);
    root.setName("Savedata");
    // The Score group is left out when there are no scores; load() goes through the groups by name
    // and does not need it.
    root.setChildNumber(mScores.empty() ? 1 : 2);
    VuroZiv::Pxml::Element story = root.getChild(0);
    story.setName("Story");
    story.setChildNumber(VIEWED_NUMBER);
    for (int i = 0; i < VIEWED_NUMBER; ++i) {
        VuroZiv::Pxml::Element stage = story.getChild(i);
        stage.setName("Stage");
        stage.setAttributeNumber(2);
        stage.getAttribute(0).set("num", i);
        stage.getAttribute(1).set("viewed", viewed[i] ? "true" : "false");
    }
    if (!mScores.empty()) {
        VuroZiv::Pxml::Element score = root.getChild(1);
        score.setName("Score");
        score.setChildNumber(static_cast<int>(mScores.size()));
        int i = 0;
        for (const auto& [number, value] : mScores) {
            VuroZiv::Pxml::Element stage = score.getChild(i++);
            stage.setName("Stage");
            stage.setAttributeNumber(2);
            stage.getAttribute(0).set("num", number);
            stage.getAttribute(1).set("score", value);
        }
    }
    VuroZiv::Array<char> bytes;
    document.convertToBinary(&bytes);

    std::error_code ignored;
    // The error is not looked at here: if the folder could not be made, the replacement below
    // fails and reports it.
    std::filesystem::create_directories(mFolder, ignored);
    UserFile::Replacement how;
    how.keepOld = mDamaged;
    how.write = mWrite;
    std::string problem;
    if (!UserFile::replaceDurably(
            path(), std::string_view(bytes.begin(), static_cast<std::size_t>(bytes.size())), how, problem)) {
        // mDamaged is left as it is, so a damaged file is still kept aside by the next save that
        // works.
        mFailing = true;
        VuroZiv::debugStream() << "SaveData : can't write, the progress is kept until the next save ( "
                               << problem << " )" << VuroZiv::endl;
        return;
    }
    // The file on disk is now the one just written, so the next save has nothing to keep aside.
    mDamaged = false;
    mFailing = false;
}

bool SaveData::takeNotSavedNotice() {
    if (!mFailing || mNoticeGiven) {
        return false;
    }
    // Not cleared by a later successful save: a second run of failures gives no second notice.
    mNoticeGiven = true;
    return true;
}

bool SaveData::setScore(int stage, int score) {
    const auto it = mScores.find(stage);
    // An equal score is no new best: with 500 stored, 500 returns false and 501 replaces it. A
    // stage without an entry takes any score, even 0, which getScore() cannot tell from no entry.
    if (it != mScores.end() && it->second >= score) {
        return false;
    }
    mScores[stage] = score;
    return true;
}

int SaveData::getScore(int stage) const {
    const auto it = mScores.find(stage);
    return it == mScores.end() ? 0 : it->second;
}

int SaveData::clearedInChapter(int chapter) const {
    // The callers here loop over 1 to 6, so this -1 does not enter their sums.
    if (chapter < 1 || chapter > 6) {
        return -1;
    }
    int cleared = 0;
    for (int i = 1; i <= 8; ++i) {
        // Each cleared stage adds one; chapter 2 looks at 1021 to 1028.
        cleared += isCleared(storyStage(chapter, i));
    }
    return cleared;
}

bool SaveData::isStoryCleared() const {
    for (int chapter = 1; chapter <= 6; ++chapter) {
        if (clearedInChapter(chapter) != 8) {
            return false;
        }
    }
    return true;
}

bool SaveData::isSeriesCleared(int series) const {
    if (series < 1 || series > 9) {
        return false;
    }
    // Without a list no stage can be found uncleared, so each series from 1 to 9 counts as
    // cleared; a series with no entries does as well.
    if (!mStageList) {
        return true;
    }
    for (const auto& [key, entry] : mStageList->series(series)) {
        if (!isCleared(entry.stageNumber())) {
            return false;
        }
    }
    return true;
}

int SaveData::storyPercent() const {
    int cleared = 0;
    for (int chapter = 1; chapter <= 6; ++chapter) {
        cleared += clearedInChapter(chapter);
    }
    // Rounded down, so 100 needs all 48: with 47 cleared, 4700 / 48 gives 97.
    return cleared * 100 / STORY_STAGES;
}

int SaveData::freePercent() const {
    // Divided by the free stages the list holds (series 1 to 9): every free stage cleared shows 100.
    int freeStages = 0;
    if (mStageList) {
        for (int series = 1; series <= 9; ++series) {
            freeStages += mStageList->series(series).size();
        }
    }
    // No list, or one without free stages, gives 0 and avoids dividing by zero.
    if (freeStages == 0) {
        return 0;
    }
    int cleared = 0;
    for (const auto& [stage, score] : mScores) {
        // Three-digit stage numbers are the free stages here; the story's start at 1011 and are
        // left out.
        cleared += stage >= 100 && stage <= 999 && score != 0;
    }
    // The map may hold scores of stages the list does not have, so the share is capped. With 200
    // stages listed and 199 cleared, 19900 / 200 rounds down to 99.
    return std::min(100, cleared * 100 / freeStages);
}

} // namespace Sequence
