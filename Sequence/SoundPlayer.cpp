#include "SoundPlayer.h"

#include "MusicCredits.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>
#include <VuroZiv/Sound/Manager.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<SoundPlayer::TraceSink> gTraceSink{nullptr};

void trace(std::string_view what, int value) {
    if (SoundPlayer::TraceSink sink = gTraceSink.load()) {
        sink(std::string(what) + " " + std::to_string(value));
    }
}

void trace(std::string_view what) {
    if (SoundPlayer::TraceSink sink = gTraceSink.load()) {
        sink(what);
    }
}

Dix::sp<Dix::OggDecoder> openDecoder(const std::string& fileName) {
    Dix::sp<Dix::OggDecoder> decoder(new Dix::OggDecoder());
    decoder->open(Dix::sp<Dix::OggVorbisResource>(new Dix::OggVorbisMemory(fileName)));
    return decoder;
}

} // namespace

void SoundPlayer::setTraceSink(TraceSink sink) {
    gTraceSink.store(sink);
}

const char* SoundPlayer::musicFileName(int index) {
    VZ_ASSERT(index >= 0 && index < MUSIC_NUMBER && "SoundPlayer : no such music.");
    return MUSIC_FILES[index].data();
}

std::string SoundPlayer::soundFileName(int id) {
    VZ_ASSERT(id >= 0 && id < SOUND_NUMBER && "SoundPlayer : no such sound.");
    return std::string("data/sound/se/").append(SOUND_NAMES[id].file);
}

SoundPlayer::SoundPlayer() : SoundPlayer(VuroZiv::Sound::Manager::mixer()) {}

SoundPlayer::SoundPlayer(const VuroZiv::Sound::Mixer& device) : mDevice(device) {
    mMusic.setDevice(mDevice);
    for (auto& voice : mGeneral) {
        voice.setDevice(mDevice);
    }
    for (int i = 0; i < MUSIC_NUMBER; ++i) {
        mMusicFiles[i] = MUSIC_FILES[i].data();
        mCredits[i] = VuroZiv::Moji::toCp932(musicCreditText(i));
    }
    for (auto& voice : mMenuMove) {
        voice.setDevice(mDevice);
    }
    for (auto& voice : mFastScroll) {
        voice.setDevice(mDevice);
    }
}

const Dix::sp<Dix::OggDecoder>& SoundPlayer::effectDecoder(int id) {
    VZ_ASSERT(id >= 0 && id < SOUND_NUMBER && "SoundPlayer : no such sound.");
    // Read and opened when first played, not all at creation: creation is part of the game's first frame.
    if (!mEffects[id]) {
        mEffects[id] = openDecoder(soundFileName(id));
    }
    return mEffects[id];
}

void SoundPlayer::preparePool(Dix::StreamPlayer* pool, int size, int id, bool& prepared) {
    if (prepared) {
        return;
    }
    prepared = true;
    const Dix::sp<Dix::OggDecoder>& decoder = effectDecoder(id);
    for (int i = 0; i < size; ++i) {
        if (pool[i].prepare(decoder)) {
            pool[i].setVolume(mEffectsLevel);
        }
    }
}

// The voices are members declared after the decoders and the device, so they go first.
SoundPlayer::~SoundPlayer() = default;

int SoundPlayer::percentToHundredthsOfDecibel(int percent) {
    if (percent <= 0) {
        return -10000;
    }
    if (percent >= 100) {
        return 0;
    }
    return std::max(-10000, static_cast<int>(std::lround(2000.0 * std::log10(percent / 100.0))));
}

void SoundPlayer::setLevels(int musicPercent, int effectsPercent) {
    mMusicLevel = percentToHundredthsOfDecibel(musicPercent);
    mEffectsLevel = percentToHundredthsOfDecibel(effectsPercent);
    if (mMusic.isReady()) {
        mMusic.setVolume(std::max(-10000, mBgmVolume + mMusicLevel));
    }
    const auto follow = [this](auto& voices) {
        for (Dix::StreamPlayer& voice : voices) {
            if (voice.isReady()) {
                voice.setVolume(mEffectsLevel);
            }
        }
    };
    follow(mGeneral);
    follow(mMenuMove);
    follow(mFastScroll);
}

void SoundPlayer::playBgm(int index) {
    trace("bgm", index);
    Dix::sp<Dix::OggDecoder> decoder = openDecoder(musicFileName(index));
    mMusic.reset();
    mBgmPlaying = false;
    mBgmVolume = 0; // a quieter track ends with its track
    if (mMusic.prepare(decoder)) {
        mMusic.decoder()->setLoop(true);
        mMusic.setVolume(mMusicLevel);
        mMusic.play();
        mBgmPlaying = true;
    }
}

void SoundPlayer::stopBgm() {
    trace("bgmstop");
    stopVoice(mMusic);
    mBgmPlaying = false;
}

void SoundPlayer::playSe(int id) {
    VZ_ASSERT(id >= 0 && id < SOUND_NUMBER && "SoundPlayer : no such sound.");
    trace("se", id);
    if (id == Se::MENU_MOVE) {
        preparePool(mMenuMove.data(), MENU_MOVE_VOICES, id, mMenuMovePrepared);
        playPooled(mMenuMove.data(), MENU_MOVE_VOICES, mMenuMoveNext);
    } else if (id == Se::SUPER_SCROLL) {
        preparePool(mFastScroll.data(), FAST_SCROLL_VOICES, id, mFastScrollPrepared);
        playPooled(mFastScroll.data(), FAST_SCROLL_VOICES, mFastScrollNext);
    } else {
        Dix::StreamPlayer& voice = mGeneral[mGeneralNext];
        voice.reset();
        if (voice.prepare(effectDecoder(id))) {
            voice.decoder()->setLoop(false);
            voice.setVolume(mEffectsLevel);
            voice.play();
        }
        mGeneralNext = (mGeneralNext + 1) % GENERAL_VOICES;
    }
}

void SoundPlayer::playPooled(Dix::StreamPlayer* pool, int size, int& next) {
    Dix::StreamPlayer& voice = pool[next];
    if (voice.isReady()) {
        voice.decoder()->setLoop(false);
        voice.play(); // a voice still sounding carries on
    }
    next = (next + 1) % size;
}

void SoundPlayer::stopSe() {
    trace("sestop");
    for (auto& voice : mGeneral) {
        stopVoice(voice);
    }
}

void SoundPlayer::stopVoice(Dix::StreamPlayer& voice) {
    if (voice.isReady()) {
        voice.stop();
    }
}

void SoundPlayer::setBgmVolume(int hundredthsOfDecibel) {
    trace("volume", hundredthsOfDecibel);
    mBgmVolume = hundredthsOfDecibel;
    if (mMusic.isReady()) {
        mMusic.setVolume(std::max(-10000, hundredthsOfDecibel + mMusicLevel));
    }
}

const std::string& SoundPlayer::credit(int index) const {
    VZ_ASSERT(index >= 0 && index < MUSIC_NUMBER && "SoundPlayer : no such music.");
    return mCredits[index];
}
