#pragma once

#include <VuroZiv/ReferenceType.h>

namespace VuroZiv::Sound {

// One voice of the mixer: a looping ring of 16-bit PCM with a play cursor. Writers lock a range, fill it and
// unlock; the mixer reads the ring while it plays. The last handle detaches the buffer from its mixer,
// waiting for a mix pass in progress to finish.
class SecondaryBuffer {
public:
    SecondaryBuffer();
    SecondaryBuffer(const SecondaryBuffer&);
    SecondaryBuffer& operator=(const SecondaryBuffer&);
    ~SecondaryBuffer();

    int channels() const;
    int rate() const;
    int bytes() const;
    int blockAlign() const { return channels() * 2; }

    // The bytes offset … offset + size − 1 for writing, or nullptr when the range does not lie inside the
    // ring. unlock() publishes what was written to the mixer.
    char* lock(int offset, int size);
    void unlock();

    // Plays from the current position, looping; playing a playing buffer changes nothing.
    void play();
    // Stops at the current position. When stop() returns the mixer no longer reads the ring.
    void stop();
    bool isPlaying() const;

    // Hundredths of a decibel, -10000 (silent) … 0 (full volume).
    void setVolume(int hundredthsOfDecibel);
    int volume() const;

    // The play cursor in bytes, a multiple of the block align.
    int currentPosition() const;
    void setCurrentPosition(int byteOffset);

    explicit operator bool() const { return static_cast<bool>(mImpl); }

    class Impl;

private:
    friend class Mixer;
    explicit SecondaryBuffer(Impl* impl);
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Sound
