/*
 * Tests the path from Ogg bytes to heard sound: a memory stream with the library's read and seek
 * callbacks, a decoder on top of it, and a player that streams the decoder into a one-second ring
 * of the mixer. Expected samples come from decoding the same file directly, and the buffers run at
 * volume 0 and the mixer's own rate wherever an exact match is asked for. Player tests advance a
 * manual clock, so time passes only as sound is rendered and the results don't depend on the
 * machine's speed. Named files are tested both through a replaced loader and through an archive
 * opened by the file service.
 */
#include "OggFixture.h"

#include <VuroZiv/Sound/Dix/OggDecoder.h>
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>
#include <VuroZiv/Sound/Dix/StreamPlayer.h>

#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Threading/Manager.h>

#include <ArchiveWriter.h>
#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace Dix;
using SoundTest::Tone;

sp<OggVorbisMemory> memoryOf(const std::vector<char>& file) {
    return sp<OggVorbisMemory>(new OggVorbisMemory("test.ogg", file.data(), file.size()));
}

// The result of open is ignored here; a stream that failed to open shows up later, when the
// decoder is asked isOpened or given to prepare.
sp<OggDecoder> decoderOf(const std::vector<char>& file) {
    sp<OggDecoder> decoder(new OggDecoder());
    decoder->open(memoryOf(file));
    return decoder;
}

TEST(OggVorbisMemory, SeekCallbackRules) {
    const std::vector<char> file = SoundTest::encodeTone({.seconds = 0.1});
    OggVorbisMemory memory("m.ogg", file.data(), file.size());
    ASSERT_TRUE(memory.isOpened());
    const auto size = static_cast<std::int64_t>(file.size());
    // `position` is where the stream must stand afterwards, also for calls that fail: from 10, a
    // step of -11 returns -1 and leaves it at 0.
    struct Case {
        std::int64_t start, offset;
        int whence, result;
        std::int64_t position;
    };
    const Case cases[] = {
        {10, 5, SEEK_SET, 0, 5},
        {10, 5, SEEK_CUR, 0, 15},
        {10, -3, SEEK_END, 0, size - 3},
        {10, 0, SEEK_END, 0, size},          // the very end is inside
        {10, -11, SEEK_CUR, -1, 0},          // before the start: held at 0
        {10, 1, SEEK_END, -1, size},         // past the end: held at the end
        {10, INT64_MAX, SEEK_CUR, -1, size}, // no overflow
        {10, 4, 7, -1, 10},                  // unknown whence: position kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.offset << " " << c.whence);
        // Each case first seeks to its own start, so it doesn't depend on where the case before it
        // ended.
        OggVorbisMemory::seekCallback(&memory, c.start, SEEK_SET);
        EXPECT_EQ(OggVorbisMemory::seekCallback(&memory, c.offset, c.whence), c.result);
        EXPECT_EQ(static_cast<std::int64_t>(memory.position()), c.position);
        EXPECT_EQ(OggVorbisMemory::tellCallback(&memory), c.position);
    }
}

TEST(OggVorbisMemory, ReadCallbackCopiesWholeItemsOnly) {
    const std::vector<char> file = SoundTest::encodeTone({.seconds = 0.1});
    OggVorbisMemory memory("m.ogg", file.data(), file.size());
    char out[64];
    OggVorbisMemory::seekCallback(&memory, -10, SEEK_END);
    EXPECT_EQ(OggVorbisMemory::readCallback(out, 4, 16, &memory), 2u); // 10 bytes left: two items of 4
    EXPECT_EQ(std::memcmp(out, file.data() + file.size() - 10, 8), 0);
    // The two bytes that make no whole item stay unread, and the next read returns 0 items.
    EXPECT_EQ(memory.position(), file.size() - 2);
    EXPECT_EQ(OggVorbisMemory::readCallback(out, 4, 16, &memory), 0u);
    EXPECT_EQ(OggVorbisMemory::readCallback(nullptr, 1, 1, &memory), 0u);
    EXPECT_EQ(OggVorbisMemory::readCallback(out, 0, 1, &memory), 0u);
    EXPECT_EQ(OggVorbisMemory::closeCallback(&memory), 0);
}

