// vzstage: checks a stage file and plays moves on the rules.
#include "Generator.h"
#include "KeyPlanner.h"
#include "MoveLine.h"
#include "MovePlayer.h"
#include "StageJson.h"
#include "StagePlay.h"

#include "GAME/Dictionary.h"
#include "GAME/LoadStage.h"
#include "GAME/Solver.h"
#include "GAME/State.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Pxml/Document.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Text of --help. The defaults it names, 60 seconds and 200 tries, are set separately in main(),
// and the options of gen are read from the tables in gen(), so a change there has to be made here
// as well.
const char* const USAGE =
    "usage: vzstage check STAGE\n"
    "       vzstage agree LIST\n"
    "       vzstage play STAGE --dic DIR --moves FILE\n"
    "       vzstage verify STAGE --dic DIR --solution FILE\n"
    "       vzstage solve STAGE --dic DIR [--limit SECONDS]\n"
    "       vzstage gen --dic DIR --number N --out DIR [options]\n"
    "       vzstage keys STAGE --dic DIR --solution FILE [--start F]\n"
    "       vzstage measure STAGE --dic DIR --solution FILE [--tries N] [--limit SECONDS]\n"
    "\n"
    "check  loads a stage file (text or binary) and prints it as one JSON object (text in UTF-8).\n"
    "agree  checks that every stage of the stage list LIST has the clear condition of its file stg<N>.txt "
    "in\n"
    "       LIST's folder; exit 1, naming each that does not.\n"
    "play   plays moves on the rules and prints a trace line per event. DIR holds the five dictionary\n"
    "       files (dicQX.csv, dic2.csv, dic3.csv, dic4.csv, dic_pig.csv). FILE has one move per line:\n"
    "         place <hand> <x> <y>   drop piece <hand> of the stage's list on cell (x, y)\n"
    "         undo                   take back the last placement\n"
    "       Blank lines and lines starting with # are skipped; after the stage is cleared the rest is not "
    "read.\n"
    "verify replays a solution (moves as for play) and exits 0 only if every drop is accepted and the stage\n"
    "       ends cleared.\n"
    "solve  searches for a way to clear the stage (depth first, positions seen once, at most SECONDS,\n"
    "       default 60) and prints it as moves, with a comment line of the effort; exit 1 if none is found.\n"
    "gen    builds a stage by playing dictionary words onto a board through the rules and writes\n"
    "       DIR/stg<N>.txt (CP932) and DIR/stg<N>.moves (its solution). Options (texts in UTF-8):\n"
    "         --name TEXT --difficulty E|N|H|L|X --width W --height H --shape rect|diamond|cross\n"
    "         --holes N --stars N --arrows N --turns N --jumbo N     squares of each kind\n"
    "         --arrow →|↑|←|↓ --turn R1..R4|L1..L4|I1|I2            the kind of every arrow, turn\n"
    "         --clear KIND (1 fill, 2 stars, 3 words with --object, 4 words of --length, 5 one word,\n"
    "           6 chain of --length) --object TEXT --length 3|3m|雲鏡 --count N (hits asked for)\n"
    "         --pieces N (drops of the solution) --prefill N (words on the board) --decoys N\n"
    "         --tokoroten N --infinite N --time SECONDS --serif1/2/3 TEXT (\\n breaks) --faces A,B,C\n"
    "         --seed S --attempts N --tries N (random plays) --no-filter --solve-limit SECONDS\n"
    "         --random-max PERCENT (the most random play may clear, 0 to 100) --greedy clears|fails\n"
    "         --min-effort N (the fewest positions the solver may search to a first clear)\n"
    "       A stage is kept only if random play (seeds 1..tries) fails to clear it more than half the time\n"
    "       (or clears it at most PERCENT of the time)\n"
    "       and the solver clears it within the limit (searching at least N positions) (and, with --greedy,\n"
    "       the greedy player of measure clears it or fails); the summary line goes to standard error.\n"
    "keys   prints a key script of the scripted harness (velmora-harness --script) that plays the solution\n"
    "       FILE (lines as for play) through the keyboard, from frame F (default 0): the first frame in "
    "which\n"
    "       the playing screen runs, one after the \"screen Sequence::Game::Play\" line of the trace. "
    "Comment\n"
    "       lines give each move, the frames where its words and chains show, and the frame of the clear.\n"
    "       A move that cannot be reached or is refused ends it with a message; exit status 1.\n"
    "measure prints how hard the stage is, tab-separated: the drops of the solution FILE (which must clear "
    "it),\n"
    "       the positions the solver searches to a first clear (within SECONDS, default 60), how many of N\n"
    "       seeded random plays clear it (default 200), N, and yes or no: whether a greedy player clears it\n"
    "       (each time the drop that completes the most words now, then the longest word).\n"
    "\n"
    "A stage that cannot be played prints the loader's assertion line on standard error; exit status 1.\n";

