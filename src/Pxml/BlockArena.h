#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace VuroZiv::Pxml {

// Carves runs of T out of large blocks. Nothing is freed on its own: every block goes with the arena, so a
// document of many small strings and records costs a few allocations and one sweep. Blocks start small, for
// the many small documents, and double up to a limit, so that a large document needs few allocations: each
// block's allocation and release touch the heap's bookkeeping, mostly out of the cache by then.
template <class T>
class BlockArena {
public:
    explicit BlockArena(std::size_t blockSize) : mBlockSize(blockSize), mLargestBlockSize(blockSize * 256) {}
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // Room for n contiguous units, not initialised: the caller writes every record it takes (T is a plain
    // record, copied and dropped bytewise). When the current block has too little room left, a new block of
    // max(block size, n) becomes current and the rest of the old one stays unused.
    T* allocate(std::size_t n) {
        if (n > mLeft) {
            newBlock(n);
        }
        T* run = mNext;
        mNext += n;
        mLeft -= n;
        return run;
    }

    // A run written one record at a time by a caller that learns its length only as it goes. open() hands
    // over the rest of the current block, which may be none: the caller writes records from the returned
    // start up to limit, and nothing else is taken from the arena until close(). When the room runs out,
    // moveRun() carries the records written since first into a new block with room for twice their number
    // and more records after them, and hands over that block's rest. close(next) keeps the records before
    // next and gives back the room after.
    T* open(T*& limit) {
        limit = mNext + mLeft;
        return mNext;
    }
    T* moveRun(const T* first, const T* next, std::size_t more, T*& limit) {
        const std::size_t count = static_cast<std::size_t>(next - first);
        newBlock(2 * count + more);
        std::copy(first, next, mNext);
        limit = mNext + mLeft;
        return mNext;
    }
    void close(T* next) {
        mLeft -= static_cast<std::size_t>(next - mNext);
        mNext = next;
    }

private:
    void newBlock(std::size_t n) {
        const std::size_t size = std::max(mBlockSize, n);
        mBlocks.push_back(std::make_unique_for_overwrite<Storage[]>(size));
        mNext = reinterpret_cast<T*>(mBlocks.back().get());
        mLeft = size;
        mBlockSize = std::min(mBlockSize * 2, mLargestBlockSize);
    }

    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    struct Storage {
        alignas(T) unsigned char bytes[sizeof(T)];
    };

    std::vector<std::unique_ptr<Storage[]>> mBlocks;
    T* mNext = nullptr;
    std::size_t mLeft = 0;
    std::size_t mBlockSize;
    std::size_t mLargestBlockSize;
};

} // namespace VuroZiv::Pxml
