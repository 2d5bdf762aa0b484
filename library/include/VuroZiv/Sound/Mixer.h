#pragma once

#include <VuroZiv/ReferenceType.h>

#include <cstdint>

namespace VuroZiv::Sound {

class SecondaryBuffer;

// Something that wants a call every poll interval while its mixer is in manual polling mode (tests drive the
// clock themselves instead of waiting on real time).
class Poller {
public:
    virtual void poll() = 0;

protected:
    ~Poller() = default;
};

// The software mixer behind one audio output: every playing secondary buffer is resampled to the output's
// rate and channel count, scaled by its volume and summed, with the sum clipped to 16 bits. The output's
// callback calls render(); render never blocks and never allocates. An empty handle means "no device".
class Mixer {
public:
    // The most buffers one mixer plays at once; creating more fails.
    static constexpr int MAX_BUFFERS = 64;

    // A mixer with no output attached: frames come out only when someone calls render().
    static Mixer create(int rate, int channels, int maxFramesPerRender);

    Mixer();
    Mixer(const Mixer&);
    Mixer& operator=(const Mixer&);
    ~Mixer();

    int rate() const;
    int channels() const;

    // Mixes `frames` frames of interleaved signed 16-bit samples (channels() per frame) into out.
    void render(std::int16_t* out, int frames);

    // A looping PCM ring of `bytes` bytes of 16-bit samples, stopped, silent, cursor at 0; an empty handle
    // when the format is unusable or every slot is taken.
    SecondaryBuffer createBuffer(int channels, int rate, int bytes);

    // In manual polling mode stream players do not start refill threads; they register as pollers and the
    // owner of the clock calls pollAll() once per poll interval.
    void setManualPolling(bool manual);
    bool isManualPolling() const;
    void addPoller(Poller* poller);
    void removePoller(Poller* poller);
    void pollAll();

    explicit operator bool() const { return static_cast<bool>(mImpl); }
    bool operator==(const Mixer& other) const { return mImpl == other.mImpl; }

    class Impl;

private:
    explicit Mixer(Impl* impl);
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Sound