// Returns the exit status 1, so that a command can report an error and end with one "return
// fail(...)".
int fail(const std::string& message) {
    std::fprintf(stderr, "vzstage: %s\n", message.c_str());
    return 1;
}

// The number a stage file is named after ("stg101.txt" gives 101), else 0; the file's own number wins.
int numberFromName(const std::string& name) {
    // Only the part after the last '/' counts: "maps/stg7.moves" is cut to "stg7.moves" and gives
    // 7.
    const std::size_t slash = name.find_last_of('/');
    const std::string base = name.substr(slash == std::string::npos ? 0 : slash + 1);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (base.rfind("stg", 0) != 0) {
        return 0;
    }
    // atoi stops at the first character that is no digit, so the extension does no harm, and a
    // name without digits after "stg" gives 0.
    return std::atoi(base.c_str() + 3);
}

// Handler that main() installs for the library's critical errors; the first argument is not used.
void printAssertion(const char*, const char* message) {
    std::fprintf(stderr, "%s\n", message);
}

// Null with a reason in *error means that the file could not be read; the content is judged by the
// document and State constructors. Commands that need only the stage's data or its position pass
// no dictionary, whereas keys() passes one because it runs the State itself.
std::unique_ptr<State> loadState(const std::string& name, const Dictionary* dictionary, SoundSink* sound,
                                 std::string* error) {
    std::string bytes;
    if (!readWholeFile(name, &bytes)) {
        *error = "cannot read " + name;
        return nullptr;
    }
    const auto document = VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
    return std::make_unique<State>(numberFromName(name), dictionary, sound, document);
}

int check(const std::string& stageName) {
    std::string error;
    // Neither dictionary nor sound is needed, since the stage is only printed and never played.
    const auto state = loadState(stageName, nullptr, nullptr, &error);
    if (!state) {
        return fail(error);
    }
    std::fputs(stageJson(*state).c_str(), stdout);
    return 0;
}

// The stage list and the stage files it names give each stage the same clear condition.
int agree(const std::string& listName) {
    std::string bytes;
    if (!readWholeFile(listName, &bytes)) {
        return fail("cannot read " + listName);
    }
    const auto document = VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
    // Tested before getChild(0) below, which takes the first element as the list.
    if (document.getChildNumber() < 1) {
        return fail(listName + ": no stage list in it");
    }
    const std::size_t slash = listName.find_last_of('/');
    // The stage files are looked for beside the list: "stages/list.txt" gives "stages" and a bare
    // "list.txt" gives ".". For "/list.txt" the folder is empty, and the "/stg" added below still
    // makes a path from the root.
    const std::string folder = slash == std::string::npos ? "." : listName.substr(0, slash);
    const VuroZiv::Pxml::Element list = document.getChild(0);
    int stages = 0;
    std::string disagreeing;
    for (int i = 0; i < list.getChildNumber(); ++i) {
        const VuroZiv::Pxml::Element entry = list.getChild(i);
        // Other elements may stand between the stages; they are passed over and not counted.
        if (std::strcmp(entry.getName(), "Stage") != 0) {
            continue;
        }
        // An entry without a number attribute keeps 0 and is then compared with stg0.txt.
        int number = 0;
        for (int a = 0; a < entry.getAttributeNumber(); ++a) {
            if (std::strcmp(entry.getAttribute(a).getName(), "number") == 0) {
                number = entry.getAttribute(a).getIntValue();
            }
        }
        // Made anew for each entry, so nothing carries over from the stage before, and an entry
        // without a ClearType element is compared with the default condition.
        ClearType listed;
        for (int c = 0; c < entry.getChildNumber(); ++c) {
            if (std::strcmp(entry.getChild(c).getName(), "ClearType") == 0) {
                readClearType(listed, entry.getChild(c));
            }
        }
        std::string error;
        const std::string stageName = folder + "/stg" + std::to_string(number) + ".txt";
        const auto state = loadState(stageName, nullptr, nullptr, &error);
        // An unreadable stage file ends the check at once, whereas differing conditions are
        // collected so that one run names them all.
        if (!state) {
            return fail(listName + ": stage " + std::to_string(number) + ": " + error);
        }
        // A reference into the State, valid only while state lives in this pass of the loop.
        const ClearType& own = state->mClearType;
        // The condition is compared field by field, here and in the loop over the objects, so a
        // field added to ClearType has to be added here to be checked.
        bool same = listed.type == own.type && listed.length == own.length && listed.orMore == own.orMore &&
                    listed.number == own.number;
        for (int k = 0; k < ClearType::OBJECT_COUNT; ++k) {
            same = same && listed.object[k] == own.object[k];
        }
        if (!same) {
            // Stages 3 and 7 give "3, 7".
            disagreeing += (disagreeing.empty() ? "" : ", ") + std::to_string(number);
        }
        ++stages;
    }
    if (!disagreeing.empty()) {
        return fail(listName + ": the clear condition of stage " + disagreeing + " is not its file's");
    }
    std::printf("%d stages agree with their files\n", stages);
    return 0;
}

