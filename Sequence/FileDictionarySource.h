#pragma once

#include "GAME/Dictionary.h"

#include <VuroZiv/FileIO/InFile.h>

namespace Sequence {

// The dictionary's five files through the file service: requested at once, read in the background.
class FileDictionarySource : public DictionarySource {
public:
    FileDictionarySource();
    bool isFinished(int file) const override;
    std::string_view data(int file) const override;
    void release() override;

private:
    VuroZiv::FileIO::InFile mFiles[Dictionary::FILE_COUNT];
};

} // namespace Sequence
