#pragma once

#include <VuroZiv/FileIO/InFile.h>

#include <map>
#include <memory>
#include <string>

namespace VuroZiv::FileIO {

class ManagerImpl;

// Every member below is guarded by the manager's lock.
class InFile::Impl {
public:
    int mReferenceCount = 1;
    std::unique_ptr<char[]> mData; // size + 1 bytes, the last one 0
    int mSize = 0;
    bool mError = false;
    bool mFinished = false;
    std::map<std::string, Impl*>::iterator mPosition; // in the manager's mInFiles
    ManagerImpl* mManager = nullptr; // null once the manager is gone (handles it left behind)
};

} // namespace VuroZiv::FileIO
