#pragma once

#include <future>
#include <utility>

namespace Sequence {

// A value made on a thread of its own ahead of the frame that needs it, for the main thread to take. Main
// thread only.
template <class T>
class MadeAhead {
public:
    // Starts making it, unless it is being made or made and not taken yet.
    template <class Make>
    void start(Make make) {
        if (!mMaking.valid()) {
            mMaking = std::async(std::launch::async, std::move(make));
        }
    }
    // Whether a value was started and not taken.
    bool pending() const { return mMaking.valid(); }
    // The value, waited for; a fault met making it is met here. Only when pending.
    T take() { return mMaking.get(); }
    // Lets a pending value go, waiting for it if it is being made: at the game's end a value that could not
    // be made is simply not there.
    void drop() noexcept {
        if (mMaking.valid()) {
            try {
                mMaking.get();
            } catch (...) {
            }
        }
    }

private:
    std::future<T> mMaking;
};

} // namespace Sequence
