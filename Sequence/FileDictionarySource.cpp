/*
 * Serves the dictionary's files from background reads, all of them requested in the constructor
 * and held until release.
 */
#include "Sequence/FileDictionarySource.h"

namespace Sequence {

FileDictionarySource::FileDictionarySource() {
    for (int i = 0; i < Dictionary::FILE_COUNT; ++i) {
        mFiles[i] = VuroZiv::FileIO::InFile::create(Dictionary::FILE_NAMES[i]);
    }
}

bool FileDictionarySource::isFinished(int file) const { return mFiles[file] && mFiles[file].isFinished(); }

std::string_view FileDictionarySource::data(int file) const {
    // A failed read gives an empty view; otherwise the view points into the file's own buffer.
    const auto& f = mFiles[file];
    return f.isError() ? std::string_view() : std::string_view(f.data(), static_cast<std::size_t>(f.size()));
}

void FileDictionarySource::release() {
    for (auto& f : mFiles) {
        f.release();
    }
}

} // namespace Sequence
