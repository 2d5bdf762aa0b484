/*
 * Serves file requests in the background. createInFile() and write() queue work under the
 * manager's lock and wake the loader; runLoader() alternates between one load and one write and
 * does the disk work with the lock released. Results go into the shared InFile::Impl, found again
 * by name, since its handles may be released meanwhile. Errors on the loader are kept in mFailure
 * until checkLoaderFailure() raises them on its caller's thread. mSources is filled before the
 * loader starts and cleared after it ends, so it is read without the lock.
 */
#include "ManagerImpl.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/DebugStream.h>
#include <VuroZiv/RunFailure.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace VuroZiv::FileIO {

ManagerImpl* gManagerImpl = nullptr;

namespace {

// The largest size that fits the int of InFile::Impl::mSize.
constexpr long long MAX_FILE_SIZE = 0x7FFFFFFF;
constexpr int WRITE_PIECE = 1048576;
constexpr auto IDLE_SLEEP = std::chrono::milliseconds(10);

void report(const char* message, const std::string& name) {
    debugStream() << message << name << " )" << endl;
}

} // namespace

// A macro, so that the failure keeps the file and line of the check that failed.
#define FILEIO_RAISE(expression, detail) raise(__FILE__, __LINE__, expression, detail)

ManagerImpl::ManagerImpl(const char* const* archiveNames, int archiveNumber, int loadMode)
    : mLock(Threading::Mutex::create()), mLoader(*this), mEndEvent(Threading::Event::create(false)),
      mLoadMode(loadMode) {
    std::vector<std::unique_ptr<Archive>> archives;
    for (int i = 0; i < archiveNumber; ++i) {
        archives.push_back(std::make_unique<Archive>(archiveNames[i]));
    }
    // Sources are searched in this order, so mode 1 lets plain files hide archived ones, mode 0
    // uses them only when no archive has the name, and any other mode leaves them out.
    if (loadMode == 1) {
        mSources.push_back(std::make_unique<Archive>());
    }
    for (auto& archive : archives) {
        mSources.push_back(std::move(archive));
    }
    if (loadMode == 0) {
        mSources.push_back(std::make_unique<Archive>());
    }
    mSourceNumber = static_cast<int>(mSources.size());
    mLoader.start();
}

ManagerImpl::~ManagerImpl() {
    if (!mStopped) {
        shutdown();
    }
}

const char* ManagerImpl::shutdown() {
    const char* failure = nullptr;
    if (!mInFiles.empty()) {
        failure = "mInFiles.size() == 0 && \"FileIO::Manager : you must destroy all files!\"";
    } else if (!mOutFiles.empty()) {
        failure = "mOutFiles.size() == 0 && \"FileIO::Manager : writing files exist. IT MUST BE A BUG.\"";
    }
    lock();
    mWriteQueue.clear(); // every request of this program is untracked: dropped unwritten
    unlock();
    // Set before the wake-up, so that the woken loop sees it. The pass in progress is finished
    // first; loads still queued after it are not taken, and their files stay unfinished.
    mEndEvent.set();
    wakeLoader();
    mLoader.wait();
    // The loader is gone: handles still held keep their data and no longer look for a manager.
    for (auto& [name, file] : mInFiles) {
        file->mManager = nullptr;
    }
    mInFiles.clear();
    mSources.clear();
    if (mFailure.expression) {
        debugStream() << "FileIO : unreported loader failure: " << mFailure.expression << endl;
    }
    mStopped = true;
    return failure;
}

// Requests for the same name share one object as long as a handle to it exists. The queue holds
// the name and not the pointer, so a file released before its turn leaves nothing dangling.
InFile::Impl* ManagerImpl::createInFile(const char* name) {
    ManagerLock guard(this);
    auto found = mInFiles.find(name);
    if (found != mInFiles.end()) {
        ++found->second->mReferenceCount;
        return found->second;
    }
    auto* file = new InFile::Impl;
    file->mManager = this;
    file->mPosition = mInFiles.emplace(name, file).first;
    mLoadQueue.emplace_back(name);
    wakeLoader();
    return file;
}

void ManagerImpl::refer(InFile::Impl* file) {
    ManagerLock guard(this);
    ++file->mReferenceCount;
}

// The last release may come before the load: the name then stays queued, and loadOne() passes it
// over unless it was requested again. A file without loaded data has size 0, so the byte count
// stays right.
void ManagerImpl::release(InFile::Impl* file) {
    {
        ManagerLock guard(this);
        if (--file->mReferenceCount > 0) {
            return;
        }
        mLoadedBytes -= file->mSize;
        mInFiles.erase(file->mPosition);
    }
    delete file;
}

