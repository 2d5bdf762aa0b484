#pragma once

#include "DecodedImage.h"

#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/ReferenceType.h>

#ifdef VZ_GRAPHICS_HAS_FILEIO
#include <VuroZiv/FileIO/InFile.h>
#endif

#include <algorithm>
#include <cstdint>
#include <vector>

namespace VuroZiv::Graphics {

// The smallest power of two not below n (1 for 0 and 1).
int powerOfTwo(int n);
// How often both sides can be halved before one of them reaches 0, plus one.
int mipLevelCount(int width, int height);
// One level down: each texel the rounded mean ((a + b + c + d + 2) / 4) of a 2 x 2 block, per channel.
void buildMipLevel(const std::uint32_t* source, int sourceWidth, int sourceHeight,
                   std::uint32_t* destination);

class Texture::Impl : public ReferenceType {
public:
    enum Kind { KIND_UNKNOWN, KIND_TGA, KIND_DDS };

    Impl() = default;
    ~Impl() override;

    // Level 0 of P(w) x P(h) with the picture in its top-left corner, then the mip chain.
    void setImage(const DecodedImage& image);
    void setBlank(int width, int height, bool mipmap);
    // Decodes a file image; kind KIND_UNKNOWN decides by the DDS signature.
    void decode(const unsigned char* data, std::size_t size, Kind kind);
    void buildMipmaps();
    bool isReady();

    int levelWidth(int level) const { return std::max(1, mTextureWidth >> level); }
    int levelHeight(int level) const { return std::max(1, mTextureHeight >> level); }
    int levelCount() const { return int(mLevels.size()); }

    int mImageWidth = 0;
    int mImageHeight = 0;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
    Kind mKind = KIND_UNKNOWN;
    bool mFailed = false;
    bool mReady = false;
    std::vector<std::vector<std::uint32_t>> mLevels;
#ifdef VZ_GRAPHICS_HAS_FILEIO
    FileIO::InFile mPendingFile;
#endif

    // Device side, kept by the graphics manager: 0 until first drawn.
    int mDeviceId = 0;
    bool mDirty = true;
};

} // namespace VuroZiv::Graphics
