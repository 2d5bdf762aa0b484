#pragma once

#include <VuroZiv/Sound/Dix/OggVorbisResource.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Dix {

// An Ogg Vorbis stream read from a memory image of the whole file; clones share the image.
class OggVorbisMemory : public OggVorbisResource {
public:
    // Reads the file through the file service, waiting for it. A file that cannot be read or opened gives a
    // resource that is not opened.
    explicit OggVorbisMemory(std::string_view name);
    // Copies the bytes given.
    OggVorbisMemory(std::string_view name, const void* bytes, std::size_t size);
    ~OggVorbisMemory() override;

    void close() override;
    sp<OggVorbisResource> clone() const override;

    const char* name() const { return mName; }
    std::size_t size() const { return mSize; }
    std::size_t position() const { return mPosition; }

    // The callbacks handed to the decoder; `self` is the OggVorbisMemory.
    static std::size_t readCallback(void* destination, std::size_t itemSize, std::size_t itemCount,
                                    void* self);
    static int seekCallback(void* self, std::int64_t offset, int whence);
    static int closeCallback(void* self);
    static long tellCallback(void* self);

    // Where named files come from: the file service by default (nothing can be read while it does not
    // exist); tests substitute their own. The loader fills
    // `bytes` and returns true, or returns false when the file cannot be read.
    using FileLoader = bool (*)(std::string_view name, sp<char>& bytes, std::size_t& size);
    static void setFileLoader(FileLoader loader);

private:
    OggVorbisMemory() = default;
    void setName(std::string_view name);
    bool openStream();

    char mName[256] = {};
    sp<char> mData;
    std::size_t mSize = 0;
    std::size_t mPosition = 0;
};

} // namespace Dix
