/*
 * Loads the dictionary files into strings up front, or returns null if one fails, so callers find
 * the data ready at once.
 */
#include "GAME/FolderDictionarySource.h"

#include <fstream>
#include <iterator>

std::unique_ptr<FolderDictionarySource> FolderDictionarySource::open(const std::string& folder,
                                                                     std::string* error) {
    auto source = std::unique_ptr<FolderDictionarySource>(new FolderDictionarySource);
    for (int i = 0; i < Dictionary::FILE_COUNT; ++i) {
        const std::string fullName = Dictionary::FILE_NAMES[i];
        // "data/dic/dic2.csv" is looked for as folder + "/dic2.csv".
        const std::string name = folder + "/" + fullName.substr(fullName.rfind('/') + 1);
        std::ifstream in(name, std::ios::binary);
        if (in) {
            source->mData[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // An empty file passes this check.
        if (!in.is_open() || in.bad()) {
            if (error) {
                *error = "cannot read " + name;
            }
            return nullptr;
        }
    }
    return source;
}

void FolderDictionarySource::release() {
    for (std::string& data : mData) {
        // Swapping with an empty temporary gives the memory back; clear() could keep it.
        std::string().swap(data);
    }
}
