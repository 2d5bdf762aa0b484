/*
 * Decodes Ogg Vorbis into 16-bit PCM through vorbisfile. open must succeed before read delivers
 * anything; read then fills the caller's buffer, going back to the start of the stream when
 * looping is on.
 */
#include <VuroZiv/Sound/Dix/OggDecoder.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace Dix {

namespace {

constexpr int MAX_PIECE = 4096;
// Holes in a damaged stream are skipped; a stream that yields nothing but holes ends.
constexpr int MAX_HOLES_IN_A_ROW = 64;

} // namespace

OggDecoder::~OggDecoder() = default;

bool OggDecoder::open(const sp<OggVorbisResource>& resource) {
    // The old stream is let go first, so a failed open leaves no resource behind.
    reset();
    mResource.reset();
    if (!resource || !resource->isOpened()) {
        return false;
    }
    sp<OggVorbisResource> own = resource->clone();
    if (!own || !own->isOpened()) {
        return false;
    }
    const vorbis_info* info = ov_info(own->file(), -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        return false;
    }
    mResource = own;
    mChannels = info->channels;
    mSampleRate = static_cast<int>(info->rate);
    mBitsPerSample = 16;
    mOpened = true;
    return true;
}

bool OggDecoder::read(void* buffer, std::uint32_t length, std::uint32_t* written, bool* isEnd) {
    if (!mOpened) {
        return false;
    }
    std::uint32_t done = 0;
    bool end = false;
    if (!buffer) {
        end = true;
    } else {
        char* out = static_cast<char*>(buffer);
        // Zero is silence in signed samples, so the part a short stream does not fill stays quiet.
        std::memset(out, 0, length);
        OggVorbis_File* file = mResource->file();
        int holes = 0;
        bool emptySinceRewind = false; // a looping stream with no samples at all would never fill the buffer
        while (done < length) {
            const int piece = static_cast<int>(std::min<std::uint32_t>(length - done, MAX_PIECE));
            int section = 0;
            // Asks for little-endian, two-byte, signed samples. One call may return less than
            // requested, hence the loop.
            const long got = ov_read(file, out + done, piece, 0, 2, 1, &section);
            if (got > 0) {
                done += static_cast<std::uint32_t>(got);
                holes = 0;
                emptySinceRewind = false;
            } else if (got == 0) {
                // The stream has ended. Without looping, or if seeking back fails, the read stops
                // here.
                if (!isLoop() || emptySinceRewind || ov_time_seek(file, 0.0) != 0) {
                    end = true;
                    break;
                }
                // Negative results are counted, and one successful piece sets the count back to
                // zero.
                emptySinceRewind = true;
            } else if (++holes >= MAX_HOLES_IN_A_ROW) {
                end = true;
                break;
            }
        }
    }
    if (written) {
        *written = done;
    }
    if (isEnd) {
        *isEnd = end;
    }
    // Reaching the end still returns true and is told through isEnd. A null buffer returns false,
    // with isEnd true and nothing written.
    return buffer != nullptr;
}

void OggDecoder::rewind() {
    if (mOpened) {
        ov_time_seek(mResource->file(), 0.0);
    }
}

// The copy opens a further clone of this decoder's resource; an unopened decoder gives an unopened
// copy.
sp<PCMDecoder> OggDecoder::clone() const {
    sp<OggDecoder> copy(new OggDecoder());
    if (mOpened) {
        copy->open(mResource);
    }
    return copy;
}

} // namespace Dix