TEST(OggVorbisMemory, BadDataAndClones) {
    // Begins with the real Ogg page mark, so checking the first four bytes alone would not be
    // enough to refuse it.
    const char junk[] = "OggS but not really an Ogg Vorbis file at all";
    OggVorbisMemory bad("bad.ogg", junk, sizeof junk);
    EXPECT_FALSE(bad.isOpened());
    EXPECT_EQ(bad.size(), 0u);
    EXPECT_FALSE(bad.clone());
    OggVorbisMemory empty("empty.ogg", nullptr, 0);
    EXPECT_FALSE(empty.isOpened());

    const std::vector<char> file = SoundTest::encodeTone({.seconds = 0.1});
    sp<OggVorbisMemory> memory = memoryOf(file);
    sp<OggVorbisResource> clone = memory->clone();
    ASSERT_TRUE(clone && clone->isOpened());
    // The clone has its own library state, so reading from one doesn't move the other.
    EXPECT_NE(clone->file(), memory->file());
    EXPECT_STREQ(static_cast<OggVorbisMemory*>(clone.get())->name(), "test.ogg");
    memory.reset(); // the clone keeps the shared bytes alive
    // -1 asks for the length of the whole stream: 0.1 s at 44100 Hz is 4410 samples.
    EXPECT_EQ(ov_pcm_total(clone->file(), -1), 4410);
}

TEST(OggVorbisMemory, NamedFilesComeThroughTheLoader) {
    // Static, because the loader below captures nothing and could not reach a local vector.
    static std::vector<char> file;
    file = SoundTest::encodeTone({.seconds = 0.2, .channels = 2, .serial = 9});
    OggVorbisMemory::setFileLoader([](std::string_view name, sp<char>& bytes, std::size_t& size) {
        if (name != "data/sound/se/a.ogg") {
            return false;
        }
        bytes = sp<char>(new char[file.size()], true);
        std::memcpy(bytes.get(), file.data(), file.size());
        size = file.size();
        return true;
    });
    OggVorbisMemory found("data/sound/se/a.ogg");
    OggVorbisMemory missing("data/sound/se/b.ogg");
    // The loader is taken away before the checks: both files were already loaded, or refused, in
    // their constructors. It also keeps the loader from reaching later tests.
    OggVorbisMemory::setFileLoader(nullptr);
    EXPECT_TRUE(found.isOpened());
    EXPECT_STREQ(found.name(), "data/sound/se/a.ogg");
    EXPECT_EQ(found.size(), file.size());
    EXPECT_FALSE(missing.isOpened());
}

TEST(OggVorbisMemory, NamedFilesComeFromTheArchivesOfTheFileService) {
    const std::vector<char> file = SoundTest::encodeTone({.seconds = 0.2, .serial = 5});
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "vzsound-archive";
    std::filesystem::create_directories(folder);
    VuroZiv::FileIO::ArchiveWriter writer;
    // Packed with backslashes but asked for below with forward slashes; both spellings have to
    // lead to the same entry.
    writer.addFile("data\\sound\\se\\decide.ogg", std::vector<unsigned char>(file.begin(), file.end()), true);
    std::vector<unsigned char> archive;
    std::string error;
    ASSERT_TRUE(writer.build(archive, error)) << error;
    const std::string archiveName = (folder / "data0.dat").string();
    // The stream is a temporary, closed at the end of this statement, so the archive is completely
    // on disk before the file service opens it.
    std::ofstream(archiveName, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));

    // With neither a loader nor a file service, opening by name must simply fail.
    OggVorbisMemory beforeTheService("data/sound/se/decide.ogg");
    EXPECT_FALSE(beforeTheService.isOpened());

    VuroZiv::Threading::Manager::create(0);
    const char* archives[] = {archiveName.c_str()};
    VuroZiv::FileIO::Manager::create(archives, 1, 2);
    // The missing file below is meant to give an unopened stream, not to halt the program.
    VuroZiv::FileIO::Manager::setHaltOnError(false);
    {
        // Both streams live in an inner scope, so they are gone before the file service and then
        // the threading it was created after are destroyed.
        OggVorbisMemory found("data/sound/se/decide.ogg");
        OggVorbisMemory missing("data/sound/se/back.ogg");
        EXPECT_TRUE(found.isOpened());
        EXPECT_EQ(found.size(), file.size());
        EXPECT_FALSE(missing.isOpened());
    }
    VuroZiv::FileIO::Manager::destroy();
    VuroZiv::Threading::Manager::destroy();
    std::filesystem::remove_all(folder);
}

