/*
 * Finds the folder holding the game's archives by testing candidate folders in order for the first
 * archive, with the candidates all recorded before the first test so that a failed search can name
 * them.
 */
#include "Sequence/DataFolder.h"

namespace Sequence {

namespace {
constexpr const char* FIRST_ARCHIVE = "data1.dat";
} // namespace

std::string DataFolder::notFoundMessage() const {
    std::string message = std::string(FIRST_ARCHIVE) + " not found; looked in ";
    for (std::size_t i = 0; i < looked.size(); ++i) {
        message += (i ? ", " : "") + looked[i].string();
    }
    return message;
}

DataFolder findDataFolder(const std::filesystem::path& programFolder, const char* dataDirVariable) {
    DataFolder result;
    if (dataDirVariable && *dataDirVariable) {
        result.looked.emplace_back(dataDirVariable);
    }
    if (!programFolder.empty()) {
        result.looked.push_back(programFolder);
        // Worked on the text alone: /usr/bin gives /usr/share/velmora, whether or not that folder
        // exists.
        result.looked.push_back((programFolder / ".." / "share" / "velmora").lexically_normal());
    }
    for (const std::filesystem::path& folder : result.looked) {
        std::error_code error;
        // The error_code form makes an unreadable folder count as a miss instead of throwing.
        if (std::filesystem::is_regular_file(folder / FIRST_ARCHIVE, error)) {
            result.found = folder;
            break;
        }
    }
    return result;
}

std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

} // namespace Sequence
