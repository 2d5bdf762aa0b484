/*
 * Renders mixers straight into vectors, with no audio device, and judges the sound by its peak,
 * its zero crossings or an exact comparison with the source. The main path is to create a mixer,
 * fill a one-second ring with a sine, play it, render, then look at the output and at the ring's
 * cursor. Shorter tests cover buffer slots running out and refused sizes or lock ranges. A cursor
 * counts bytes while render counts frames, so expected positions are multiplied by the frame size.
 */
#include "OggFixture.h"

#include <VuroZiv/Sound/Mixer.h>
#include <VuroZiv/Sound/SecondaryBuffer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using VuroZiv::Sound::Mixer;
using VuroZiv::Sound::SecondaryBuffer;

// A buffer of one second holding a sine of `frequency` Hz at `amplitude` on every channel.
SecondaryBuffer sineBuffer(Mixer& mixer, int channels, int rate, double frequency, double amplitude) {
    SecondaryBuffer buffer = mixer.createBuffer(channels, rate, rate * channels * 2);
    auto* samples = reinterpret_cast<std::int16_t*>(buffer.lock(0, buffer.bytes()));
    for (int i = 0; i < rate; ++i) {
        const double v = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        for (int c = 0; c < channels; ++c) {
            samples[i * channels + c] = static_cast<std::int16_t>(std::lround(v));
        }
    }
    buffer.unlock();
    return buffer;
}

int zeroCrossings(const std::vector<std::int16_t>& samples, int channels, int channel) {
    int crossings = 0;
    // Starts at the channel's second frame and compares with the frame before, so an empty or
    // one-frame vector gives 0. Zero counts as positive: falling to exactly 0 from above is no
    // crossing.
    for (std::size_t i = channel + channels; i < samples.size(); i += channels) {
        if ((samples[i - channels] < 0) != (samples[i] < 0)) {
            ++crossings;
        }
    }
    return crossings;
}

int peak(const std::vector<std::int16_t>& samples) {
    int p = 0;
    for (auto s : samples) {
        p = std::max(p, std::abs(static_cast<int>(s)));
    }
    return p;
}

TEST(Mixer, ConvertsRateAndChannelsToTheOutput) {
    struct Case {
        int bufferChannels, bufferRate, outputChannels, outputRate;
    };
    const Case cases[] = {
        {1, 44100, 2, 44100}, {1, 22050, 2, 44100}, {2, 48000, 2, 44100},
        {2, 44100, 1, 22050}, {1, 11025, 1, 48000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bufferChannels << "ch " << c.bufferRate << " Hz -> "
                                        << c.outputChannels << "ch " << c.outputRate << " Hz");
        Mixer mixer = Mixer::create(c.outputRate, c.outputChannels, 512);
        SecondaryBuffer buffer = sineBuffer(mixer, c.bufferChannels, c.bufferRate, 300.0, 10000.0);
        buffer.play();
        std::vector<std::int16_t> out(static_cast<std::size_t>(c.outputRate) * c.outputChannels);
        mixer.render(out.data(), c.outputRate); // one second, in several passes
        for (int ch = 0; ch < c.outputChannels; ++ch) {
            // A sine crosses zero twice a period, so 300 Hz gives 600 a second; the margin covers
            // crossings that fall right at either end.
            EXPECT_NEAR(zeroCrossings(out, c.outputChannels, ch), 600, 2); // still 300 Hz
        }
        EXPECT_NEAR(peak(out), 10000, 100);
        // After exactly one second of output the cursor has gone round the ring once.
        const int position = buffer.currentPosition();
        // The cursor may stand just past the start or just short of the end, so the shorter way
        // round the ring is measured: 88198 of 88200 bytes is 2 bytes away, one mono frame.
        EXPECT_LE(std::min(position, buffer.bytes() - position), buffer.blockAlign());
    }
}

TEST(Mixer, SameFormatPassesSamplesThroughExactly) {
    Mixer mixer = Mixer::create(44100, 2, 256);
    SecondaryBuffer buffer = sineBuffer(mixer, 2, 44100, 441.0, 12345.0);
    const auto* ring = reinterpret_cast<const std::int16_t*>(buffer.lock(0, buffer.bytes()));
    buffer.unlock();
    buffer.play();
    // 2000 frames is no multiple of the 256 given to create, so the exact match has to hold for an
    // uneven length too.
    std::vector<std::int16_t> out(2000 * 2);
    mixer.render(out.data(), 2000);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), ring));
    EXPECT_EQ(buffer.currentPosition(), 2000 * 4);
}

