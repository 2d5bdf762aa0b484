#pragma once

#include "Sequence/UserFile.h"

#include <map>
#include <string>

namespace Sequence {

class StageList;

// The player's progress: the best score of every cleared stage and the story's eleven viewed flags, kept in
// "savedata.dat" (a binary document) in the game's folder of the user's data directory.
class SaveData {
public:
    static constexpr int VIEWED_NUMBER = 11;

    // The save folder is $XDG_DATA_HOME/ヴェルモラ/ (by default ~/.local/share/ヴェルモラ/); loads at once.
    SaveData();
    // A save kept in the given folder (tests); an empty folder means no save at all.
    explicit SaveData(std::string folder);

    void load();
    // Writes the whole progress. The file is replaced in one step (a temporary file renamed over it), so an
    // interruption leaves either the old or the new progress, never a damaged file. A damaged file is kept
    // aside (savedata.dat.damaged) only once its replacement is on the disk. A save that fails (a full or
    // read-only disk) changes nothing on the disk; the progress stays here and the next save tries again.
    void save();
    // A save() that a fault left midway: the run ends without writing again, as the fault came from here.
    bool isSaveInterrupted() const { return mInterrupted; }
    // False since a save failed, until one succeeds.
    bool isSaving() const { return !mFailing; }
    // True once per run, for the first menu screen after a save failed: it tells the player that the progress
    // is not being kept.
    bool takeNotSavedNotice();
    // How the bytes are written (tests play a full disk with it).
    void setWriteFunction(UserFile::WriteFunction write) { mWrite = write; }

    // Stores score if it beats the stored one; true for a new best. Does not write the file.
    bool setScore(int stage, int score);
    int getScore(int stage) const;
    int clearedInChapter(int chapter) const;
    bool isStoryCleared() const;
    bool isSeriesCleared(int series) const;
    int storyPercent() const;
    int freePercent() const;

    bool viewed[VIEWED_NUMBER] = {};

    // The list the series queries count; set once it has been read.
    void setStageList(const StageList* list) { mStageList = list; }
    const std::string& folder() const { return mFolder; }
    std::string path() const { return mFolder + mFileName; }

private:
    bool isCleared(int stage) const { return getScore(stage) != 0; }
    void write();

    std::string mFolder;   // with a trailing slash; empty when there is no save folder
    std::string mFileName; // "savedata.dat", or empty with the folder
    std::map<int, int> mScores;
    const StageList* mStageList = nullptr;
    bool mInterrupted = false;
    bool mDamaged = false; // the file on disk could not be read whole: keep it before overwriting
    bool mFailing = false;
    bool mNoticeGiven = false;
    UserFile::WriteFunction mWrite = nullptr;
};

} // namespace Sequence
