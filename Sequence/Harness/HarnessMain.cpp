// The application under the scripted driver: no window (unless the script takes screenshots), a virtual clock
// that moves 16 ms per frame, keys from a key script, a trace of events on standard output.
#include "FrameStats.h"
#include "HarnessOptions.h"

#include "Sequence/DataFolder.h"
#include "Sequence/UserFile.h"

#include <VuroZiv/Graphics/Manager.h>
#include <VuroZiv/Graphics/PngFile.h>
#include <VuroZiv/MemoryManager.h>
#include <VuroZiv/Platform/Entry.h>
#include <VuroZiv/Platform/KeyScript.h>
#include <VuroZiv/Platform/ScriptedLayer.h>
#include <VuroZiv/Platform/SdlLayer.h>
#include <VuroZiv/Trace.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace Harness {

namespace {
std::vector<Option>& options() {
    static std::vector<Option> list;
    return list;
}
} // namespace

bool addOption(const Option& option) {
    options().push_back(option);
    return true;
}

std::string& badUse() {
    static std::string message;
    return message;
}

void reportBadUse(std::string message) {
    if (badUse().empty()) {
        badUse() = std::move(message);
    }
}

} // namespace Harness

namespace {

const char* const USAGE_HEAD =
    "usage: velmora-harness --script FILE [OPTION ...]\n"
    "Runs the game under the scripted driver from the folder of the program and its archives.\n";
const char* const USAGE_TAIL =
    "Exit status: 0 after an orderly end, 1 after a failure box (its text on standard "
    "error), 2 on bad use.\n";

// The harness's own options, laid out in the usage as the ones the linked programs add.
const Harness::Option OWN_OPTIONS[] = {
    {"--script", "FILE",
     "key script: '<frame> down|up|press <key>', '<frame> end', '<frame> shot <file.png>' (a key is a-z, "
     "0-9, "
     "space, return, escape, up, ..., f1-f12, or a pad control: pad:a, pad:b, pad:x, pad:y, pad:start, "
     "pad:back, pad:up, ..., pad:stick-left, ...)",
     nullptr},
    {"--frames", "N", "end the application before frame N, as '<N> end' would", nullptr},
    {"--time", "SECONDS", "the calendar time that seeds the random sequences (default 0)", nullptr},
    {"--trace-game", "", "also trace the game state of every frame of a running stage", nullptr},
    {"--frame-stats", "FILE",
     "write the median, 99th-percentile and largest CPU time of a frame, the main thread's largest CPU and "
     "wall-clock time of a frame shown (the closing frame, in which the game releases its objects and writes "
     "the save, on its own), the time from the process's start to the end of its first frame and the peak "
     "resident memory to FILE (JSON, in the shape of a benchmark result), with every frame shown whose "
     "main-thread CPU or wall time is over 8 ms listed by number",
     nullptr},
};

// One option of the usage: its name and value in a column of their own, its text broken into lines beside
// them.
void printOption(const Harness::Option& option) {
    constexpr std::size_t TEXT_COLUMN = 24;
    constexpr std::size_t WIDTH = 104;
    std::string head = "  ";
    head += option.name;
    if (option.valueName[0] != '\0') {
        head += ' ';
        head += option.valueName;
    }
    if (head.size() + 2 <= TEXT_COLUMN) {
        head.append(TEXT_COLUMN - head.size(), ' ');
    } else {
        head += '\n';
        head.append(TEXT_COLUMN, ' ');
    }
    std::string_view text = option.help;
    std::string line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        if (!line.empty() && TEXT_COLUMN + line.size() + 1 + word.size() > WIDTH) {
            std::printf("%s%s\n", head.c_str(), line.c_str());
            head = std::string(TEXT_COLUMN, ' ');
            line.clear();
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
    std::printf("%s%s\n", head.c_str(), line.c_str());
}

int fail(const std::string& message) {
    std::fprintf(stderr, "velmora-harness: %s\n", message.c_str());
    return 2;
}

bool parseNumber(std::string_view text, long long& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv) {
    std::string scriptPath;
    long long frames = -1;
    long long calendarTime = 0;
    bool traceGame = false;
    std::string statsPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const Harness::Option* extra = nullptr;
        for (const Harness::Option& option : Harness::options()) {
            if (arg == option.name) {
                extra = &option;
            }
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE_HEAD, stdout);
            for (const Harness::Option& option : OWN_OPTIONS) {
                printOption(option);
            }
            for (const Harness::Option& option : Harness::options()) {
                printOption(option);
            }
            std::fputs(USAGE_TAIL, stdout);
            return 0;
        } else if (extra) {
            if (!hasValue) {
                return fail(std::string(arg) + " needs a value");
            }
            std::string error;
            if (!extra->accept(argv[++i], error)) {
                return fail(std::string(arg) + ": " + error);
            }
        } else if (arg == "--script" && hasValue) {
            scriptPath = argv[++i];
        } else if (arg == "--frames" && hasValue) {
            if (!parseNumber(argv[++i], frames) || frames < 0 || frames > 0x7FFFFFFF) {
                return fail(std::string("--frames needs a whole number of frames, not '") + argv[i] + "'");
            }
        } else if (arg == "--time" && hasValue) {
            if (!parseNumber(argv[++i], calendarTime)) {
                return fail(std::string("--time needs whole seconds, not '") + argv[i] + "'");
            }
        } else if (arg == "--frame-stats" && hasValue) {
            statsPath = argv[++i];
        } else if (arg == "--trace-game") {
            traceGame = true;
        } else if (arg == "--script" || arg == "--frames" || arg == "--time" || arg == "--frame-stats") {
            return fail(std::string(arg) + " needs a value");
        } else {
            return fail("unknown argument '" + std::string(arg) + "' (see --help)");
        }
    }
    if (scriptPath.empty()) {
        return fail("--script FILE is required (see --help)");
    }

