/*
 * Puts a decoder's loop flag, opened flag and format fields back to unopened values.
 */
#include <VuroZiv/Sound/Dix/PCMDecoder.h>

namespace Dix {

PCMDecoder::~PCMDecoder() = default;

void PCMDecoder::reset() {
    mLoop.store(false, std::memory_order_relaxed);
    mOpened = false;
    mChannels = 0;
    mSampleRate = 0;
    mBitsPerSample = 0;
}

} // namespace Dix
