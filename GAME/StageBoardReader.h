#pragma once

#include "GAME/StageBoard.h"

#include <string>

namespace VuroZiv::Pxml {
class Attribute;
class Document;
class Element;
} // namespace VuroZiv::Pxml

// The source file and the lines that a reader's three reports of a board not matching its size name: no size,
// a State whose rows, or a Row whose cells, are not as many as the size says. Each reader keeps the ones its
// reports have always named.
struct StageReportLines {
    const char* file;
    int sizeUnknown;
    int heightMismatch;
    int widthMismatch;
};

// Stops the program: the stage gives no usable size.
[[noreturn]] void haltStageSizeUnknown(const StageReportLines& lines);

// Sizes the board after its StageInfo, every cell a default one. A width or height below 1 stops the program
// (size unknown), and so does a board larger than the screen holds (a size from a damaged file must not
// become a huge allocation).
void sizeStageBoard(StageBoard& board, int width, int height, const StageReportLines& lines);

// Reads the rows of a State element into a sized board. Positions carry over from cell to cell and row to row
// (x and y start at -1 and are the caller's, so that they carry over between State elements too). A board not
// sized yet, row or cell counts that differ from the size, a cell outside the board or a big square reaching
// past its edge stop the program.
void readStageRows(StageBoard& board, const VuroZiv::Pxml::Element& state, int& x, int& y,
                   const StageReportLines& lines);

// The character of a value: the code of its first two bytes; an empty value is no character (0).
int stageMoji(const VuroZiv::Pxml::Attribute& attribute);

// The board of a stage document (text or binary): the size of its StageInfo and the rows of its State, all
// else left out. A document without one top-level element, or a stage without a size, stops the program (size
// unknown), as does everything readStageRows stops on.
StageBoard readStageBoard(const VuroZiv::Pxml::Document& document, const StageReportLines& lines);

// Inside a catch block, for a fault met while reading a stage file: the line the failure box shows names the
// file. A file that could not be read at all is named by the file service, with where it was looked for.
void describeStageFileFault(const std::string& fileName, const VuroZiv::Pxml::Document& document);
