/*
 * Turns image files and blank sizes into textures with mip chains and tracks each from loading to
 * the device. A file texture waits in a pending set until its bytes arrive, is decoded by
 * PictureDecoder, and is then taken over by adopt on the main thread. Nothing moves by itself:
 * isReady and the two calls that walk the pending set drive these steps. Texels of a picture may
 * be dropped once sent, while textures created by size stay writable.
 */
#include "TextureImpl.h"

#include "ManagerImpl.h"

#include <VuroZiv/Assert.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <strings.h>

namespace VuroZiv::Graphics {

// 600 gives 1024, and 512 stays 512. n must not exceed 2^30, the largest power of two an int can
// hold.
int powerOfTwo(int n) {
    int p = 1;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

// 600 x 300 has 9 levels, ending at 2 x 1. Halving stops there because the height would become 0.
int mipLevelCount(int width, int height) {
    int levels = 1;
    while (width / 2 > 0 && height / 2 > 0) {
        width /= 2;
        height /= 2;
        ++levels;
    }
    return levels;
}

// An odd last column or row is left out: from 5 x 4 comes 2 x 2, and source column 4 is not read.
// The destination must have room for the halved size.
void buildMipLevel(const std::uint32_t* source, int sourceWidth, int sourceHeight,
                   std::uint32_t* destination) {
    int width = sourceWidth / 2;
    int height = sourceHeight / 2;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row0 = source + std::size_t(2 * y) * sourceWidth;
        const std::uint32_t* row1 = row0 + sourceWidth;
        for (int x = 0; x < width; ++x) {
            std::uint32_t a = row0[2 * x], b = row0[2 * x + 1], c = row1[2 * x], d = row1[2 * x + 1];
            std::uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // The sum is at most 4 * 255 + 2 = 1022, and 1022 / 4 = 255, so a channel cannot
                // spill into the next.
                std::uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) +
                                    ((d >> shift) & 0xFF) + 2;
                result |= (sum / 4) << shift;
            }
            destination[std::size_t(y) * width + x] = result;
        }
    }
}

Picture buildPicture(const unsigned char* data, std::size_t size, Picture::Kind kind) {
    if (kind == Picture::KIND_UNKNOWN) {
        // The length is tested first, so files shorter than 4 bytes are not read past their end
        // and go to the TGA reader.
        kind = (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) ? Picture::KIND_DDS : Picture::KIND_TGA;
    }
    Picture picture;
    DecodedImage image;
    const bool ok = (kind == Picture::KIND_DDS) ? readDds(data, size, &image) : readTga(data, size, &image);
    if (!ok) {
        picture.failed = true;
        return picture;
    }
    picture.imageWidth = image.width;
    picture.imageHeight = image.height;
    picture.textureWidth = powerOfTwo(image.width);
    picture.textureHeight = powerOfTwo(image.height);
    const int levels = mipLevelCount(image.width, image.height);
    picture.levels.resize(std::size_t(levels));
    std::vector<std::uint32_t>& top = picture.levels[0];
    // Rows without padding are moved over whole. Otherwise each row is copied without the texels
    // between width and stride, since a level is stored tightly packed.
    if (image.stride == image.width) {
        top = std::move(image.texels);
    } else {
        top.resize(std::size_t(image.width) * image.height);
        for (int y = 0; y < image.height; ++y) {
            std::copy_n(image.texels.data() + std::size_t(y) * image.stride, image.width,
                        top.data() + std::size_t(y) * image.width);
        }
        image.texels = {};
    }
    // Each level is made from the one above, so they must be built in this order. The shifted
    // sizes agree with the halving in buildMipLevel: 75 >> 1 is 37 in both.
    for (int level = 1; level < levels; ++level) {
        const int width = std::max(1, image.width >> level);
        const int height = std::max(1, image.height >> level);
        picture.levels[level].resize(std::size_t(width) * height);
        buildMipLevel(picture.levels[level - 1].data(), std::max(1, image.width >> (level - 1)),
                      std::max(1, image.height >> (level - 1)), picture.levels[level].data());
    }
    return picture;
}

