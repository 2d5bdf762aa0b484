#pragma once

#include "GAME/Dictionary.h"

#include <VuroZiv/FileIO/InFile.h>

// The five dictionary files requested from the file service (archives or loose files) at construction; the
// service reads them in the background.
class FileDictionarySource : public DictionarySource {
public:
    FileDictionarySource();

    bool isFinished(int file) const override { return mFiles[file].isFinished(); }
    std::string_view data(int file) const override;
    void release() override;

private:
    VuroZiv::FileIO::InFile mFiles[Dictionary::FILE_COUNT];
};
