// Save files from outside, read by the game's own loader from a real file: a damaged save is reported and
// kept aside, never a crash; whatever was read must survive a save and a second load unchanged.
#include "Sequence/SaveData.h"

#include <VuroZiv/DebugStream.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::string& folder() {
    static const std::string path = [] {
        // Memory-backed when the system has it: every save syncs its file and folder.
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        const auto dir = base / ("savedata-fuzzer-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir.string() + "/";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VuroZiv::DebugStream::setSink([](std::string_view) {});
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    std::ofstream(folder() + "savedata.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Sequence::SaveData first(folder());
    first.storyPercent();
    first.freePercent();
    first.save();
    Sequence::SaveData second(folder());
    for (int stage : {100, 101, 1011, 1101, 0, -1}) {
        if (first.getScore(stage) != second.getScore(stage)) {
            std::abort();
        }
    }
    for (int i = 0; i < Sequence::SaveData::VIEWED_NUMBER; ++i) {
        if (first.viewed[i] != second.viewed[i]) {
            std::abort();
        }
    }
    return 0;
}
