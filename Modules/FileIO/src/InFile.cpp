/*
 * Hands out counted references to one loaded file. While the manager lives, counting goes through
 * it; afterwards the remaining handles count among themselves and the last one deletes the object.
 * A caller polls isFinished() before using data() and size(), which stay null and 0 until then and
 * after a failed load.
 */
#include "ManagerImpl.h"

#include <VuroZiv/Assert.h>

#include <utility>

namespace VuroZiv::FileIO {

InFile InFile::create(const char* name) {
    VZ_ASSERT(gManagerImpl && "FileIO::Manager : not created.");
    InFile file;
    file.mImpl = gManagerImpl->createInFile(name);
    return file;
}

InFile::InFile(const InFile& other) : mImpl(other.mImpl) {
    if (mImpl) {
        if (mImpl->mManager) {
            mImpl->mManager->refer(mImpl);
        } else {
            ++mImpl->mReferenceCount;
        }
    }
}

InFile::InFile(InFile&& other) noexcept : mImpl(std::exchange(other.mImpl, nullptr)) {}

// Taken by value, so the swap leaves the old file to the parameter, whose destructor releases it;
// self-assignment works too.
InFile& InFile::operator=(InFile other) noexcept {
    std::swap(mImpl, other.mImpl);
    return *this;
}

InFile::~InFile() {
    release();
}

void InFile::release() {
    Impl* file = std::exchange(mImpl, nullptr);
    if (!file) {
        return;
    }
    if (file->mManager) {
        file->mManager->release(file);
    } else if (--file->mReferenceCount == 0) {
        delete file;
    }
}

bool InFile::isFinished() const {
    VZ_ASSERT(mImpl && "This is Empty Object.");
    ManagerLock guard(mImpl->mManager);
    return mImpl->mFinished;
}

bool InFile::isError() const {
    VZ_ASSERT(mImpl && "This is Empty Object.");
    ManagerLock guard(mImpl->mManager);
    return mImpl->mError;
}

const char* InFile::data() const {
    VZ_ASSERT(mImpl && "This is Empty Object.");
    ManagerLock guard(mImpl->mManager);
    return mImpl->mData.get();
}

int InFile::size() const {
    VZ_ASSERT(mImpl && "This is Empty Object.");
    ManagerLock guard(mImpl->mManager);
    return mImpl->mSize;
}

} // namespace VuroZiv::FileIO
