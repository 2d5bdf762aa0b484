#pragma once

#include <VuroZiv/Sound/Dix/OggVorbisResource.h>
#include <VuroZiv/Sound/Dix/PCMDecoder.h>

namespace Dix {

// Decodes an Ogg Vorbis resource; with loop set it starts again at the end of the stream without a gap.
class OggDecoder : public PCMDecoder {
public:
    OggDecoder() = default;
    ~OggDecoder() override;

    bool read(void* buffer, std::uint32_t length, std::uint32_t* written, bool* isEnd) override;
    void rewind() override;
    sp<PCMDecoder> clone() const override;
    // Takes a stream of its own over the resource (a clone). False when the resource is not opened.
    virtual bool open(const sp<OggVorbisResource>& resource);

private:
    sp<OggVorbisResource> mResource;
};

} // namespace Dix