    std::error_code folderError;
    if (std::filesystem::is_directory(scriptPath, folderError)) {
        return fail("the script " + scriptPath + " is a folder");
    }
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        return fail("cannot read the script " + scriptPath);
    }
    std::stringstream text;
    text << in.rdbuf();
    VuroZiv::Platform::KeyScript script;
    std::string error;
    if (!script.parse(text.str(), error)) {
        return fail(scriptPath + ": " + error);
    }
    if (frames >= 0) {
        script.addEnd(static_cast<unsigned>(frames));
    }
    using Action = VuroZiv::Platform::KeyScript::Action;
    const auto& steps = script.steps();
    if (std::none_of(steps.begin(), steps.end(),
                     [](const auto& step) { return step.action == Action::END; })) {
        // A run that waits for the game to end by itself may never end, and its memory grows all the while.
        return fail(scriptPath + ": no 'end' line and no --frames, so the run would not stop");
    }

    // Shots name files from where the harness was started; the run itself happens beside the archives, found
    // as the game finds them (a program without archives runs in its own folder).
    const std::filesystem::path startFolder = std::filesystem::current_path();
    for (const auto& step : steps) {
        const std::filesystem::path folder = (startFolder / step.path).parent_path();
        if (step.action == Action::SHOT && !std::filesystem::is_directory(folder, folderError)) {
            // Found now rather than after a long run that then has no picture to show.
            return fail("the folder of the shot " + step.path + " does not exist");
        }
    }
    // The save is found from HOME after the folder changes below.
    Sequence::UserFile::anchorHome();
    const Sequence::DataFolder data =
        Sequence::findDataFolder(Sequence::programFolder(), std::getenv("VELMORA_DATA_DIR"));
    const std::filesystem::path runFolder = data.found.empty() ? Sequence::programFolder() : data.found;
    if (!runFolder.empty() && chdir(runFolder.c_str()) != 0) {
        return fail("cannot enter " + runFolder.string());
    }

    // Sound runs without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::unique_ptr<VuroZiv::Platform::SdlLayer> display;
    if (script.hasShots()) {
        // Pixels without a display: software GL through SDL's offscreen driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        display = std::make_unique<VuroZiv::Platform::SdlLayer>();
    }
    VuroZiv::Platform::ScriptedLayer layer(display.get());
    // Pad steps press SDL's virtual pad, which needs SDL but no window.
    std::unique_ptr<VuroZiv::Platform::SdlLayer> pads;
    if (!display && script.hasPadSteps()) {
        pads = std::make_unique<VuroZiv::Platform::SdlLayer>();
        layer.setPadDevice(pads.get());
    }
    const bool shotsWanted = script.hasShots();
    layer.setScript(std::move(script));
    layer.setCalendarSeconds(calendarTime);
    layer.echoBoxes(true);
    // Nothing of the driver's own may grow with the length of the run: its memory figures are the game's.
    layer.recordSleeps(false);
    // Every file requested before a frame has finished loading before the next frame's input update.
    // (Call site of the file module: wait for the loader queue to drain.)
    FrameStats stats;
    if (!statsPath.empty()) {
        // Kept only when asked for: one figure a frame would grow the harness's memory over a long run.
        layer.setBeforeInputHook([&stats](unsigned) { stats.frameStarts(); });
        layer.setAfterDrawHook([&stats](unsigned) { stats.frameEnds(); });
    }
    if (shotsWanted) {
        // The logical picture of the frame, read back before it is presented.
        layer.setShotHandler([startFolder](const std::string& path) {
            const std::filesystem::path target = startFolder / path; // an absolute path stands as it is
            int width = 0;
            int height = 0;
            VuroZiv::Graphics::Manager::getViewport(nullptr, nullptr, &width, &height);
            std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
            if (!VuroZiv::Graphics::Manager::captureScreen(picture.data()) ||
                !VuroZiv::Graphics::writePng(target.c_str(), width, height, picture.data())) {
                std::fprintf(stderr, "velmora-harness: cannot save the screenshot %s\n", target.c_str());
            }
        });
    }

    VuroZiv::Trace::enable(true);
    VuroZiv::Trace::enableGame(traceGame);
    const int code = VuroZiv::Platform::run(layer, "");
    if (!Harness::badUse().empty()) {
        return fail(Harness::badUse());
    }
    if (!statsPath.empty()) {
        const std::filesystem::path target = startFolder / statsPath;
        if (!stats.write(target.c_str())) {
            std::fprintf(stderr, "velmora-harness: cannot write the frame statistics %s\n", target.c_str());
            return 2;
        }
    }
    // Under the framework's allocator (the game's executables), walk every heap once more at the end.
    if (VuroZiv::MemoryManager::heapNumber() > 0) {
        std::string problem;
        if (!VuroZiv::MemoryManager::validate(&problem)) {
            std::fprintf(stderr, "velmora-harness: the allocator's heaps are damaged: %s\n", problem.c_str());
            return 1;
        }
    }
    return layer.boxes().empty() ? code : 1;
}