// Serves both play and verify. With verifying set, the trace is dropped, the first refused drop is
// an error and the stage must end cleared. Without it a refused drop is only traced, the remaining
// lines are still played, and the status is 0 even if the stage is not cleared.
int play(const std::string& stageName, const std::string& dicFolder, const std::string& movesName,
         bool verifying) {
    std::string error;
    const auto dictionary = loadDictionary(dicFolder, &error);
    if (!dictionary) {
        return fail(error);
    }
    std::ifstream moves(movesName);
    if (!moves) {
        return fail("cannot read " + movesName);
    }
    const auto state = loadState(stageName, nullptr, nullptr, &error);
    if (!state) {
        return fail(error);
    }
    // The player keeps a reference to this position and changes it in place, so the tests after
    // the loop see the result of the moves.
    Position position = state->position();
    std::ostringstream quiet;
    // The trace of a verify run goes into quiet and is never printed.
    MovePlayer player(position, *dictionary, verifying ? quiet : std::cout);
    std::string line;
    int number = 0;
    // isFinished() is asked first, so no line is read once the stage is cleared. number counts
    // blank lines and comments too, which makes it the line number in the file.
    while (!player.isFinished() && std::getline(moves, line)) {
        ++number;
        if (!player.play(line, &error)) {
            // Writes out the buffered trace before the message goes to standard error, so that the
            // events leading up to the error come first.
            std::cout.flush();
            return fail(movesName + ":" + std::to_string(number) + ": " + error);
        }
        if (verifying && player.lastRefused()) {
            return fail(movesName + ":" + std::to_string(number) + ": the rules refuse \"" + line + "\"");
        }
    }
    if (verifying) {
        if (!position.isCleared()) {
            return fail(stageName + ": not cleared after the " + std::to_string(number) + " lines of " +
                        movesName);
        }
        std::printf("%s: cleared, score %d\n", stageName.c_str(), position.score);
    }
    return 0;
}

// Prints the moves in the format that play and verify read, so the output can be saved and used as
// a solution file.
int solve(const std::string& stageName, const std::string& dicFolder, double limit) {
    std::string error;
    const auto dictionary = loadDictionary(dicFolder, &error);
    if (!dictionary) {
        return fail(error);
    }
    const auto state = loadState(stageName, nullptr, nullptr, &error);
    if (!state) {
        return fail(error);
    }
    const Position start = state->position();
    Solver solver(start, *dictionary, limit);
    const Solver::Result result = solver.solve();
    if (!result.solved) {
        // Two different answers: running out of time leaves open whether a solution exists, while
        // the other message gives the number of positions searched. std::to_string writes six
        // decimals, so a limit of 60 shows as "60.000000 s".
        return fail(
            stageName + (result.timedOut ? ": no solution found within " : ": no solution (searched ") +
            (result.timedOut ? std::to_string(limit) + " s" : std::to_string(result.nodes) + " positions)"));
    }
    // The leading '#' makes this line a comment to parseMoveLine().
    std::printf("# %zu drops, %ld positions searched, %.3f s\n", result.moves.size(), result.nodes,
                result.seconds);
    for (const StageMove& m : result.moves) {
        std::printf("place %d %d %d\n", m.hand, m.x, m.y);
    }
    return 0;
}

