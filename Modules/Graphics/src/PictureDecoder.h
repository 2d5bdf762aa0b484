#pragma once

#include "Picture.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace VuroZiv::Graphics {

// Builds pictures from file images on a thread of its own, so that decoding, padding and the mip chain cost
// the frame nothing. The caller keeps the bytes alive until the job is done (or waits for it).
class PictureDecoder {
public:
    struct Job {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        Picture::Kind kind = Picture::KIND_UNKNOWN;
        Picture result;    // valid once done
        bool done = false; // guarded by the decoder's lock
    };

    static PictureDecoder& instance();
    ~PictureDecoder();

    void submit(const std::shared_ptr<Job>& job);
    bool isDone(const Job& job);
    void wait(const Job& job);

private:
    PictureDecoder() = default;
    void run();

    std::mutex mLock;
    std::condition_variable mChanged;
    std::deque<std::shared_ptr<Job>> mQueue;
    bool mStopping = false;
    std::thread mThread;
};

} // namespace VuroZiv::Graphics
