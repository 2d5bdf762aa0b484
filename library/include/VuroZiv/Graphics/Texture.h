#pragma once

#include <VuroZiv/ReferenceType.h>

#include <cstdint>

namespace VuroZiv::Graphics {

// A shared device texture (32-bit ARGB). An image read from a file is addressed as P(w) x P(h) (powers of
// two: textureWidth, textureHeight) with the picture in the top-left corner and the rest 0, but only the
// picture is held: its levels are w x h and below (levelWidth, levelHeight), and the device samples 0 beyond
// them. Files are decoded and given their mip chain on a thread of their own. Texels stay in memory beside
// the device copy while the device could lose them (and for textures callers write into); on a device that
// keeps its textures a picture's texels live only on the device once sent, which happens as soon as the
// picture is built.
class Texture {
public:
    // Starts the background read through the file service; decoded on the first isReady() after the read.
    // Names ending in .dds or .tga (any case) are read; anything else fails at once.
    static Texture create(const char* fileName);
    // Decodes a file image at once: DDS when it starts with "DDS ", TGA otherwise.
    static Texture create(const void* fileImage, int size);
    // A texture of exactly width x height texels for callers that write their own (glyph pages); with mipmap
    // it has the full chain of levels. Contents are 0 until written.
    static Texture create(int width, int height, bool mipmap);

    Texture();
    Texture(const Texture& other);
    Texture(Texture&& other) noexcept;
    Texture& operator=(const Texture& other);
    Texture& operator=(Texture&& other) noexcept;
    ~Texture();

    // False for an empty handle and while the file is still being read or decoded; starts the decoding when
    // the file has arrived.
    bool isReady() const;
    // Starts the decoding of every file that has arrived and waits until each is decoded, so that the next
    // isReady() of those textures is true: a scripted run between frames, after the loader has drained.
    static void finishPendingDecodes();
    // Starts the decoding of every file that has arrived, and takes over the pictures already decoded,
    // without waiting for the others: what each frame does at its start, done once more where a long wait
    // lies ahead (the window's making).
    static void startArrivedDecodes();
    // The file could not be read or decoded: the texture has no pixels (it draws as nothing).
    bool isError() const;

    int imageWidth() const;
    int imageHeight() const;
    int textureWidth() const;
    int textureHeight() const;
    int levelCount() const;

    // The texels of a rectangle of one level, for writing: returns the first texel, pitch in bytes.
    std::uint32_t* lock(int* pitch, int level = 0);
    std::uint32_t* lock(int* pitch, int level, int x, int y, int width, int height);
    // Ends a write; the level goes to the device before the texture is next drawn.
    void unlock(int level = 0);
    // Rebuilds levels 1 and below from level 0 (after writing level 0 of a texture with mips).
    void buildMipmaps();

    // Read access to one level's texels, rows top to bottom, 0xAARRGGBB; null for a failed texture and for a
    // picture whose texels are on the device only.
    const std::uint32_t* texels(int level = 0) const;
    int levelWidth(int level) const;
    int levelHeight(int level) const;

    // The device's name for this texture, 0 until it is first drawn (draw records of the null device use it).
    int deviceId() const;

    void release();
    explicit operator bool() const { return static_cast<bool>(mImpl); }
    bool operator==(const Texture& other) const { return mImpl == other.mImpl; }

    class Impl;
    Impl* impl() const { return mImpl.pointer(); }

private:
    explicit Texture(Impl* adopted);
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Graphics