// The given solution is replayed first, then the solver, the random player and the greedy player
// run on the stage. The line of figures is printed only at the end, so a failure on the way leaves
// standard output empty.
int measure(const std::string& stageName, const std::string& dicFolder, const std::string& solutionName,
            int tries, double limit) {
    std::string error;
    const auto dictionary = loadDictionary(dicFolder, &error);
    if (!dictionary) {
        return fail(error);
    }
    // The bytes are read once and each run below builds its own starting position from them, since
    // playing changes a position.
    std::string bytes;
    if (!readWholeFile(stageName, &bytes)) {
        return fail("cannot read " + stageName);
    }
    std::ifstream solution(solutionName);
    if (!solution) {
        return fail("cannot read " + solutionName);
    }
    Position position = positionFromBytes(bytes);
    std::ostringstream quiet;
    MovePlayer player(position, *dictionary, quiet);
    int drops = 0;
    for (std::string line; !player.isFinished() && std::getline(solution, line);) {
        // Stricter than play: a refused drop ends the run just as an unreadable line does.
        if (!player.play(line, &error) || player.lastRefused()) {
            return fail(solutionName + ": the solution does not play (" + line + ")");
        }
        MoveLine move;
        // The line is parsed again only to count it, with true adding 1. An undo does not lower
        // the count: place, undo, place makes 2 drops.
        drops += parseMoveLine(line, &move, &error) && move.kind == MoveLine::PLACE;
    }
    if (!position.isCleared()) {
        return fail(stageName + ": its solution does not clear it");
    }
    // A fresh start, because position has been played to its end by now.
    const Position start = positionFromBytes(bytes);
    Solver solver(start, *dictionary, limit);
    const Solver::Result solved = solver.solve();
    // Covers a search that ran out of time as well as one that ended without a solution.
    if (!solved.solved) {
        return fail(stageName + ": the solver finds no way within " + std::to_string(limit) + " s");
    }
    const int clears = randomPlayClears(bytes, *dictionary, tries);
    const bool greedy = greedyPlayClears(bytes, *dictionary);
    std::printf("%d\t%ld\t%d\t%d\t%s\n", drops, solved.nodes, clears, tries, greedy ? "yes" : "no");
    return 0;
}

// Takes decimal whole numbers from -1000000 to 1000000 and leaves *out alone on failure, so a
// default set by the caller survives.
bool toInt(const std::string& text, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The empty text needs its own test, because strtol then stops on the terminator just as after
    // a full number. "12x" fails on the x, and a number too large for long comes back as the limit
    // of long and falls outside the range.
    if (text.empty() || *end != '\0' || value < -1000000 || value > 1000000) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

// Takes seconds from 0 up to but not including 1000000, fractions allowed, and leaves *out alone
// on failure.
bool toSeconds(const std::string& text, double* out) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The range test is written as a negation so that "nan" is refused too: comparisons with it
    // are false.
    if (text.empty() || *end != '\0' || !(value >= 0.0 && value < 1.0e6)) {
        return false;
    }
    *out = value;
    return true;
}

