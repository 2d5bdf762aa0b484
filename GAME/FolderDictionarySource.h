#pragma once

#include "GAME/Dictionary.h"

#include <memory>
#include <string>

// The five dictionary files read at once from one folder of the disk (tools and tests): each file is looked
// for under its own name without the "data/dic/" folder.
class FolderDictionarySource : public DictionarySource {
public:
    // Null with a one-line reason in *error when a file cannot be read.
    static std::unique_ptr<FolderDictionarySource> open(const std::string& folder, std::string* error);

    bool isFinished(int) const override { return true; }
    std::string_view data(int file) const override { return mData[file]; }
    void release() override;

private:
    std::string mData[Dictionary::FILE_COUNT];
};
