#pragma once

#include "GAME/Cell.h"
#include "GAME/ClearType.h"

#include <string>
#include <vector>

class Dictionary;

// What `vzstage gen` is asked for. Texts are UTF-8 here and written to the stage file in CP932.
struct GenOptions {
    int number = 0;
    std::string name;
    std::string difficulty = "E";
    int width = 5;
    int height = 5;
    std::string shape = "rect"; // rect, diamond, cross
    int holes = 0;              // extra squares left out at random
    int stars = 0;              // star squares (clear kind 2: the ones the solution must fill)
    int arrows = 0;             // groups that slide
    int turns = 0;              // groups that turn
    int jumbo = 0;              // 2 x 2 big squares
    int arrowType = 0;          // the arrows' cell type (3 ... 6); 0: any
    int turnType = 0;           // the turning squares' cell type (7 ... 16); 0: any
    int clearKind = ClearType::FILL_BOARD;
    std::string object; // kinds 3 and 5; chosen from the solution when empty
    std::string length; // kinds 3, 4 and 6: "3", "3m" or the special keyword
    int count = 0;      // hits asked for (0: as many as the solution makes)
    int pieces = 8;     // drops of the solution (kind 1: until the board is full)
    int prefill = 1;    // words standing on the board at the start
    int decoys = 0;     // pieces the solution does not need
    int tokoroten = 0;
    int infinite = 0; // characters of the solution given as one infinite piece each
    int time = -1;
    std::string serif[3];
    std::string faces = "0,2,9";
    int seed = 1;
    int attempts = 40;
    int tries = 100;          // random plays of the filter
    bool filter = true;       // keep only stages that random play fails most of the time
    int randomMax = -1;       // percent of random plays that may clear it; -1: fewer than half
    int greedy = -1;          // 1: the greedy player must clear it, 0: must not, -1: either
    double solveLimit = 20.0; // the solver must find a way within this (0: not asked)
    int minEffort = 0;        // ... searching at least this many positions to it
};

// The cell type of a stage file's keyword (UTF-8: "BLOCK", "→", "R1", ...), or -1.
int cellTypeOf(const std::string& keyword);

// What a generated stage came out as.
struct GenResult {
    std::string stageText; // CP932 Pxml text
    std::string moves;     // the known solution
    int seed = 0;
    int randomClears = 0; // of opts.tries random plays
    long solverNodes = -1;
    double solverSeconds = 0.0;
    std::string summary; // one line
};

// Builds a board from the options, then plays real dictionary words onto it through the rules: each drop of
// the solution is one the rules accepted, so each completes at least one word. The pieces are the characters
// so placed (plus decoys), the clear condition is what the solution achieved.
class Generator {
public:
    Generator(const Dictionary& dictionary, const std::string& dictionaryFolder);

    // False with a one-line reason when no attempt gave a stage that passes the checks.
    bool generate(const GenOptions& options, GenResult* result, std::string* error);

private:
    struct Attempt;
    bool attempt(const GenOptions& options, int seed, GenResult* result, std::string* why);

    const Dictionary& mDictionary;
    std::vector<std::string> mWords; // CP932 words of 2 to 6 characters
    std::vector<int> mAlphabet;      // every character of the words, as moji codes
    std::vector<int> mAlphabetWeight;
};
