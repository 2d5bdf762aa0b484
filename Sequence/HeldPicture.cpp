/*
 * Pairs a taken picture with one release: mServices doubles as the held flag, so a move empties
 * its source and handOver() leaves the destructor nothing to release.
 */
#include "Sequence/HeldPicture.h"

#include "Sequence/ScreenServices.h"

#include <VuroZiv/Assert.h>

#include <utility>

namespace Sequence {

HeldPicture::HeldPicture(ScreenServices& services, int index) : mServices(&services), mIndex(index) {
    services.picture(index);
}

HeldPicture::HeldPicture(HeldPicture&& other) noexcept
    : mServices(std::exchange(other.mServices, nullptr)), mIndex(other.mIndex) {}

HeldPicture& HeldPicture::operator=(HeldPicture&& other) noexcept {
    if (this != &other) {
        // Must come before the members are overwritten: the release needs the old services and
        // index.
        reset();
        mServices = std::exchange(other.mServices, nullptr);
        mIndex = other.mIndex;
    }
    return *this;
}

HeldPicture::~HeldPicture() {
    reset();
}

VuroZiv::Graphics::Texture& HeldPicture::texture() const {
    VZ_ASSERT(mServices && "HeldPicture : no picture is held.");
    return mServices->picture(mIndex);
}

void HeldPicture::refresh() const {
    if (mServices) {
        mServices->picture(mIndex);
    }
}

void HeldPicture::reset() {
    if (mServices) {
        // Cleared before the call, so a repeated reset() releases nothing twice.
        std::exchange(mServices, nullptr)->releasePicture(mIndex);
    }
}

} // namespace Sequence