TEST(OggDecoder, ReadsTheStreamThenSilence) {
    const std::vector<char> file = SoundTest::encodeTone({.seconds = 0.3, .rate = 22050, .channels = 2});
    const std::vector<std::int16_t> reference = SoundTest::decodeAll(file);
    // 0.3 s at 22050 Hz is 6615 frames, each with two samples.
    ASSERT_EQ(reference.size(), 2u * 6615);
    sp<OggDecoder> decoder = decoderOf(file);
    ASSERT_TRUE(decoder->isOpened());
    EXPECT_EQ(decoder->channels(), 2);
    EXPECT_EQ(decoder->sampleRate(), 22050);
    EXPECT_EQ(decoder->bitsPerSample(), 16);

    // Prefilled with 777, so the zeros checked after the sound prove that the decoder wrote the
    // silence itself.
    std::vector<std::int16_t> out(22050 * 2, 777);
    std::uint32_t written = 0;
    bool end = false;
    EXPECT_TRUE(decoder->read(out.data(), out.size() * 2, &written, &end));
    EXPECT_TRUE(end);
    // `written` counts sound only, 13230 samples or 26460 bytes, although the rest of the buffer
    // is filled with silence as well.
    EXPECT_EQ(written, reference.size() * 2);
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + reference.size(), out.end(), [](auto s) { return s == 0; }));

    // Rewinding also clears the end: 400 bytes are 100 stereo frames, far from the end, so `end`
    // must come back false.
    decoder->rewind();
    EXPECT_TRUE(decoder->read(out.data(), 400, &written, &end));
    EXPECT_FALSE(end);
    EXPECT_EQ(written, 400u);
    EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + 200, out.begin()));

    // A refused read still sets both results, so a caller that looks only at them sees an end with
    // nothing written.
    EXPECT_FALSE(decoder->read(nullptr, 400, &written, &end));
    EXPECT_TRUE(end);
    EXPECT_EQ(written, 0u);

    OggDecoder closed;
    EXPECT_FALSE(closed.read(out.data(), 400, &written, &end));
    EXPECT_FALSE(closed.open(sp<OggVorbisResource>()));
}

TEST(OggDecoder, LoopingReadsStraightOnAndClonesAreIndependent) {
    const std::vector<char> file = SoundTest::encodeTone({.seconds = 0.05});
    const std::vector<std::int16_t> reference = SoundTest::decodeAll(file);
    sp<OggDecoder> decoder = decoderOf(file);
    decoder->setLoop(true);
    // 0.05 s is 2205 samples, so one read of 6715 passes the end three times and stops 100 samples
    // into the fourth round. Each seam has to be exact.
    std::vector<std::int16_t> out(reference.size() * 3 + 100);
    std::uint32_t written = 0;
    bool end = false;
    decoder->read(out.data(), out.size() * 2, &written, &end);
    EXPECT_FALSE(end);
    EXPECT_EQ(written, out.size() * 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], reference[i % reference.size()]) << i;
    }

    sp<PCMDecoder> clone = decoder->clone();
    // The loop flag isn't carried over to a clone, which is why player tests set it on the
    // player's own decoder after prepare.
    EXPECT_FALSE(clone->isLoop());
    std::vector<std::int16_t> first(100);
    clone->read(first.data(), 200, &written, &end);
    EXPECT_TRUE(
        std::equal(first.begin(), first.end(), reference.begin())); // the clone starts at the beginning
}

// Drives one player on a mixer without a device, 10 ms at a time.
struct Rig {
    VuroZiv::Sound::Mixer mixer = VuroZiv::Sound::Mixer::create(44100, 2, 1024);
    // Declared between mixer and player on purpose: manual polling is on before a voice is
    // prepared, and the player is destroyed before the clock switches polling back.
    SoundTest::ManualClock clock{mixer};
    StreamPlayer player;
    Rig() { player.setDevice(mixer); }
};

