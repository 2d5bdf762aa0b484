/*
 * Makes Ogg Vorbis tones in memory, decodes such files straight through the library as a
 * reference, and drives a mixer by rendered time instead of a device. Encoding runs a sine through
 * the Vorbis analysis into packets, the packets into Ogg pages, and the pages into one byte
 * vector. The clock alternates rendering and polling and keeps all the output, so a test can
 * compare what was heard with the reference sample by sample.
 */
#include "OggFixture.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace SoundTest {

namespace {

// A page only points into memory owned by the stream, so its bytes are copied out before the next
// call on that stream.
void appendPage(std::vector<char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

struct Reader {
    const std::vector<char>* file;
    std::size_t position = 0;
};

} // namespace

std::vector<char> encodeTone(const Tone& tone) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, tone.channels, tone.rate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, tone.serial);

    std::vector<char> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing, rather than waiting for full pages, closes the header pages here, so that audio
    // begins on a fresh page as the Vorbis format requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // Moves every block that is ready through to packets and pages. pageout holds back a page
    // until enough data has gathered, so a remainder can stay in the stream until the final flush.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                }
            }
        }
    };
    const long total = std::lround(tone.seconds * tone.rate);
    const double w = 2.0 * std::numbers::pi * tone.frequency / tone.rate;
    for (long done = 0; done < total;) {
        const int n = static_cast<int>(std::min<long>(1024, total - done));
        float** channels = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i) {
            // The phase comes from the sample's place in the whole tone, so the sine runs on
            // unbroken from one piece of 1024 to the next.
            const float v = static_cast<float>(tone.amplitude * std::sin(w * static_cast<double>(done + i)));
            for (int c = 0; c < tone.channels; ++c) {
                channels[c][i] = v;
            }
        }
        vorbis_analysis_wrote(&dsp, n);
        drain();
        done += n;
    }
    // Writing 0 samples marks the end of the stream. It releases the last blocks and sets the end
    // position that lets a decoder return exactly `total` samples per channel.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    // The info goes last because the analysis state refers to it.
    vorbis_info_clear(&info);
    return out;
}

std::vector<std::int16_t> decodeAll(const std::vector<char>& file) {
    Reader reader{&file};
    // Only reading is supplied; without a seek callback the library treats the file as a plain
    // stream read front to back.
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* to, std::size_t size, std::size_t count, void* self) -> std::size_t {
        auto* r = static_cast<Reader*>(self);
        const std::size_t n = std::min(count, (r->file->size() - r->position) / size);
        std::memcpy(to, r->file->data() + r->position, n * size);
        r->position += n * size;
        return n;
    };
    OggVorbis_File vf;
    std::vector<std::int16_t> samples;
    if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) {
        return samples;
    }
    char piece[4096];
    int section = 0;
    long got = 0;
    // Asks for little-endian, 2-byte, signed samples. The result is in bytes, hence the halving
    // below; 0 is the end and a negative value an error, and both end the loop.
    while ((got = ov_read(&vf, piece, sizeof piece, 0, 2, 1, &section)) > 0) {
        const auto* s = reinterpret_cast<const std::int16_t*>(piece);
        samples.insert(samples.end(), s, s + got / 2);
    }
    ov_clear(&vf);
    return samples;
}

ManualClock::ManualClock(VuroZiv::Sound::Mixer mixer) : mMixer(std::move(mixer)) {
    mMixer.setManualPolling(true);
}

ManualClock::~ManualClock() {
    mMixer.setManualPolling(false);
}

void ManualClock::advance(int milliseconds) {
    const int framesPerStep = mMixer.rate() / 100;
    for (int t = 0; t < milliseconds; t += 10) {
        // The vector grows before its address is taken, since resizing may move it.
        const std::size_t at = mRecorded.size();
        mRecorded.resize(at + static_cast<std::size_t>(framesPerStep) * mMixer.channels());
        mMixer.render(mRecorded.data() + at, framesPerStep);
        // Rendering comes first, so a poll sees the cursor already moved. The step count carries
        // over between calls: two advances of 250 ms poll at 100, 200, 300, 400 and 500 ms.
        if (++mSteps % 10 == 0) {
            mMixer.pollAll();
        }
    }
}

std::vector<std::int16_t> ManualClock::channel(int c) const {
    std::vector<std::int16_t> out;
    for (std::size_t i = c; i < mRecorded.size(); i += mMixer.channels()) {
        out.push_back(mRecorded[i]);
    }
    return out;
}

} // namespace SoundTest
