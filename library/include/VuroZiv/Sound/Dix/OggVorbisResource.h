#pragma once

#include <VuroZiv/Sound/Dix/Sp.h>

struct OggVorbis_File;

namespace Dix {

// One open Ogg Vorbis stream.
class OggVorbisResource {
public:
    OggVorbisResource() = default;
    OggVorbisResource(const OggVorbisResource&) = delete;
    OggVorbisResource& operator=(const OggVorbisResource&) = delete;
    virtual ~OggVorbisResource();

    // Releases the decoder state; the resource is then not opened.
    virtual void close();
    // The decoder state (null when not opened).
    virtual OggVorbis_File* file();
    // An independent stream over the same data, at its start; empty when that cannot be had.
    virtual sp<OggVorbisResource> clone() const = 0;

    bool isOpened() const { return mOpened; }

protected:
    OggVorbis_File* mFile = nullptr;
    bool mOpened = false;
};

} // namespace Dix
