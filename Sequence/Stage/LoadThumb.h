#pragma once

#include "GAME/StageBoard.h"

#include <string>

namespace VuroZiv::Pxml {
class Document;
}

namespace Sequence {

// Reads the board of a stage document (text or binary) for its preview. A board without a size, or whose rows
// or cells do not match it, stops the program with a fatal assertion naming this reader.
StageBoard readThumbBoard(const VuroZiv::Pxml::Document& document);
// "data/stage/stg<number>.txt".
std::string stageFileName(int stageNumber);
// The same from "data/stage/stg<number>.txt", waiting until it has been read.
StageBoard loadThumbBoard(int stageNumber);

} // namespace Sequence
