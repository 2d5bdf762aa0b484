#pragma once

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
    // interruption leaves either the old or the new progress, never a damaged file.
    void save();
    // A save() that a fault left midway: the run ends without writing again, as the fault came from here.
    bool isSaveInterrupted() const { return mInterrupted; }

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
    void keepDamagedFileAside();

    std::string mFolder;   // with a trailing slash; empty when there is no save folder
    std::string mFileName; // "savedata.dat", or empty with the folder
    std::map<int, int> mScores;
    const StageList* mStageList = nullptr;
    bool mInterrupted = false;
    bool mDamaged = false; // the file on disk could not be read whole: keep it before overwriting
};

} // namespace Sequence
