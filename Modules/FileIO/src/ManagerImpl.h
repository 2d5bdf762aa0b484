#pragma once

#include "Archive.h"
#include "InFileImpl.h"
#include "LoadThread.h"

#include <VuroZiv/Threading/Event.h>
#include <VuroZiv/Threading/Mutex.h>

#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VuroZiv::FileIO {

struct OutFile {
    bool mError = false;
    bool mFinished = false;
};

struct WriteRequest {
    std::string mName;
    std::unique_ptr<char[]> mData;
    int mSize = 0;
    int mId = 0;
    bool mUntracked = true;
};

// The file service's state. The main thread requests, queries, releases and writes; the loader thread reads,
// decodes and writes files. The one lock guards everything both touch and is never held while a file is
// opened, read, decoded or written.
class ManagerImpl {
public:
    ManagerImpl(const char* const* archiveNames, int archiveNumber, int loadMode);
    // Stops the loader and closes the sources. Handles still held are left valid but empty of a manager.
    ~ManagerImpl();

    // Stops the loader and discards queued writes; returns the assertion text of a destruction check that
    // failed, or null.
    const char* shutdown();

    InFile::Impl* createInFile(const char* name);
    void refer(InFile::Impl* file);
    void release(InFile::Impl* file);
    void write(const char* name, const char* data, int size);

    void setHaltOnError(bool enable);
    void setLimit(int warning, int error);
    int loadedBytes();
    void checkLoaderFailure();
    void waitUntilIdle();

    void lock() { mLock.lock(); }
    void unlock() { mLock.unlock(); }

    // The loader's body (LoadThread).
    void runLoader();
    void wakeLoader();

private:
    void loadOne();
    void writeOne();
    // A read or write failure under halt on error: kept for the main thread (checkLoaderFailure).
    // detail names the file and the trouble, for the player.
    void raise(const char* file, int line, const char* expression, std::string detail);
    // Every source in search order, for a file found in none.
    std::string sourcesSearched() const;

    struct Failure {
        const char* file = nullptr;
        int line = 0;
        const char* expression = nullptr;
        std::string detail;
    };

    Threading::Mutex mLock;
    LoadThread mLoader;
    Threading::Event mEndEvent;
    // Wakes the idle loader as soon as work is queued or the manager ends: a request waits for no timer.
    std::mutex mWakeLock;
    std::condition_variable mWake;
    bool mWakeWanted = false;
    int mWriteCounter = 0;
    std::map<std::string, InFile::Impl*> mInFiles;
    std::map<int, OutFile*> mOutFiles;
    std::list<std::string> mLoadQueue;
    std::list<std::unique_ptr<WriteRequest>> mWriteQueue;
    int mWarningLimit = 0x7FFFFFFF;
    int mErrorLimit = 0x7FFFFFFF;
    long long mLoadedBytes = 0;
    bool mHaltOnError = true;
    std::vector<std::unique_ptr<Archive>> mSources;
    int mSourceNumber = 0;
    int mLoadMode = 0;

    bool mBusy = false;    // a load or write taken from a queue and not done yet
    Failure mFailure;      // the first halt-on-error failure not yet raised on the main thread
    bool mStopped = false; // shutdown() ran
};

} // namespace VuroZiv::FileIO

namespace VuroZiv::FileIO {

// The one file service of the process (Manager::create / destroy).
extern ManagerImpl* gManagerImpl;

// Holds a manager's lock for a scope; does nothing for a null manager (a handle outliving its manager).
class ManagerLock {
public:
    explicit ManagerLock(ManagerImpl* manager) : mManager(manager) {
        if (mManager) {
            mManager->lock();
        }
    }
    ~ManagerLock() {
        if (mManager) {
            mManager->unlock();
        }
    }
    ManagerLock(const ManagerLock&) = delete;
    ManagerLock& operator=(const ManagerLock&) = delete;

private:
    ManagerImpl* mManager;
};

} // namespace VuroZiv::FileIO
