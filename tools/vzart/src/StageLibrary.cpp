#include "StageLibrary.h"

#include "GAME/StageBoardReader.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Pxml/Document.h>
#include <VuroZiv/RunFailure.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace VzArt {

namespace {

// vzart reports a fault by the stage file it is in, not by a place in the reader (faultText).
constexpr StageReportLines LINES{__FILE__, 0, 0, 0};

// The reader stops on a damaged board; here that becomes an exception for the one file, reported once by the
// caller instead of on the debug output too.
class CaughtFaults {
public:
    CaughtFaults() : mThrowing(VuroZiv::isThrowOnAssertion()) {
        VuroZiv::setThrowOnAssertion(true);
        VuroZiv::DebugStream::setSink([](std::string_view) {});
    }
    ~CaughtFaults() {
        VuroZiv::DebugStream::setSink(nullptr);
        VuroZiv::setThrowOnAssertion(mThrowing);
    }
    CaughtFaults(const CaughtFaults&) = delete;
    CaughtFaults& operator=(const CaughtFaults&) = delete;

private:
    bool mThrowing;
};

// "file:line : "text"" without the place, which is the reader's and says nothing about the stage file.
std::string faultText(const std::string& line) {
    const std::size_t text = line.find(" : ");
    return text == std::string::npos ? line : line.substr(text + 3);
}

} // namespace

StageBoard parseStage(const std::string& bytes) {
    CaughtFaults caught;
    try {
        const auto document = VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
        return readStageBoard(document, LINES);
    } catch (...) {
        throw std::runtime_error(faultText(VuroZiv::RunFailure::describeCurrentException()));
    }
}

StageLibrary StageLibrary::load(const std::string& folder) {
    StageLibrary library;
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
        return library;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string name = path.filename().string();
        if (name.size() < 8 || name.rfind("stg", 0) != 0 || path.extension() != ".txt") {
            continue;
        }
        std::string digits = name.substr(3, name.size() - 7);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 6) {
            continue;
        }
        int number = std::stoi(digits);
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        library.mInputs.push_back(path.string());
        try {
            library.mBoards[number] = parseStage(bytes);
        } catch (const std::exception& e) {
            std::cerr << "vzart: " << path.string() << ": " << e.what() << " (no miniature)\n";
        }
    }
    return library;
}

const StageBoard* StageLibrary::find(int number) const {
    auto it = mBoards.find(number);
    return it == mBoards.end() ? nullptr : &it->second;
}

} // namespace VzArt