namespace {

#ifdef VZ_GRAPHICS_HAS_FILEIO
// File textures still waiting for their picture. Textures are made and polled on the main thread only.
std::set<Texture::Impl*>& pendingTextures() {
    static std::set<Texture::Impl*> pending;
    return pending;
}
#endif

} // namespace

Texture::Impl::~Impl() {
#ifdef VZ_GRAPHICS_HAS_FILEIO
    // The set holds plain pointers, so a texture must leave it before it goes, or a later walk
    // would touch a dead object.
    pendingTextures().erase(this);
    if (mDecodeJob) {
        // The decoder reads the file's bytes, which go with this texture.
        PictureDecoder::instance().wait(*mDecodeJob);
    }
#endif
    // Textures can be destroyed while no manager exists, and then there is no device record to
    // drop.
    if (gManagerImpl) {
        gManagerImpl->forgetTexture(this);
    }
}

// Takes over a built picture, good or failed. A failed one has no levels, yet it still counts as
// ready, so that callers stop waiting and can ask isError.
void Texture::Impl::adopt(Picture picture) {
    if (gManagerImpl) {
        gManagerImpl->forgetTexture(this); // a device texture of the old size must not be reused
    }
    mImageWidth = picture.imageWidth;
    mImageHeight = picture.imageHeight;
    mTextureWidth = picture.textureWidth;
    mTextureHeight = picture.textureHeight;
    // The stored size is the picture's own, while the texture size is rounded up: 600 x 300 is
    // stored as such but addressed as 1024 x 512.
    mStoredWidth = picture.imageWidth;
    mStoredHeight = picture.imageHeight;
    mFailed = picture.failed;
    mLevels = std::move(picture.levels);
    mLevelCount = int(mLevels.size());
    mDirty = true;
    mReady = true;
    if (gManagerImpl && !mFailed && gManagerImpl->keepsTextures()) {
        // Sent now rather than when first drawn, so that the texels are freed as soon as they can be.
        gManagerImpl->prepareTexture(*this);
    }
}

// Image, texture and stored size are all the same here, with no rounding to a power of two. Every
// texel starts at 0, and mWritable keeps dropTexelsIfSent from freeing them.
void Texture::Impl::setBlank(int width, int height, bool mipmap) {
    mImageWidth = mTextureWidth = mStoredWidth = width;
    mImageHeight = mTextureHeight = mStoredHeight = height;
    mLevelCount = mipmap ? mipLevelCount(width, height) : 1;
    mLevels.assign(std::size_t(mLevelCount), {});
    for (int level = 0; level < levelCount(); ++level) {
        mLevels[level].assign(std::size_t(levelWidth(level)) * levelHeight(level), 0);
    }
    mWritable = true;
    mReady = true;
}

// Rebuilds every level below the top from level 0, overwriting anything written to them by hand. A
// failed picture has no levels, which the assertion lets through, as there is nothing to build.
void Texture::Impl::buildMipmaps() {
    VZ_ASSERT((hasTexels() || mLevelCount == 0) &&
              "Texture::buildMipmaps : the texels are on the device only.");
    for (int level = 1; level < levelCount(); ++level) {
        mLevels[level].resize(std::size_t(levelWidth(level)) * levelHeight(level));
        buildMipLevel(mLevels[level - 1].data(), levelWidth(level - 1), levelHeight(level - 1),
                      mLevels[level].data());
    }
    mDirty = true;
}

// Frees the texels only when the device has a texture, nothing is waiting to be sent and callers
// may not write to it. mLevelCount stays as it was.
void Texture::Impl::dropTexelsIfSent() {
    if (!mWritable && !mDirty && mDeviceId != 0) {
        mLevels = {};
    }
}

void Texture::Impl::decode(const unsigned char* data, std::size_t size, Kind kind) {
    adopt(buildPicture(data, size, kind));
}

