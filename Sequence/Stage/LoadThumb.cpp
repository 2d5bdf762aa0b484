#include "Sequence/Stage/LoadThumb.h"

#include "GAME/StageBoardReader.h"

#include <VuroZiv/Pxml/Document.h>

#include <cstdio>

namespace Sequence {

namespace {

// The lines the preview's three reports have always named, whatever line raises them.
constexpr StageReportLines LINES{__FILE__, 84, 91, 104};

} // namespace

StageBoard readThumbBoard(const VuroZiv::Pxml::Document& document) {
    return readStageBoard(document, LINES);
}

std::string stageFileName(int stageNumber) {
    char fileName[64];
    std::snprintf(fileName, sizeof fileName, "data/stage/stg%d.txt", stageNumber);
    return fileName;
}

StageBoard loadThumbBoard(int stageNumber) {
    const auto document = VuroZiv::Pxml::Document::create(stageFileName(stageNumber).c_str());
    while (!document.isReady()) {
        document.isError(); // a failed read becomes an empty document, reported by its size
    }
    try {
        return readThumbBoard(document);
    } catch (...) {
        describeStageFileFault(stageFileName(stageNumber), document);
        throw;
    }
}

} // namespace Sequence
