#pragma once

class State;
namespace VuroZiv::Pxml {
class Document;
}

// Fills a State that holds its defaults from a stage file (text or binary document). The file is read through
// the file service and waited for. A stage that cannot be played (no size, rows or cells missing, a cell or
// big square outside the board) stops the program with a fatal assertion.
void loadStage(State& state, const char* fileName);
// The same from a document that is ready.
void loadStage(State& state, const VuroZiv::Pxml::Document& document);
