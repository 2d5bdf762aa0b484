// vzstage: checks a stage file and plays moves on the rules.
#include "MovePlayer.h"
#include "StageJson.h"

#include "GAME/Dictionary.h"
#include "GAME/FolderDictionarySource.h"
#include "GAME/State.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Pxml/Document.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

namespace {

const char* const USAGE =
    "usage: vzstage check STAGE\n"
    "       vzstage play STAGE --dic DIR --moves FILE\n"
    "\n"
    "check  loads a stage file (text or binary) and prints it as one JSON object (text in UTF-8).\n"
    "play   plays moves on the rules and prints a trace line per event. DIR holds the five dictionary\n"
    "       files (dicQX.csv, dic2.csv, dic3.csv, dic4.csv, dic_pig.csv). FILE has one move per line:\n"
    "         place <hand> <x> <y>   drop piece <hand> of the stage's list on cell (x, y)\n"
    "         undo                   take back the last placement\n"
    "       Blank lines and lines starting with # are skipped; after the stage is cleared the rest is not "
    "read.\n"
    "\n"
    "A stage that cannot be played prints the loader's assertion line on standard error; exit status 1.\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "vzstage: %s\n", message.c_str());
    return 1;
}

bool readFile(const std::string& name, std::string* bytes) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The number a stage file is named after ("stg101.txt" gives 101), else 0; the file's own number wins.
int numberFromName(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    const std::string base = name.substr(slash == std::string::npos ? 0 : slash + 1);
    if (base.rfind("stg", 0) != 0) {
        return 0;
    }
    return std::atoi(base.c_str() + 3);
}

void printAssertion(const char*, const char* message) {
    std::fprintf(stderr, "%s\n", message);
}

std::unique_ptr<State> loadState(const std::string& name, const Dictionary* dictionary, SoundSink* sound,
                                 std::string* error) {
    std::string bytes;
    if (!readFile(name, &bytes)) {
        *error = "cannot read " + name;
        return nullptr;
    }
    const auto document = VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
    return std::make_unique<State>(numberFromName(name), dictionary, sound, document);
}

int check(const std::string& stageName) {
    std::string error;
    const auto state = loadState(stageName, nullptr, nullptr, &error);
    if (!state) {
        return fail(error);
    }
    std::fputs(stageJson(*state).c_str(), stdout);
    return 0;
}

int play(const std::string& stageName, const std::string& dicFolder, const std::string& movesName) {
    std::string error;
    auto source = FolderDictionarySource::open(dicFolder, &error);
    if (!source) {
        return fail(error);
    }
    Dictionary dictionary(std::move(source));
    while (!dictionary.loadStep()) {
    }
    std::ifstream moves(movesName);
    if (!moves) {
        return fail("cannot read " + movesName);
    }
    FrameSounds sounds;
    const auto state = loadState(stageName, &dictionary, &sounds, &error);
    if (!state) {
        return fail(error);
    }
    MovePlayer player(*state, sounds, std::cout);
    std::string line;
    int number = 0;
    while (!player.isFinished() && std::getline(moves, line)) {
        ++number;
        if (!player.play(line, &error)) {
            std::cout.flush();
            return fail(movesName + ":" + std::to_string(number) + ": " + error);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    VuroZiv::setCriticalErrorBox(printAssertion);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) {
        return check(argv[2]);
    }
    if (argc >= 3 && std::strcmp(argv[1], "play") == 0) {
        std::string dic;
        std::string moves;
        for (int i = 3; i < argc; i += 2) {
            if (i + 1 >= argc) {
                return fail(std::string(argv[i]) + " needs a value (see vzstage --help)");
            }
            if (std::strcmp(argv[i], "--dic") == 0) {
                dic = argv[i + 1];
            } else if (std::strcmp(argv[i], "--moves") == 0) {
                moves = argv[i + 1];
            } else {
                return fail(std::string("unknown option ") + argv[i] + " (see vzstage --help)");
            }
        }
        if (dic.empty() || moves.empty()) {
            return fail("play needs --dic DIR and --moves FILE (see vzstage --help)");
        }
        return play(argv[2], dic, moves);
    }
    return fail("expected check STAGE or play STAGE --dic DIR --moves FILE (see vzstage --help)");
}
