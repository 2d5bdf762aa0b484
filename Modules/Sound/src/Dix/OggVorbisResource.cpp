/*
 * Owns the libvorbisfile handle: close() clears and deletes it, and may be called again because
 * the pointer is then null.
 */
#include <VuroZiv/Sound/Dix/OggVorbisResource.h>

#include <vorbis/vorbisfile.h>

namespace Dix {

OggVorbisResource::~OggVorbisResource() {
    OggVorbisResource::close();
}

void OggVorbisResource::close() {
    if (mFile) {
        ov_clear(mFile);
        delete mFile;
        mFile = nullptr;
    }
    mOpened = false;
}

OggVorbis_File* OggVorbisResource::file() {
    return mFile;
}

} // namespace Dix
