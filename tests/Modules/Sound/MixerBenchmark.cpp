// The mixer's cost per second of sound with the game's busiest ordinary load: one music track, seven effects
// or voices and four menu-move voices. The "cpu_per_audio_second" counter is CPU seconds spent per second of
// sound produced (a fraction of real time).
#include "OggFixture.h"

#include <VuroZiv/Sound/Dix/OggDecoder.h>
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>
#include <VuroZiv/Sound/Dix/StreamPlayer.h>
#include <VuroZiv/Sound/Mixer.h>
#include <VuroZiv/Sound/SecondaryBuffer.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using VuroZiv::Sound::Mixer;
using VuroZiv::Sound::SecondaryBuffer;

constexpr int OUTPUT_RATE = 44100;
constexpr int CHUNK = 1024;

struct VoiceFormat {
    int channels, rate;
};
// Music in stereo, effects and voices in mono at the rates the content uses.
const VoiceFormat LOAD[12] = {{2, 44100}, {1, 44100}, {1, 44100}, {1, 22050}, {1, 48000}, {1, 44100},
                              {1, 22050}, {1, 44100}, {1, 44100}, {1, 44100}, {1, 44100}, {1, 44100}};

void setRate(benchmark::State& state) {
    state.counters["cpu_per_audio_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Mixing alone: twelve playing one-second rings, one second of output per iteration.
void MixTwelveVoices(benchmark::State& state) {
    Mixer mixer = Mixer::create(OUTPUT_RATE, 2, CHUNK);
    std::vector<SecondaryBuffer> buffers;
    for (const auto& f : LOAD) {
        SecondaryBuffer b = mixer.createBuffer(f.channels, f.rate, f.channels * 2 * f.rate);
        auto* s = reinterpret_cast<std::int16_t*>(b.lock(0, b.bytes()));
        for (int i = 0; i < f.rate * f.channels; ++i) {
            s[i] = static_cast<std::int16_t>(
                6000 * std::sin(2 * std::numbers::pi * 440.0 * (i / f.channels) / f.rate));
        }
        b.unlock();
        b.setVolume(-300);
        b.play();
        buffers.push_back(b);
    }
    std::vector<std::int16_t> out(CHUNK * 2);
    for (auto _ : state) {
        for (int done = 0; done < OUTPUT_RATE; done += CHUNK) {
            mixer.render(out.data(), std::min(CHUNK, OUTPUT_RATE - done));
        }
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state);
}
BENCHMARK(MixTwelveVoices)->Unit(benchmark::kMillisecond);

// Mixing plus the voices' own work: decoding the Ogg streams into the rings every half second and ending and
// restarting effects, with the polls every 100 ms run on this thread.
void MixAndStreamTwelveVoices(benchmark::State& state) {
    Mixer mixer = Mixer::create(OUTPUT_RATE, 2, CHUNK);
    mixer.setManualPolling(true);
    std::vector<std::unique_ptr<Dix::StreamPlayer>> voices;
    for (int v = 0; v < 12; ++v) {
        const auto& f = LOAD[v];
        const double seconds = v == 0 ? 30.0 : v < 8 ? 1.5 : 0.3;
        const std::vector<char> file = SoundTest::encodeTone({.seconds = seconds,
                                                              .frequency = 220.0 + 40 * v,
                                                              .rate = f.rate,
                                                              .channels = f.channels,
                                                              .serial = v + 1});
        Dix::sp<Dix::OggDecoder> decoder(new Dix::OggDecoder());
        decoder->open(
            Dix::sp<Dix::OggVorbisResource>(new Dix::OggVorbisMemory("b.ogg", file.data(), file.size())));
        auto voice = std::make_unique<Dix::StreamPlayer>();
        voice->setDevice(mixer);
        voice->prepare(decoder);
        voice->decoder()->setLoop(v == 0);
        voices.push_back(std::move(voice));
    }
    std::vector<std::int16_t> out(OUTPUT_RATE / 10 * 2);
    for (auto _ : state) {
        for (int tenth = 0; tenth < 10; ++tenth) {
            for (auto& voice : voices) {
                voice->play(); // ended effects start again; playing ones carry on
            }
            mixer.render(out.data(), OUTPUT_RATE / 10);
            mixer.pollAll();
        }
        benchmark::DoNotOptimize(out.data());
    }
    setRate(state);
    voices.clear();
    mixer.setManualPolling(false);
}
BENCHMARK(MixAndStreamTwelveVoices)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