TEST(StreamPlayer, AnEffectPlaysOnceAndIsLeftRefilledFromItsStart) {
    struct Case {
        double seconds;
        // An upper limit, not the exact moment. The end is found at a poll, every 100 ms, so the
        // 1.5 s effect gets 1600; the 0.3 s one gets 1100, a little more than a full turn of the
        // ring.
        int stoppedBy; // ms after play
    };
    // 1.5 s ends in the second half of the second pass; 0.3 s ends inside the prefilled first half.
    for (const Case c : {Case{1.5, 1600}, Case{0.3, 1100}, Case{2.2, 2300}}) {
        SCOPED_TRACE(c.seconds);
        const std::vector<char> file = SoundTest::encodeTone({.seconds = c.seconds, .frequency = 300.0});
        const std::vector<std::int16_t> reference = SoundTest::decodeAll(file);
        Rig rig;
        sp<OggDecoder> decoder = decoderOf(file);
        ASSERT_TRUE(rig.player.prepare(decoder));
        EXPECT_EQ(rig.player.state(), StreamPlayer::STATE_STOPPED);
        EXPECT_TRUE(rig.player.isReady());
        EXPECT_NE(rig.player.decoder().get(), decoder.get()); // the player decodes a clone

        rig.player.play();
        EXPECT_EQ(rig.player.state(), StreamPlayer::STATE_PLAYING);
        rig.clock.advance(c.stoppedBy);
        EXPECT_EQ(rig.player.state(), StreamPlayer::STATE_STOPPED);
        // Another full second would bring out anything still sounding after the stop, such as the
        // refilled start of the effect.
        rig.clock.advance(1000);

        // Heard: the whole effect once, then silence.
        const auto left = rig.clock.channel(0);
        ASSERT_GE(left.size(), reference.size());
        for (std::size_t i = 0; i < reference.size(); ++i) {
            ASSERT_EQ(left[i], reference[i]) << "sample " << i;
        }
        EXPECT_TRUE(std::all_of(left.begin() + reference.size(), left.end(), [](auto s) { return s == 0; }));

        // Waiting: the first second of the effect is in the buffer again, cursor at the start.
        VuroZiv::Sound::SecondaryBuffer buffer = rig.player.buffer();
        EXPECT_EQ(buffer.currentPosition(), 0);
        EXPECT_FALSE(buffer.isPlaying());
        const auto* ring = reinterpret_cast<const std::int16_t*>(buffer.lock(0, buffer.bytes()));
        buffer.unlock();
        // The ring holds one second, so longer effects are compared over 44100 samples and the 0.3
        // s one over its own 13230.
        const std::size_t n = std::min<std::size_t>(reference.size(), 44100);
        EXPECT_TRUE(std::equal(reference.begin(), reference.begin() + n, ring));
    }
}

TEST(StreamPlayer, ALoopingTrackWrapsWithoutAGap) {
    // 1.25 s is no multiple of the half buffer; 300 Hz fits it a whole number of times.
    const std::vector<char> file =
        SoundTest::encodeTone({.seconds = 1.25, .frequency = 300.0, .channels = 2});
    // 55125 frames, or 375 whole periods. The 4 s rendered below are 176400 frames, so the track
    // wraps three times at places that don't line up with the ring.
    const std::vector<std::int16_t> reference = SoundTest::decodeAll(file);
    const std::size_t frames = reference.size() / 2;
    Rig rig;
    ASSERT_TRUE(rig.player.prepare(decoderOf(file)));
    // Set after prepare because the player decodes a clone. The track is longer than the
    // one-second ring, so nothing filled before this line can have reached the track's end.
    rig.player.decoder()->setLoop(true);
    rig.player.play();
    rig.clock.advance(4000);
    EXPECT_EQ(rig.player.state(), StreamPlayer::STATE_PLAYING);
    const auto& heard = rig.clock.recorded();
    ASSERT_EQ(heard.size(), 4u * 44100 * 2);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // i / 2 is the frame and i % 2 the channel. Sample 110251 is frame 55125 on the right,
        // which wraps to frame 0 and so to reference[1].
        ASSERT_EQ(heard[i], reference[(i / 2 % frames) * 2 + i % 2]) << "frame " << i / 2;
    }
}

TEST(StreamPlayer, PlayingAPlayingPlayerContinuesWhereItIs) {
    const std::vector<char> file = SoundTest::encodeTone({.seconds = 1.2, .frequency = 300.0});
    const std::vector<std::int16_t> reference = SoundTest::decodeAll(file);
    Rig rig;
    ASSERT_TRUE(rig.player.prepare(decoderOf(file)));
    rig.player.play();
    rig.clock.advance(400);
    rig.player.play();
    // 400 ms are 17640 frames of 2 bytes, so byte 35280. Multiplying by 441 before dividing by 10
    // keeps the sum whole, as a millisecond is 44.1 frames.
    EXPECT_EQ(rig.player.buffer().currentPosition(), 400 * 441 / 10 * 2);
    rig.clock.advance(1000);
    const auto left = rig.clock.channel(0);
    // The whole effect must be heard in one run; a restart or a gap at the second play would shift
    // everything after 400 ms.
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), left.begin()));
    EXPECT_EQ(rig.player.state(), StreamPlayer::STATE_STOPPED);
}

