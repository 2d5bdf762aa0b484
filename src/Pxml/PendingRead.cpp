#include "PendingRead.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace VuroZiv::Pxml {

namespace {

// Reads the plain file at once. Stands in until documents read through the file service's InFile.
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
    return std::make_unique<DirectRead>(fileName);
}

} // namespace VuroZiv::Pxml
