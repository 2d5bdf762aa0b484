#pragma once

#include "GAME/Rules.h"

#include <memory>
#include <string>
#include <vector>

class Dictionary;
class SoundSink;
class State;

// Playing a stage on the rules without frames or keys: the tools' common ground for replaying, searching and
// random play. Everything goes through the rules' functions on positions (GAME/Rules.h).

// One drop of a piece, with what the rules made of it when it was tried.
using StageMove = Rules::LegalDrop;

// Reads the five dictionary files of a folder; null with a one-line reason in *error.
std::unique_ptr<Dictionary> loadDictionary(const std::string& folder, std::string* error);
bool readWholeFile(const std::string& name, std::string* bytes);
// A stage from the bytes of its file (text or binary form).
std::unique_ptr<State> stateFromBytes(const std::string& bytes, int number, const Dictionary* dictionary,
                                      SoundSink* sound);
// The position a stage starts from.
Position positionFromBytes(const std::string& bytes);

// Drops a piece the keyboard could pick; false (nothing changed) when the rules refuse the drop.
bool playMove(Position& position, const Dictionary& dictionary, int hand, int x, int y);
// Plays the stage `tries` times from the start, each time choosing among the accepted drops at random
// (seeds 1 ... tries) until it is cleared or nothing more can be dropped; returns how often it was cleared.
int randomPlayClears(const std::string& stageBytes, const Dictionary& dictionary, int tries);
// Plays the stage as a hasty person would: each time the drop that completes the most words now, then the
// longest word, then the most words the clear condition counts; among equals the first piece, then the
// topmost, leftmost square. True if that clears it.
bool greedyPlayClears(const std::string& stageBytes, const Dictionary& dictionary);
