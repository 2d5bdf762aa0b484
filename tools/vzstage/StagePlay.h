#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Dictionary;
class SoundSink;
class State;

// Playing a stage on the rules without frames or keys: the tools' common ground for replaying, searching and
// random play. Everything goes through State's own placeAt, word display, moves and undo.

// One drop of a piece, with what the rules made of it when it was tried.
struct StageMove {
    int hand = 0;
    int x = 0;
    int y = 0;
    int words = 0;   // words the drop completes
    int hits = 0;    // of them, the ones the clear condition counts
    int longest = 0; // characters of its longest word
};

// Reads the five dictionary files of a folder; null with a one-line reason in *error.
std::unique_ptr<Dictionary> loadDictionary(const std::string& folder, std::string* error);
bool readWholeFile(const std::string& name, std::string* bytes);
// A stage from the bytes of its file (text or binary form).
std::unique_ptr<State> stateFromBytes(const std::string& bytes, int number, const Dictionary* dictionary,
                                      SoundSink* sound);

// What the keyboard could pick: an unused piece with a character, within the first N when tokoroten is N.
bool isPickable(const State& state, int hand);
// What may be watched while the displays run: each word just before and just after its first frame (where it
// is counted and its sounds play), and each move just before it starts.
class DisplayWatch {
public:
    virtual ~DisplayWatch() = default;
    virtual void wordStarts(const State&) {}
    virtual void wordCounted(const State&) {}
    virtual void moveStarts(const State&) {}
};
// Runs the word display and the move that follow a drop to their end, skipping the frames in which nothing
// but the timers change; a move pending once the stage is cleared is not run, as on the playing screen.
void finishDisplays(State& state, DisplayWatch* watch = nullptr);
// Drops a piece and runs what follows; false (nothing changed) when the rules refuse the drop.
bool playMove(State& state, int hand, int x, int y);
// Every drop the rules accept now, one per square slot; with `distinct`, pieces that cannot lead to different
// games (same character, no tokoroten) are tried once.
std::vector<StageMove> legalMoves(State& state, bool distinct);
// A key of the position: board, pieces left (as the selector would order them) and the hits still needed.
std::uint64_t positionKey(const State& state);
// Plays the stage `tries` times from the start, each time choosing among the accepted drops at random
// (seeds 1 ... tries) until it is cleared or nothing more can be dropped; returns how often it was cleared.
int randomPlayClears(const std::string& stageBytes, const Dictionary& dictionary, int tries);
// Plays the stage as a hasty person would: each time the drop that completes the most words now, then the
// longest word, then the most words the clear condition counts; among equals the first piece, then the
// topmost, leftmost square. True if that clears it.
bool greedyPlayClears(const std::string& stageBytes, const Dictionary& dictionary);
