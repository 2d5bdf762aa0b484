#include "GAME/FileDictionarySource.h"

FileDictionarySource::FileDictionarySource() {
    for (int i = 0; i < Dictionary::FILE_COUNT; ++i) {
        mFiles[i] = VuroZiv::FileIO::InFile::create(Dictionary::FILE_NAMES[i]);
    }
}

std::string_view FileDictionarySource::data(int file) const {
    const VuroZiv::FileIO::InFile& f = mFiles[file];
    // A file that could not be read has no data: it adds no words.
    if (f.isError() || !f.data()) {
        return {};
    }
    return std::string_view(f.data(), static_cast<std::size_t>(f.size()));
}

void FileDictionarySource::release() {
    for (VuroZiv::FileIO::InFile& f : mFiles) {
        f.release();
    }
}
