/*
 * Runs buildPicture on one worker thread fed by a queue. The first submit starts the thread,
 * callers poll with isDone or block in wait, and the destructor joins once the queue has been
 * emptied. mLock guards the queue, the stop flag and the done flags, and a single condition
 * variable serves both the worker and the waiters.
 */
#include "PictureDecoder.h"

#include <VuroZiv/DebugStream.h>

#include <exception>

namespace VuroZiv::Graphics {

PictureDecoder& PictureDecoder::instance() {
    static PictureDecoder decoder;
    return decoder;
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard<std::mutex> hold(mLock);
        mStopping = true;
    }
    mChanged.notify_all();
    if (mThread.joinable()) {
        mThread.join();
    }
}

void PictureDecoder::submit(const std::shared_ptr<Job>& job) {
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (!mThread.joinable()) {
            mThread = std::thread([this] { run(); });
        }
        mQueue.push_back(job);
    }
    // Wakes all, since callers in wait sleep on the same variable as the worker.
    mChanged.notify_all();
}

bool PictureDecoder::isDone(const Job& job) {
    std::lock_guard<std::mutex> hold(mLock);
    return job.done;
}

// The job must have been submitted, or this does not return.
void PictureDecoder::wait(const Job& job) {
    std::unique_lock<std::mutex> hold(mLock);
    mChanged.wait(hold, [&] { return job.done; });
}

void PictureDecoder::run() {
    std::unique_lock<std::mutex> hold(mLock);
    for (;;) {
        mChanged.wait(hold, [&] { return mStopping || !mQueue.empty(); });
        if (mQueue.empty()) {
            return; // stopping, and nothing is left that a texture waits for
        }
        std::shared_ptr<Job> job = std::move(mQueue.front());
        mQueue.pop_front();
        // Decoding runs unlocked, so submit and isDone do not stall behind it.
        hold.unlock();
        Picture picture;
        try {
            picture = buildPicture(job->data, job->size, job->kind);
        } catch (const std::exception& error) {
            // Out of memory for one picture: that picture fails, as a damaged file would.
            debugStream() << "Graphics : a picture cannot be decoded : " << error.what() << endl;
            picture = Picture{};
            picture.failed = true;
        }
        hold.lock();
        job->result = std::move(picture);
        job->done = true;
        mChanged.notify_all();
    }
}

} // namespace VuroZiv::Graphics