TEST(StreamPlayer, StopRefillsFromTheStartAndVolumeApplies) {
    const std::vector<char> file = SoundTest::encodeTone({.seconds = 2.0, .frequency = 300.0});
    const std::vector<std::int16_t> reference = SoundTest::decodeAll(file);
    Rig rig;
    ASSERT_TRUE(rig.player.prepare(decoderOf(file)));
    rig.player.play();
    // After 1300 ms the ring has turned once and its beginning holds sound from 1.0 s onwards, so
    // stop has to fill it from the start of the stream again before the next play.
    rig.clock.advance(1300);
    rig.player.stop();
    EXPECT_EQ(rig.player.state(), StreamPlayer::STATE_STOPPED);
    rig.clock.advance(200);
    rig.player.setVolume(-2000); // 20 dB: a tenth
    rig.player.play();
    rig.clock.advance(500);
    const auto left = rig.clock.channel(0);
    // The restart is at 1300 + 200 ms, which is sample 66150 of the recording.
    const std::size_t restart = 1500 * 441 / 10;
    EXPECT_TRUE(
        std::all_of(left.begin() + 1300 * 441 / 10, left.begin() + restart, [](auto s) { return s == 0; }));
    for (std::size_t i = 0; i < 500 * 441 / 10; ++i) {
        // A tenth of a sample value is rarely whole, so the mixer's rounding may put it up to 1
        // away.
        ASSERT_NEAR(left[restart + i], reference[i] / 10.0, 1.0) << i;
    }
}

TEST(StreamPlayer, NothingPlaysWithoutDeviceOrData) {
    const std::vector<char> file = SoundTest::encodeTone({.seconds = 0.2});
    StreamPlayer noDevice;
    EXPECT_FALSE(noDevice.prepare(decoderOf(file)));
    EXPECT_FALSE(noDevice.isReady());
    EXPECT_EQ(noDevice.state(), StreamPlayer::STATE_IDLE);
    // play and stop on a player that was never prepared have no effect and leave it idle.
    noDevice.play();
    noDevice.stop();
    EXPECT_EQ(noDevice.state(), StreamPlayer::STATE_IDLE);

    Rig rig;
    const char junk[] = "not ogg";
    // The failed open is ignored so that prepare itself has to refuse a decoder without a stream;
    // the next line gives it no decoder at all.
    sp<OggDecoder> unopened(new OggDecoder());
    unopened->open(sp<OggVorbisResource>(new OggVorbisMemory("junk.ogg", junk, sizeof junk)));
    EXPECT_FALSE(rig.player.prepare(unopened));
    EXPECT_FALSE(rig.player.prepare(sp<PCMDecoder>()));
    EXPECT_EQ(rig.player.state(), StreamPlayer::STATE_IDLE);
}

TEST(StreamPlayer, ResetReleasesTheVoiceAndAnotherFormatGetsItsOwnBuffer) {
    const std::vector<char> mono = SoundTest::encodeTone({.seconds = 0.2});
    const std::vector<char> stereo = SoundTest::encodeTone({.seconds = 0.2, .rate = 22050, .channels = 2});
    Rig rig;
    ASSERT_TRUE(rig.player.prepare(decoderOf(mono)));
    // Prepared a second time without a reset between, so the player has to replace the buffer of
    // the first format by itself.
    ASSERT_TRUE(rig.player.prepare(decoderOf(stereo)));
    // The channel count is what tells the two buffers apart: one second of mono at 44100 Hz and of
    // stereo at 22050 Hz are both 88200 bytes.
    EXPECT_EQ(rig.player.buffer().channels(), 2);
    EXPECT_EQ(rig.player.buffer().bytes(), 22050 * 4); // one second
    // Started first, so that reset meets a playing voice and has to silence it as well as release
    // it.
    rig.player.play();
    rig.player.reset();
    EXPECT_FALSE(rig.player.buffer());
    EXPECT_FALSE(rig.player.isReady());
    EXPECT_EQ(rig.player.state(), StreamPlayer::STATE_IDLE);
    // 300 ms include three polls, so a player still registered with the mixer after reset would be
    // called here.
    rig.clock.advance(300); // nothing left to render or poll
    const auto& heard = rig.clock.recorded();
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](auto s) { return s == 0; }));
}

} // namespace