// Copies the data before taking the lock, so the caller may reuse its buffer at once and the
// loader is not held up by the copy. A size of 0 or less gives an empty file.
void ManagerImpl::write(const char* name, const char* data, int size) {
    auto request = std::make_unique<WriteRequest>();
    request->mName = name;
    request->mSize = std::max(size, 0);
    request->mData = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(request->mSize));
    std::copy(data, data + request->mSize, request->mData.get());
    ManagerLock guard(this);
    request->mId = mWriteCounter++;
    mWriteQueue.push_back(std::move(request));
    wakeLoader();
}

void ManagerImpl::setHaltOnError(bool enable) {
    ManagerLock guard(this);
    mHaltOnError = enable;
}

void ManagerImpl::setLimit(int warning, int error) {
    ManagerLock guard(this);
    mWarningLimit = warning;
    mErrorLimit = error;
}

int ManagerImpl::loadedBytes() {
    ManagerLock guard(this);
    return static_cast<int>(mLoadedBytes);
}

// Keeps only the first failure until it is fetched; with halting off, the message in the debug
// stream is all that remains.
void ManagerImpl::raise(const char* file, int line, const char* expression, std::string detail) {
    ManagerLock guard(this);
    if (mHaltOnError && !mFailure.expression) {
        mFailure = {file, line, expression, std::move(detail)};
    }
}

std::string ManagerImpl::sourcesSearched() const {
    std::string list;
    for (const auto& source : mSources) {
        list += (list.empty() ? "" : ", ") + source->where();
    }
    return list;
}

// Takes the failure out under the lock and halts after letting the lock go, so a failure is raised
// once.
void ManagerImpl::checkLoaderFailure() {
    Failure failure;
    {
        ManagerLock guard(this);
        failure = mFailure;
        mFailure = {};
    }
    if (failure.expression) {
        RunFailure::describe(failure.detail);
        halt(failure.file, failure.line, failure.expression);
    }
}