// Fills a GenOptions from the option pairs, checks it, runs the generator and writes its two
// files. Options not given keep the defaults of GenOptions. The map is walked in the order of its
// keys, so with several bad options the one reported need not be the first on the command line.
int gen(const std::map<std::string, std::string>& args) {
    GenOptions o;
    std::string dic;
    std::string out;
    for (const auto& [key, value] : args) {
        // Ties each option to the field it sets; a new whole-number option needs only a row here,
        // unless its range has to be checked below.
        static const std::map<std::string, int GenOptions::*> INTS = {
            {"--number", &GenOptions::number},
            {"--width", &GenOptions::width},
            {"--height", &GenOptions::height},
            {"--holes", &GenOptions::holes},
            {"--stars", &GenOptions::stars},
            {"--arrows", &GenOptions::arrows},
            {"--turns", &GenOptions::turns},
            {"--jumbo", &GenOptions::jumbo},
            {"--clear", &GenOptions::clearKind},
            {"--count", &GenOptions::count},
            {"--pieces", &GenOptions::pieces},
            {"--prefill", &GenOptions::prefill},
            {"--decoys", &GenOptions::decoys},
            {"--tokoroten", &GenOptions::tokoroten},
            {"--infinite", &GenOptions::infinite},
            {"--time", &GenOptions::time},
            {"--seed", &GenOptions::seed},
            {"--attempts", &GenOptions::attempts},
            {"--tries", &GenOptions::tries},
            {"--random-max", &GenOptions::randomMax},
            {"--min-effort", &GenOptions::minEffort},
        };
        // Texts are stored as they come; of these, only the shape is checked in this function.
        static const std::map<std::string, std::string GenOptions::*> TEXTS = {
            {"--name", &GenOptions::name},     {"--difficulty", &GenOptions::difficulty},
            {"--shape", &GenOptions::shape},   {"--object", &GenOptions::object},
            {"--length", &GenOptions::length}, {"--faces", &GenOptions::faces},
        };
        if (const auto i = INTS.find(key); i != INTS.end()) {
            if (!toInt(value, &(o.*(i->second)))) {
                return fail(key + " needs a whole number, not \"" + value + "\"");
            }
        } else if (const auto t = TEXTS.find(key); t != TEXTS.end()) {
            o.*(t->second) = value;
        } else if (key == "--serif1" || key == "--serif2" || key == "--serif3") {
            // Character 7 of "--serif1" is the digit, so '1' to '3' become the indexes 0 to 2.
            o.serif[key[7] - '1'] = value;
        } else if (key == "--arrow" || key == "--turn") {
            const int type = cellTypeOf(value);
            const bool arrow = key == "--arrow";
            // Each option accepts only its own family of squares, so "--arrow R1" is refused
            // although R1 is fine for --turn.
            if (arrow ? !isSlideType(type) : !isTurnType(type)) {
                return fail(key +
                            (arrow ? " must be one of → ↑ ← ↓" : " must be one of R1-R4, L1-L4, I1, I2"));
            }
            (arrow ? o.arrowType : o.turnType) = type;
        } else if (key == "--dic") {
            dic = value;
        } else if (key == "--out") {
            out = value;
        } else if (key == "--greedy") {
            if (value != "clears" && value != "fails") {
                return fail("--greedy must be clears or fails");
            }
            // 1 asks for a stage the greedy player clears, 0 for one it fails; without the option
            // the default of GenOptions stays.
            o.greedy = value == "clears" ? 1 : 0;
        } else if (key == "--no-filter") {
            o.filter = false;
        } else if (key == "--solve-limit") {
            if (!toSeconds(value, &o.solveLimit)) {
                return fail("--solve-limit needs seconds, not \"" + value + "\"");
            }
        } else {
            return fail("unknown option " + key + " (see vzstage --help)");
        }
    }
    // Checks from here on need all options read, so they come after the loop, and before the
    // dictionary is loaded.
    if (dic.empty() || out.empty() || o.number <= 0) {
        return fail("gen needs --dic DIR, --out DIR and --number N (see vzstage --help)");
    }
    if (o.width < 2 || o.height < 2 || o.width > State::MAX_WIDTH || o.height > State::MAX_HEIGHT) {
        return fail("the board must be 2 to " + std::to_string(State::MAX_WIDTH) + " wide and 2 to " +
                    std::to_string(State::MAX_HEIGHT) + " high");
    }
    // Relies on FILL_BOARD being the lowest and CHAIN the highest of the condition values.
    if (o.clearKind < ClearType::FILL_BOARD || o.clearKind > ClearType::CHAIN) {
        return fail("--clear must be 1 to 6");
    }
    if (o.shape != "rect" && o.shape != "diamond" && o.shape != "cross") {
        return fail("--shape must be rect, diamond or cross");
    }
    // -1 passes only as a value left unset. Typed as "--random-max -1" it is in args and therefore
    // refused, like -5 or 101.
    if (o.randomMax < -1 || o.randomMax > 100 || (o.randomMax == -1 && args.count("--random-max"))) {
        return fail("--random-max must be 0 to 100");
    }
    if (o.pieces < 1 || o.attempts < 1 || o.tries < 1 || o.tokoroten < 0 || o.minEffort < 0) {
        return fail("--pieces, --attempts and --tries must be at least 1, --tokoroten and --min-effort at "
                    "least 0");
    }
    std::string error;
    const auto dictionary = loadDictionary(dic, &error);
    if (!dictionary) {
        return fail(error);
    }
    Generator generator(*dictionary, dic);
    GenResult result;
    if (!generator.generate(o, &result, &error)) {
        return fail("stg" + std::to_string(o.number) + ": " + error);
    }
    // With --out maps and --number 12 the files are maps/stg12.txt and maps/stg12.moves. A missing
    // folder is not created; opening the files then fails, which the test of both streams below
    // reports.
    const std::string base = out + "/stg" + std::to_string(o.number);
    // Binary mode writes the generator's bytes unchanged, without translating line ends.
    std::ofstream stage(base + ".txt", std::ios::binary);
    stage << result.stageText;
    std::ofstream moves(base + ".moves", std::ios::binary);
    moves << result.moves;
    if (!stage || !moves) {
        return fail("cannot write " + base + ".txt and .moves");
    }
    std::fprintf(stderr, "%s\n", result.summary.c_str());
    return 0;
}