#ifdef VZ_GRAPHICS_HAS_FILEIO
// Moves a file texture on without blocking. True means the file needs no more waiting, either
// because a decode job exists or because reading failed. Callers must therefore check mDecodeJob
// as well.
bool Texture::Impl::startDecode() {
    if (mDecodeJob) {
        return true;
    }
    if (!mPendingFile.isFinished()) {
        return false;
    }
    // A read error ends the wait: the texture becomes ready and failed, and leaves the pending set
    // without a job.
    if (mPendingFile.isError()) {
        mFailed = true;
        mReady = true;
        mPendingFile.release();
        pendingTextures().erase(this);
        return true;
    }
    mDecodeJob = std::make_shared<PictureDecoder::Job>();
    // The job points into the file's own bytes, so mPendingFile has to be kept until finishDecode.
    mDecodeJob->data = reinterpret_cast<const unsigned char*>(mPendingFile.data());
    mDecodeJob->size = std::size_t(mPendingFile.size());
    mDecodeJob->kind = mKind;
    PictureDecoder::instance().submit(mDecodeJob);
    return true;
}

// Call only when the job is done. Until then the worker may still be reading the file released
// here and writing the result.
void Texture::Impl::finishDecode() {
    std::shared_ptr<PictureDecoder::Job> job = std::move(mDecodeJob);
    mPendingFile.release();
    pendingTextures().erase(this);
    adopt(std::move(job->result));
}

void Texture::Impl::finishPendingDecodes() {
    // One picture at a time, each sent (and its texels freed) before the next is built: a screen that
    // preloads many pictures does not hold them all in memory at once.
    const std::set<Impl*> pending = pendingTextures();
    // Files that have not arrived are skipped, not waited for. A texture whose file failed has no
    // job left, hence the second test.
    for (Impl* texture : pending) {
        if (texture->startDecode() && texture->mDecodeJob) {
            PictureDecoder::instance().wait(*texture->mDecodeJob);
            texture->finishDecode();
        }
    }
}

void Texture::Impl::takeOverDecodedPictures() {
    // A copy: taking a picture over removes its texture from the set.
    const std::set<Impl*> pending = pendingTextures();
    for (Impl* texture : pending) {
        texture->isReady();
    }
}
#else
void Texture::Impl::finishPendingDecodes() {}
void Texture::Impl::takeOverDecodedPictures() {}
#endif

// Polling is what moves loading along: one call submits the job once the file has arrived, and a
// later one takes over the finished picture. It does not wait for the decoder, and after
// finishDecode has released the file only mReady is looked at.
bool Texture::Impl::isReady() {
#ifdef VZ_GRAPHICS_HAS_FILEIO
    if (mPendingFile && startDecode() && mDecodeJob && PictureDecoder::instance().isDone(*mDecodeJob)) {
        finishDecode();
    }
#endif
    return mReady;
}

Texture::Texture() = default;
Texture::Texture(Impl* adopted) : mImpl(adopted) {}
Texture::Texture(const Texture& other) = default;
Texture::Texture(Texture&& other) noexcept = default;
Texture& Texture::operator=(const Texture& other) = default;
Texture& Texture::operator=(Texture&& other) noexcept = default;
Texture::~Texture() = default;

Texture Texture::create(const char* fileName) {
    Texture texture(new Impl);
    Impl& impl = *texture.mImpl.pointer();
    std::size_t length = std::strlen(fileName);
    // The comparison ignores case, so "A.TGA" counts as a TGA file.
    auto endsWith = [&](const char* ending) {
        std::size_t n = std::strlen(ending);
        return length >= n && strcasecmp(fileName + length - n, ending) == 0;
    };
    if (endsWith(".tga")) {
        impl.mKind = Impl::KIND_TGA;
    } else if (endsWith(".dds")) {
        impl.mKind = Impl::KIND_DDS;
    }
#ifdef VZ_GRAPHICS_HAS_FILEIO
    // Only the file request is made here, and decoding starts when a later poll finds the file
    // complete.
    if (impl.mKind != Impl::KIND_UNKNOWN) {
        impl.mPendingFile = FileIO::InFile::create(fileName);
        pendingTextures().insert(&impl);
        return texture;
    }
#endif
    // A name with another ending, or a build without file access, gives a texture that is ready
    // and failed at once.
    impl.mFailed = true;
    impl.mReady = true;
    return texture;
}