TEST(Mixer, VolumeAndClipping) {
    Mixer mixer = Mixer::create(44100, 1, 1024);
    SecondaryBuffer a = sineBuffer(mixer, 1, 44100, 100.0, 30000.0);
    SecondaryBuffer b = sineBuffer(mixer, 1, 44100, 100.0, 30000.0);
    // A tenth of a second is ten whole periods of 100 Hz. When b starts after the first render, a
    // is at phase zero again, so the waves add crest on crest, up to 60000.
    std::vector<std::int16_t> out(4410);

    a.play();
    a.setVolume(-600); // 6 dB down: about half
    mixer.render(out.data(), 4410);
    // Volume is in hundredths of a decibel: -600 is a factor of 10^(-600/2000), about 0.501, so
    // the peak is near 15036.
    EXPECT_NEAR(peak(out), 30000 * std::pow(10.0, -0.3), 50);
    EXPECT_EQ(a.volume(), -600);

    a.setVolume(0);
    b.play();
    mixer.render(out.data(), 4410);
    // Two full waves add past the 16-bit range: the sum is held at the limits instead of wrapping round.
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767);
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32768);
    for (std::size_t i = 1; i < out.size(); ++i) {
        // The summed sine moves by at most about 855 from one sample to the next, while a wrapped
        // value would jump by about 65536.
        ASSERT_LT(std::abs(out[i] - out[i - 1]), 2000) << "wrapped at " << i;
    }

    a.setVolume(-10000);
    b.setVolume(-20000); // held at silence
    EXPECT_EQ(b.volume(), -10000);
    mixer.render(out.data(), 4410);
    EXPECT_EQ(peak(out), 0);
}

TEST(Mixer, StoppedAndReleasedBuffersAreNotMixed) {
    Mixer mixer = Mixer::create(44100, 2, 1024);
    std::vector<std::int16_t> out(441 * 2);
    {
        SecondaryBuffer buffer = sineBuffer(mixer, 1, 44100, 441.0, 8000.0);
        buffer.play();
        buffer.play(); // no restart
        mixer.render(out.data(), 441);
        EXPECT_GT(peak(out), 7000);
        EXPECT_EQ(buffer.currentPosition(), 441 * 2);
        buffer.stop();
        mixer.render(out.data(), 441);
        EXPECT_EQ(peak(out), 0);
        EXPECT_EQ(buffer.currentPosition(), 441 * 2); // stop keeps the cursor
        // Playing again before the scope ends makes the release, not the earlier stop, the cause
        // of the silence checked below.
        buffer.play();
    }
    mixer.render(out.data(), 441);
    EXPECT_EQ(peak(out), 0);
}

TEST(Mixer, SlotsRunOutAndComeBack) {
    Mixer mixer = Mixer::create(44100, 2, 64);
    std::vector<SecondaryBuffer> buffers;
    for (int i = 0; i < Mixer::MAX_BUFFERS; ++i) {
        buffers.push_back(mixer.createBuffer(1, 44100, 100));
        ASSERT_TRUE(buffers.back());
    }
    EXPECT_FALSE(mixer.createBuffer(1, 44100, 100));
    // Dropping the last handle to a buffer gives its slot back, which lets the next create
    // succeed.
    buffers.pop_back();
    EXPECT_TRUE(mixer.createBuffer(1, 44100, 100));
}

TEST(Mixer, RejectsUnusableBuffers) {
    Mixer mixer = Mixer::create(44100, 2, 64);
    EXPECT_FALSE(mixer.createBuffer(0, 44100, 100));
    EXPECT_FALSE(mixer.createBuffer(2, 44100, 101)); // not whole frames
    EXPECT_FALSE(mixer.createBuffer(1, 0, 100));
    EXPECT_FALSE(mixer.createBuffer(1, 44100, 0));
    SecondaryBuffer buffer = mixer.createBuffer(2, 44100, 400);
    // 200 + 201 ends one byte past the 400, and the next range starts before 0; 200 + 200 ends
    // exactly at the end and is accepted.
    EXPECT_EQ(buffer.lock(200, 201), nullptr);
    EXPECT_EQ(buffer.lock(-4, 8), nullptr);
    EXPECT_NE(buffer.lock(200, 200), nullptr);
    buffer.unlock();
}

} // namespace
