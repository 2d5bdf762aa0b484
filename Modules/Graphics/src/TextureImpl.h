#pragma once

#include "DecodedImage.h"
#include "Picture.h"
#include "PictureDecoder.h"

#include <VuroZiv/Graphics/Texture.h>
#include <VuroZiv/ReferenceType.h>

#ifdef VZ_GRAPHICS_HAS_FILEIO
#include <VuroZiv/FileIO/InFile.h>
#endif

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace VuroZiv::Graphics {

class Texture::Impl : public ReferenceType {
public:
    using Kind = Picture::Kind;
    static constexpr Kind KIND_UNKNOWN = Picture::KIND_UNKNOWN;
    static constexpr Kind KIND_TGA = Picture::KIND_TGA;
    static constexpr Kind KIND_DDS = Picture::KIND_DDS;

    Impl() = default;
    ~Impl() override;

    // Takes a built picture over, and sends it to the device at once when there is one.
    void adopt(Picture picture);
    void setBlank(int width, int height, bool mipmap);
    // Decodes a file image on the calling thread; kind KIND_UNKNOWN decides by the DDS signature.
    void decode(const unsigned char* data, std::size_t size, Kind kind);
    void buildMipmaps();
    bool isReady();
    // Whether the texels are still here (a device that keeps its textures has them alone once sent).
    bool hasTexels() const { return !mLevels.empty(); }
    // Frees the texels once the device holds them, unless callers write into this texture.
    void dropTexelsIfSent();

    int levelWidth(int level) const { return std::max(1, mStoredWidth >> level); }
    int levelHeight(int level) const { return std::max(1, mStoredHeight >> level); }
    int levelCount() const { return mLevelCount; }

    // Every file texture whose picture is not built yet: the scripted driver has them built between frames.
    static void finishPendingDecodes();
    // Starts the decoding of arrived files and takes over every picture built, for all file textures.
    static void takeOverDecodedPictures();

    int mImageWidth = 0;
    int mImageHeight = 0;
    int mTextureWidth = 0; // what callers' texture coordinates are measured against
    int mTextureHeight = 0;
    int mStoredWidth = 0; // level 0 as held: the picture alone for a file texture
    int mStoredHeight = 0;
    Kind mKind = KIND_UNKNOWN;
    bool mFailed = false;
    bool mReady = false;
    bool mWritable = false; // made blank for callers that lock it
    int mLevelCount = 0;
    std::vector<std::vector<std::uint32_t>> mLevels;
#ifdef VZ_GRAPHICS_HAS_FILEIO
    FileIO::InFile mPendingFile;
    std::shared_ptr<PictureDecoder::Job> mDecodeJob;

private:
    // Hands the arrived file to the decoder; true once the file has arrived (or failed).
    bool startDecode();
    void finishDecode();

public:
#endif

    // Device side, kept by the graphics manager: 0 until first drawn.
    int mDeviceId = 0;
    bool mDirty = true;
};

} // namespace VuroZiv::Graphics