// Decodes on the calling thread before returning, choosing the format by signature. A negative
// size is treated as 0.
Texture Texture::create(const void* fileImage, int size) {
    Texture texture(new Impl);
    texture.mImpl->decode(static_cast<const unsigned char*>(fileImage), std::size_t(std::max(size, 0)),
                          Impl::KIND_UNKNOWN);
    return texture;
}

Texture Texture::create(int width, int height, bool mipmap) {
    VZ_ASSERT(width > 0 && height > 0 && "Texture size must be positive.");
    Texture texture(new Impl);
    texture.mImpl->setBlank(width, height, mipmap);
    return texture;
}

void Texture::finishPendingDecodes() {
    Impl::finishPendingDecodes();
}

void Texture::startArrivedDecodes() {
    Impl::takeOverDecodedPictures();
}

// An empty handle is simply not ready.
bool Texture::isReady() const {
    return mImpl && mImpl->isReady();
}
bool Texture::isError() const {
    return mImpl->mFailed;
}
// For a file texture the sizes are filled in by adopt, so ask for them after isReady returns true.
int Texture::imageWidth() const {
    return mImpl->mImageWidth;
}
int Texture::imageHeight() const {
    return mImpl->mImageHeight;
}
int Texture::textureWidth() const {
    return mImpl->mTextureWidth;
}
int Texture::textureHeight() const {
    return mImpl->mTextureHeight;
}
int Texture::levelCount() const {
    return mImpl->levelCount();
}
int Texture::levelWidth(int level) const {
    return mImpl->levelWidth(level);
}
int Texture::levelHeight(int level) const {
    return mImpl->levelHeight(level);
}
int Texture::deviceId() const {
    return mImpl->mDeviceId;
}

std::uint32_t* Texture::lock(int* pitch, int level) {
    return lock(pitch, level, 0, 0, levelWidth(level), levelHeight(level));
}

// Returns the rectangle's first texel, while the pitch is that of the whole level in bytes. In a
// level 64 wide, x = 3 and y = 2 give offset 2 * 64 + 3 = 131 and a pitch of 256.
std::uint32_t* Texture::lock(int* pitch, int level, int x, int y, int width, int height) {
    Impl& impl = mImpl.get();
    VZ_ASSERT(level >= 0 && level < impl.levelCount() && "Texture::lock : no such level.");
    VZ_ASSERT(x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= impl.levelWidth(level) &&
              y + height <= impl.levelHeight(level) && "Texture::lock : rectangle out of the texture.");
    VZ_ASSERT(impl.hasTexels() && "Texture::lock : the texels of a picture are on the device only.");
    *pitch = impl.levelWidth(level) * 4;
    return impl.mLevels[level].data() + std::size_t(y) * impl.levelWidth(level) + x;
}

void Texture::unlock(int level) {
    Impl& impl = mImpl.get();
    VZ_ASSERT(level >= 0 && level < impl.levelCount() && "Texture::unlock : no such level.");
    // Marks the texture as a whole as changed. Lower levels are not rebuilt here; buildMipmaps
    // does that.
    impl.mDirty = true;
}

void Texture::buildMipmaps() {
    mImpl->buildMipmaps();
}

// Returns null, where lock would assert, for a level that does not exist or texels no longer held
// in memory.
const std::uint32_t* Texture::texels(int level) const {
    Impl& impl = mImpl.get();
    if (level < 0 || level >= impl.levelCount() || !impl.hasTexels()) {
        return nullptr;
    }
    return impl.mLevels[level].data();
}

void Texture::release() {
    mImpl.release();
}

} // namespace VuroZiv::Graphics
