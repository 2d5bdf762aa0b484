#pragma once

class State;
struct ClearType;
namespace VuroZiv::Pxml {
class Document;
class Element;
} // namespace VuroZiv::Pxml

// Fills a State that holds its defaults from a stage file (text or binary document). The file is read through
// the file service and waited for. A stage that cannot be played (no size, rows or cells missing, a cell or
// big square outside the board) stops the program with a fatal assertion.
void loadStage(State& state, const char* fileName);
// The same from a document that is ready.
void loadStage(State& state, const VuroZiv::Pxml::Document& document);
// Sets the fields of a clear condition from the attributes of a "ClearType" element, as a stage file gives
// them (the stage list's entries use the same element).
void readClearType(ClearType& clear, const VuroZiv::Pxml::Element& e);
