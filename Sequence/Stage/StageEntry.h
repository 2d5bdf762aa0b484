#pragma once

#include "GAME/ClearType.h"

#include <memory>
#include <string>

namespace Sequence {

class StageThumbnail;

// One stage of the catalogue. Texts are Shift-JIS bytes as the list file holds them.
struct StageEntry {
    std::string number; // as written; its leading integer is the stage number
    std::string name;
    std::string difficulty; // "E", "N", "H", "L" or "X"
    ClearType clearType;
    std::string memo; // "\n" pairs already turned into line feeds
    int chara = 0;
    int music = 0; // 0: the game chooses
    // The stage's preview, built on demand by free mode and released when it moves on.
    std::shared_ptr<StageThumbnail> thumbnail;

    int stageNumber() const;
    int series() const { return stageNumber() / 100; }
};

// Index and display name of a difficulty code: -1 and "" for an unknown code.
int difficultyIndex(const StageEntry& entry);
const char* difficultyName(const StageEntry& entry);

} // namespace Sequence
