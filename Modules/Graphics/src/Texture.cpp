#include "TextureImpl.h"

#include "ManagerImpl.h"

#include <VuroZiv/Assert.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace VuroZiv::Graphics {

int powerOfTwo(int n) {
    int p = 1;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

int mipLevelCount(int width, int height) {
    int levels = 1;
    while (width / 2 > 0 && height / 2 > 0) {
        width /= 2;
        height /= 2;
        ++levels;
    }
    return levels;
}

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
                std::uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) +
                                    ((d >> shift) & 0xFF) + 2;
                result |= (sum / 4) << shift;
            }
            destination[std::size_t(y) * width + x] = result;
        }
    }
}

Texture::Impl::~Impl() {
    if (gManagerImpl) {
        gManagerImpl->forgetTexture(this);
    }
}

void Texture::Impl::setImage(const DecodedImage& image) {
    if (gManagerImpl) {
        gManagerImpl->forgetTexture(this); // a device texture of the old size must not be reused
    }
    mImageWidth = image.width;
    mImageHeight = image.height;
    mTextureWidth = powerOfTwo(image.width);
    mTextureHeight = powerOfTwo(image.height);
    mLevels.assign(mipLevelCount(mTextureWidth, mTextureHeight), {});
    std::vector<std::uint32_t>& top = mLevels[0];
    top.assign(std::size_t(mTextureWidth) * mTextureHeight, 0);
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(image.texels.data() + std::size_t(y) * image.width, image.width,
                    top.data() + std::size_t(y) * mTextureWidth);
    }
    buildMipmaps();
}

void Texture::Impl::setBlank(int width, int height, bool mipmap) {
    mImageWidth = mTextureWidth = width;
    mImageHeight = mTextureHeight = height;
    mLevels.assign(mipmap ? mipLevelCount(width, height) : 1, {});
    for (int level = 0; level < levelCount(); ++level) {
        mLevels[level].assign(std::size_t(levelWidth(level)) * levelHeight(level), 0);
    }
    mReady = true;
}

void Texture::Impl::buildMipmaps() {
    for (int level = 1; level < levelCount(); ++level) {
        mLevels[level].resize(std::size_t(levelWidth(level)) * levelHeight(level));
        buildMipLevel(mLevels[level - 1].data(), levelWidth(level - 1), levelHeight(level - 1),
                      mLevels[level].data());
    }
    mDirty = true;
}

void Texture::Impl::decode(const unsigned char* data, std::size_t size, Kind kind) {
    if (kind == KIND_UNKNOWN) {
        kind = (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) ? KIND_DDS : KIND_TGA;
    }
    DecodedImage image;
    bool ok = (kind == KIND_DDS) ? readDds(data, size, &image) : readTga(data, size, &image);
    if (ok) {
        setImage(image);
    } else {
        mFailed = true;
    }
    mReady = true;
}

bool Texture::Impl::isReady() {
#ifdef VZ_GRAPHICS_HAS_FILEIO
    if (mPendingFile) {
        if (!mPendingFile.isFinished()) {
            return false;
        }
        if (mPendingFile.isError()) {
            mFailed = true;
            mReady = true;
        } else {
            decode(reinterpret_cast<const unsigned char*>(mPendingFile.data()),
                   std::size_t(mPendingFile.size()), mKind);
        }
        mPendingFile.release();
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
    if (impl.mKind != Impl::KIND_UNKNOWN) {
        impl.mPendingFile = FileIO::InFile::create(fileName);
        return texture;
    }
#endif
    impl.mFailed = true;
    impl.mReady = true;
    return texture;
}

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

bool Texture::isReady() const {
    return mImpl && mImpl->isReady();
}
bool Texture::isError() const {
    return mImpl->mFailed;
}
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

std::uint32_t* Texture::lock(int* pitch, int level, int x, int y, int width, int height) {
    Impl& impl = mImpl.get();
    VZ_ASSERT(level >= 0 && level < impl.levelCount() && "Texture::lock : no such level.");
    VZ_ASSERT(x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= impl.levelWidth(level) &&
              y + height <= impl.levelHeight(level) && "Texture::lock : rectangle out of the texture.");
    *pitch = impl.levelWidth(level) * 4;
    return impl.mLevels[level].data() + std::size_t(y) * impl.levelWidth(level) + x;
}

void Texture::unlock(int level) {
    Impl& impl = mImpl.get();
    VZ_ASSERT(level >= 0 && level < impl.levelCount() && "Texture::unlock : no such level.");
    impl.mDirty = true;
}

void Texture::buildMipmaps() {
    mImpl->buildMipmaps();
}

const std::uint32_t* Texture::texels(int level) const {
    Impl& impl = mImpl.get();
    if (level < 0 || level >= impl.levelCount()) {
        return nullptr;
    }
    return impl.mLevels[level].data();
}

void Texture::release() {
    mImpl.release();
}

} // namespace VuroZiv::Graphics
