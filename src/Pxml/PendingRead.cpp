#include "PendingRead.h"

#include <VuroZiv/FileIO/InFile.h>
#include <VuroZiv/FileIO/Manager.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace VuroZiv::Pxml {

namespace {

// A read by the file service, which may serve the file from an archive.
class FileServiceRead : public PendingRead {
public:
    explicit FileServiceRead(const char* fileName) : mFile(FileIO::InFile::create(fileName)) {}
    bool isFinished() override { return mFile.isFinished(); }
    bool isError() override { return mFile.isError(); }
    const char* data() override { return mFile.data(); }
    int size() override { return mFile.size(); }

private:
    FileIO::InFile mFile;
};

// Reads the plain file at once, for programs that run without the file service (tools, tests).
class DirectRead : public PendingRead {
public:
    explicit DirectRead(const char* fileName) {
        std::ifstream in(fileName, std::ios::binary);
        if (!in) {
            mError = true;
            return;
        }
        mData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        mError = in.bad();
    }
    bool isFinished() override { return true; }
    bool isError() override { return mError; }
    const char* data() override { return mData.data(); }
    int size() override { return static_cast<int>(mData.size()); }

private:
    std::vector<char> mData;
    bool mError = false;
};

} // namespace

std::unique_ptr<PendingRead> requestRead(const char* fileName) {
    if (FileIO::Manager::exists()) {
        return std::make_unique<FileServiceRead>(fileName);
    }
    return std::make_unique<DirectRead>(fileName);
}

} // namespace VuroZiv::Pxml
