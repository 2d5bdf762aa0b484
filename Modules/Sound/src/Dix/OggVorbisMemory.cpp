/*
 * Decodes Ogg Vorbis out of a block of memory by giving libvorbisfile callbacks in place of a
 * file. A constructor gets the bytes, from the replaceable loader or by copying the caller's
 * block, and openStream() then starts a decoder whose callbacks move mPosition through mData. The
 * object's own address is the callbacks' data source, so the object must stay in place while its
 * stream is open. clone() hands on the bytes but opens a decoder and a position of its own.
 */
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>

#include <vorbis/vorbisfile.h>

#include <VuroZiv/FileIO/InFile.h>
#include <VuroZiv/FileIO/Manager.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace Dix {

namespace {

// The whole file through the file service, waiting for the loader.
bool loadThroughFileService(std::string_view name, sp<char>& bytes, std::size_t& size) {
    if (!VuroZiv::FileIO::Manager::exists()) {
        return false;
    }
    VuroZiv::FileIO::InFile file = VuroZiv::FileIO::InFile::create(std::string(name));
    // Blocks the calling thread until the load has finished or failed, looking again about every
    // millisecond.
    while (!file.isFinished()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (file.isError() || !file.data() || file.size() < 0) {
        return false;
    }
    size = static_cast<std::size_t>(file.size());
    // An empty file still gets one byte, so bytes is not null while size stays 0.
    bytes = sp<char>(new char[size > 0 ? size : 1], true);
    std::memcpy(bytes.get(), file.data(), size);
    return true;
}

std::atomic<OggVorbisMemory::FileLoader> gFileLoader{&loadThroughFileService};

} // namespace

void OggVorbisMemory::setFileLoader(FileLoader loader) {
    // A null loader puts the built-in one back, so the pointer is never null when a constructor
    // calls it.
    gFileLoader.store(loader ? loader : &loadThroughFileService);
}

OggVorbisMemory::OggVorbisMemory(std::string_view name) {
    sp<char> bytes;
    std::size_t size = 0;
    // A failed load or open throws nothing: the object is left closed, with mOpened false.
    if (!gFileLoader.load()(name, bytes, size)) {
        close();
        return;
    }
    mData = bytes;
    mSize = size;
    if (!openStream()) {
        close();
        return;
    }
    setName(name);
    mOpened = true;
}

OggVorbisMemory::OggVorbisMemory(std::string_view name, const void* bytes, std::size_t size) {
    mData = sp<char>(new char[size > 0 ? size : 1], true);
    if (size > 0) {
        std::memcpy(mData.get(), bytes, size);
    }
    mSize = size;
    if (!openStream()) {
        close();
        return;
    }
    setName(name);
    mOpened = true;
}

OggVorbisMemory::~OggVorbisMemory() {
    OggVorbisMemory::close();
}

void OggVorbisMemory::close() {
    // The decoder reads through this object, so it is cleared before the bytes are let go.
    OggVorbisResource::close();
    mData.reset();
    mSize = 0;
    mPosition = 0;
}

sp<OggVorbisResource> OggVorbisMemory::clone() const {
    if (!mOpened) {
        return {};
    }
    sp<OggVorbisMemory> copy(new OggVorbisMemory());
    copy->setName(mName);
    copy->mData = mData;
    copy->mSize = mSize;
    // The copy starts at the beginning of the stream, wherever this object has got to, because
    // openStream() sets the position to 0.
    if (!copy->openStream()) {
        return {};
    }
    copy->mOpened = true;
    return copy;
}

void OggVorbisMemory::setName(std::string_view name) {
    // A longer name is cut so that the closing zero still fits.
    const std::size_t n = std::min(name.size(), sizeof(mName) - 1);
    std::memcpy(mName, name.data(), n);
    mName[n] = '\0';
}

bool OggVorbisMemory::openStream() {
    mPosition = 0;
    const ov_callbacks callbacks{&readCallback, &seekCallback, &closeCallback, &tellCallback};
    auto* file = new OggVorbis_File();
    if (ov_open_callbacks(this, file, nullptr, 0, callbacks) != 0) {
        delete file; // a failed open leaves nothing to clear
        return false;
    }
    mFile = file;
    return true;
}

std::size_t OggVorbisMemory::readCallback(void* destination, std::size_t itemSize, std::size_t itemCount,
                                          void* self) {
    auto* memory = static_cast<OggVorbisMemory*>(self);
    if (!destination || itemSize == 0) {
        return 0;
    }
    // Only whole items are copied: with 10 bytes left and items of 4, a request for 5 gives 2
    // items, and the last 2 bytes stay unread. mPosition never passes mSize, so the subtraction
    // cannot wrap.
    const std::size_t items = std::min(itemCount, (memory->mSize - memory->mPosition) / itemSize);
    std::memcpy(destination, memory->mData.get() + memory->mPosition, items * itemSize);
    memory->mPosition += items * itemSize;
    return items;
}

int OggVorbisMemory::seekCallback(void* self, std::int64_t offset, int whence) {
    auto* memory = static_cast<OggVorbisMemory*>(self);
    std::int64_t base = 0;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<std::int64_t>(memory->mPosition);
        break;
    case SEEK_END:
        base = static_cast<std::int64_t>(memory->mSize);
        break;
    default:
        return -1;
    }
    const auto size = static_cast<std::int64_t>(memory->mSize);
    std::int64_t target = 0;
    // A sum that overflows becomes a target just outside the data, so the range checks below
    // handle it like other bad seeks.
    if (__builtin_add_overflow(base, offset, &target)) {
        target = offset > 0 ? size + 1 : -1;
    }
    // A seek outside the data fails but still moves to the nearer end, which keeps mPosition
    // within 0 to mSize. The end itself is a valid target: for 100 bytes, SEEK_END with 0 gives
    // 100 and with -20 gives 80.
    if (target < 0) {
        memory->mPosition = 0;
        return -1;
    }
    if (target > size) {
        memory->mPosition = memory->mSize;
        return -1;
    }
    memory->mPosition = static_cast<std::size_t>(target);
    return 0;
}

// mData owns the bytes, so there is nothing to release when libvorbisfile closes its source.
int OggVorbisMemory::closeCallback(void*) {
    return 0;
}

long OggVorbisMemory::tellCallback(void* self) {
    return static_cast<long>(static_cast<OggVorbisMemory*>(self)->mPosition);
}

} // namespace Dix