void ManagerImpl::waitUntilIdle() {
    for (;;) {
        {
            ManagerLock guard(this);
            if (mLoadQueue.empty() && mWriteQueue.empty() && !mBusy) {
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Callers may hold the manager's lock here: the loader does not take that lock while holding
// mWakeLock, so the two cannot block each other.
void ManagerImpl::wakeLoader() {
    {
        const std::lock_guard<std::mutex> wake(mWakeLock);
        mWakeWanted = true;
    }
    mWake.notify_one();
}

void ManagerImpl::runLoader() {
    while (!mEndEvent.isSet()) {
        bool work;
        {
            ManagerLock guard(this);
            work = !mLoadQueue.empty() || !mWriteQueue.empty();
        }
        if (work) {
            loadOne();
            writeOne();
        } else {
            // Woken by wakeLoader(); the flag keeps a wake-up given before this wait from being lost.
            std::unique_lock<std::mutex> wake(mWakeLock);
            mWake.wait_for(wake, IDLE_SLEEP, [this] { return mWakeWanted; });
            mWakeWanted = false;
        }
    }
}

void ManagerImpl::loadOne() {
    std::string name;
    {
        ManagerLock guard(this);
        if (mLoadQueue.empty()) {
            return;
        }
        name = std::move(mLoadQueue.front());
        mLoadQueue.pop_front();
        mBusy = true;
    }

    Archive* source = nullptr;
    Archive::Found found;
    for (auto& candidate : mSources) {
        if (candidate->open(name.c_str(), found)) {
            source = candidate.get();
            break;
        }
    }

    bool failed = false;
    bool skipped = false;
    if (!source) {
        report("FileIO : can't open file! ( ", name);
        FILEIO_RAISE("\"FileIO : can't open file!\"", name + " : not found in " + sourcesSearched());
        failed = true;
    } else {
        long long loaded, warningLimit, errorLimit;
        {
            ManagerLock guard(this);
            loaded = mLoadedBytes;
            warningLimit = mWarningLimit;
            errorLimit = mErrorLimit;
        }
        if (found.unpackedSize > MAX_FILE_SIZE) {
            report("FileIO : file is too big! 2GB is maximum. ( ", name);
            FILEIO_RAISE("\"FileIO : file is too big! 2GB is maximum.\"",
                         name + " : larger than 2 GB in " + source->where());
            // A sum equal to the limit still loads: with an error limit of 1000 and 600 bytes
            // loaded, a file of 400 passes and one of 401 is refused. The size was bounded just
            // above, so the long long sum cannot overflow.
            failed = true;
        } else if (loaded + found.unpackedSize > errorLimit) {
            report("FileIO : EXCEED ERROR LIMIT! this file is not loaded. ( ", name);
            FILEIO_RAISE("\"FileIO : EXCEED ERROR LIMIT! this file is not loaded.\"",
                         name + " : over the limit of loaded bytes");
            failed = true;
        } else if (loaded + found.unpackedSize > warningLimit) {
            report("FileIO : EXCEED WARNING LIMIT! ( ", name);
        }
    }
    if (!failed) {
        ManagerLock guard(this);
        auto file = mInFiles.find(name);
        // The file may have been released while queued. It is finished already when its name was
        // queued twice: requested, released and requested again before the first load, which then
        // served the new object.
        skipped = file == mInFiles.end() || file->second->mFinished;
    }

    Archive::Data data;
    if (failed || skipped) {
        // read() closes what open() opened, so a file passed over has to be closed here.
        Archive::close(found);
    } else {
        const Archive::ReadResult result = source->read(found, data);
        if (result != Archive::READ_OK) {
            if (result == Archive::READ_BAD_CODING) {
                debugStream() << "Decompression Failed!" << endl;
            } else if (result == Archive::READ_BAD_CHECK) {
                debugStream() << "FileIO : the bytes do not match their check ( " << name << " )" << endl;
            }
            report("FileIO : read error! can't read entire file! ( ", name);
            const bool damaged = result == Archive::READ_BAD_CODING || result == Archive::READ_BAD_CHECK;
            FILEIO_RAISE("\"FileIO : read error! can't read entire file!\"",
                         name + (damaged ? " : damaged in " : " : cannot be read whole from ") +
                             source->where());
            failed = true;
        }
    }

    ManagerLock guard(this);
    // Looked up again, because the last handle may have been released during the read, which
    // deletes the object; the bytes read are then dropped. A failed file is marked finished too,
    // or a caller polling for it would wait forever.
    auto position = mInFiles.find(name);
    if (position == mInFiles.end() || skipped || failed) {
        if (failed && position != mInFiles.end()) {
            position->second->mFinished = true;
            position->second->mError = true;
        }
    } else {
        InFile::Impl* file = position->second;
        file->mData = std::move(data.bytes);
        file->mSize = static_cast<int>(data.size);
        file->mError = !file->mData;
        file->mFinished = true;
        mLoadedBytes += file->mSize;
    }
    // Cleared under the same lock that publishes the result, so waitUntilIdle() cannot return
    // before it is visible.
    mBusy = false;
}

void ManagerImpl::writeOne() {
    std::unique_ptr<WriteRequest> request;
    {
        ManagerLock guard(this);
        if (mWriteQueue.empty()) {
            return;
        }
        request = std::move(mWriteQueue.front());
        mWriteQueue.pop_front();
        mBusy = true;
    }

    std::FILE* file = std::fopen(request->mName.c_str(), "wb");
    if (!file) {
        report("FileIO : can't open file! ( ", request->mName);
        FILEIO_RAISE("\"FileIO : can't open file!\"", request->mName + " : cannot be created");
    } else {
        long long written = 0;
        int rest = request->mSize;
        bool failed = false;
        // The position after each flush must equal the bytes handed over so far, which also
        // catches a short fwrite. 2621440 bytes go out as two pieces of 1048576 and one of 524288;
        // with 0 bytes the loop is skipped and the file is left empty.
        while (rest > 0) {
            const int piece = std::min(rest, WRITE_PIECE);
            std::fwrite(request->mData.get() + written, 1, static_cast<std::size_t>(piece), file);
            written += piece;
            rest -= piece;
            VZ_ASSERT(rest >= 0);
            // Flushed, so that a full disk shows here rather than being lost in the stream's buffer.
            if (std::fflush(file) != 0 || ftello(file) != written) {
                failed = true;
                break;
            }
        }
        if (std::fclose(file) != 0) {
            failed = true;
        }
        if (failed) {
            report("FileIO : write error! can't write entire file! ( ", request->mName);
            FILEIO_RAISE("0 && \"FileIO : write error! can't write entire file!\"",
                         request->mName + " : cannot be written whole");
        }
    }

    ManagerLock guard(this);
    mBusy = false;
}

} // namespace VuroZiv::FileIO