int keys(const std::string& stageName, const std::string& dicFolder, const std::string& solutionName,
         unsigned start) {
    std::string error;
    const auto dictionary = loadDictionary(dicFolder, &error);
    if (!dictionary) {
        return fail(error);
    }
    std::ifstream solution(solutionName);
    if (!solution) {
        return fail("cannot read " + solutionName);
    }
    // The planner runs the real frames of this State, so it gets the dictionary. The dictionary is
    // declared earlier and so is destroyed after the state that was given a pointer to it.
    const auto state = loadState(stageName, dictionary.get(), nullptr, &error);
    if (!state) {
        return fail(error);
    }
    // The script is collected here and printed only after finish() succeeds, so a plan that fails
    // halfway leaves nothing on standard output.
    std::ostringstream script;
    KeyPlanner planner(*state, script, start);
    std::string line;
    int number = 0;
    // isCleared() turns true only when a further move finds the stage already cleared. A clear by
    // the very last line is left to finish().
    while (!planner.isCleared() && std::getline(solution, line)) {
        ++number;
        if (!planner.play(line, &error)) {
            return fail(solutionName + ":" + std::to_string(number) + ": " + error);
        }
    }
    // Called in both cases: it waits for the clear if need be and writes the comment line with its
    // frame.
    if (!planner.finish(&error)) {
        return fail(solutionName + ": " + error);
    }
    std::fputs(script.str().c_str(), stdout);
    return 0;
}

