#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Sequence {

// Where the game's archives are: the first folder of the search that holds data1.dat.
struct DataFolder {
    std::filesystem::path found; // empty when no folder holds it
    std::vector<std::filesystem::path> looked;

    // "data1.dat not found; looked in A, B, C", for a player who started a broken install.
    std::string notFoundMessage() const;
};

// Searched in order: the folder named by dataDirVariable (VELMORA_DATA_DIR) when it is set and not empty,
// the program's own folder (the build tree), and ../share/velmora beside it (an install, or an unpacked
// package, wherever its prefix lies).
DataFolder findDataFolder(const std::filesystem::path& programFolder, const char* dataDirVariable);

// The folder of the running program, empty if the system does not say.
std::filesystem::path programFolder();

} // namespace Sequence