// "--key value" pairs after the command's fixed arguments; a few keys are flags without a value.
bool options(int argc, char** argv, int first, std::map<std::string, std::string>* out, std::string* error) {
    // A pair moves i on twice, once here and once where the value is read. When a key is given
    // twice, the later value replaces the earlier.
    for (int i = first; i < argc; ++i) {
        const std::string key = argv[i];
        // Only the key is tested for the dashes; whatever follows it is taken as its value, so
        // negative numbers get through to the checks of the command.
        if (key.rfind("--", 0) != 0) {
            *error = "unexpected argument " + key + " (see vzstage --help)";
            return false;
        }
        // Accepted here whatever the command; those other than gen find it left over in their
        // options and refuse it as unknown.
        if (key == "--no-filter") {
            (*out)[key] = "";
            continue;
        }
        if (i + 1 >= argc) {
            *error = key + " needs a value (see vzstage --help)";
            return false;
        }
        (*out)[key] = argv[++i];
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before a command loads anything, so that a failed assertion in the loader is
    // printed by the handler.
    VuroZiv::setCriticalErrorBox(printAssertion);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    // The count must match exactly: check or agree with a further argument falls through to the
    // message at the end.
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) {
        return check(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "agree") == 0) {
        return agree(argv[2]);
    }
    // keys reads its options itself instead of through options(), in steps of two from argument 3,
    // with argument 2 as the stage.
    if (argc >= 3 && std::strcmp(argv[1], "keys") == 0) {
        std::string dic;
        std::string solution;
        unsigned long start = 0;
        for (int i = 3; i < argc; i += 2) {
            if (i + 1 >= argc) {
                return fail(std::string(argv[i]) + " needs a value (see vzstage --help)");
            }
            if (std::strcmp(argv[i], "--dic") == 0) {
                dic = argv[i + 1];
            } else if (std::strcmp(argv[i], "--solution") == 0) {
                solution = argv[i + 1];
            } else if (std::strcmp(argv[i], "--start") == 0) {
                char* end = nullptr;
                start = std::strtoul(argv[i + 1], &end, 10);
                // strtoul accepts a minus sign and wraps the value around, so '-' is refused by
                // hand. The upper bound also catches overflow, which gives the largest unsigned
                // long, and keeps the value small enough for the cast to unsigned below.
                if (*argv[i + 1] == '\0' || *end != '\0' || *argv[i + 1] == '-' || start > 100000000ul) {
                    return fail(std::string("--start needs a frame number, not '") + argv[i + 1] + "'");
                }
            } else {
                return fail(std::string("unknown option ") + argv[i] + " (see vzstage --help)");
            }
        }
        if (dic.empty() || solution.empty()) {
            return fail("keys needs --dic DIR and --solution FILE (see vzstage --help)");
        }
        return keys(argv[2], dic, solution, static_cast<unsigned>(start));
    }
    // Without arguments the command is empty, matches nothing below and ends at the last message.
    const std::string command = argc >= 2 ? argv[1] : "";
    const bool withStage =
        command == "play" || command == "verify" || command == "solve" || command == "measure";
    // gen has no STAGE argument, so its options start at argument 2 and those of the others at 3.
    // A command that lacks its stage skips this block.
    if ((withStage && argc >= 3) || command == "gen") {
        std::map<std::string, std::string> args;
        std::string error;
        if (!options(argc, argv, withStage ? 3 : 2, &args, &error)) {
            return fail(error);
        }
        if (command == "gen") {
            return gen(args);
        }
        // Hands out an option's value and removes it from args, so that whatever remains
        // afterwards is unknown to the command. A missing option and an empty value both give "".
        auto take = [&](const char* key) {
            const auto i = args.find(key);
            std::string value = i == args.end() ? "" : i->second;
            if (i != args.end()) {
                args.erase(i);
            }
            return value;
        };
        const std::string dic = take("--dic");
        // play looks for --moves, so a --solution given to it stays in args and is refused just
        // below.
        const std::string moves =
            take(command == "verify" || command == "measure" ? "--solution" : "--moves");
        const std::string limitText = take("--limit");
        const std::string triesText = take("--tries");
        if (!args.empty()) {
            return fail("unknown option " + args.begin()->first + " (see vzstage --help)");
        }
        if (command == "measure") {
            double limit = 60.0;
            int tries = 200;
            // The defaults stand when the option's text is empty. tries is compared only after
            // toInt() has accepted the text, and 0 is refused because at least one random play is
            // wanted.
            if (dic.empty() || moves.empty() || (!limitText.empty() && !toSeconds(limitText, &limit)) ||
                (!triesText.empty() && (!toInt(triesText, &tries) || tries < 1))) {
                return fail(
                    "measure needs --dic DIR and --solution FILE, and takes --tries N (at least 1) and "
                    "--limit SECONDS (see vzstage --help)");
            }
            return measure(argv[2], dic, moves, tries, limit);
        }
        // take() has already removed --tries from args, so commands other than measure must refuse
        // it here.
        if (!triesText.empty()) {
            return fail("unknown option --tries (see vzstage --help)");
        }
        if (command == "solve") {
            double limit = 60.0;
            if (dic.empty() || (!limitText.empty() && !toSeconds(limitText, &limit))) {
                return fail("solve needs --dic DIR and takes --limit SECONDS (see vzstage --help)");
            }
            return solve(argv[2], dic, limit);
        }
        // A --limit is refused as well, since replaying moves has no time limit.
        if (dic.empty() || moves.empty() || !limitText.empty()) {
            return fail(command +
                        (command == "verify" ? " needs --dic DIR and --solution FILE"
                                             : " needs --dic DIR and --moves FILE") +
                        " (see vzstage --help)");
        }
        return play(argv[2], dic, moves, command == "verify");
    }
    // Reached by an unknown or missing command, by one without its stage, and by check or agree
    // with the wrong number of arguments.
    return fail("expected a command: check, play, verify, solve, gen, keys or measure (see vzstage --help)");
}
