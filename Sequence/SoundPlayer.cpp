/*
 * Turns each play, stop and level call into a job that one worker thread runs in the order of the
 * calls, so that the caller never waits for a file or a decoder. The calls check their arguments
 * and trace on the caller's thread, then post() a lambda, which work() takes out and runs with the
 * queue unlocked. mQueueMutex guards the queue, mWorking and mQuit only. Voices, decoders and
 * levels have no lock: they rely on jobs running one at a time, and on finishPending() before
 * another thread looks at them.
 */
#include "SoundPlayer.h"

#include "MusicCredits.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/RunFailure.h>
#include <VuroZiv/Sound/Dix/OggVorbisMemory.h>
#include <VuroZiv/Sound/Manager.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Atomic, so that the sink can be changed while another thread traces; null turns tracing off.
std::atomic<SoundPlayer::TraceSink> gTraceSink{nullptr};

void trace(std::string_view what, int value) {
    // Loaded once, so that the sink tested is the sink called even if it is replaced in between.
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

// The pointer leads into the MUSIC_FILES table and is not the caller's to free. playBgm() hands it
// to a job as it is, so the table must outlive the queue.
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
        // Converted once here, so that credit() can return a reference.
        mCredits[i] = VuroZiv::Moji::toCp932(musicCreditText(i));
    }
    for (auto& voice : mMenuMove) {
        voice.setDevice(mDevice);
    }
    for (auto& voice : mFastScroll) {
        voice.setDevice(mDevice);
    }
    // Started last: the new thread sees everything written above without a lock, and from here on
    // the voices belong to the jobs.
    mWorker = std::thread(&SoundPlayer::work, this);
}

void SoundPlayer::post(std::function<void()> job) {
    {
        std::lock_guard lock(mQueueMutex);
        mQueue.push_back(std::move(job));
    }
    mQueueSignal.notify_one();
}

void SoundPlayer::work() {
    std::unique_lock lock(mQueueMutex);
    for (;;) {
        // The condition is tested before sleeping and after each wake, so neither a notify sent
        // while a job ran nor a spurious wake does harm.
        mQueueSignal.wait(lock, [this] { return mQuit || !mQueue.empty(); });
        // Tested before the queue is looked at, so quitting drops the jobs still waiting.
        if (mQuit) {
            break;
        }
        std::function<void()> job = std::move(mQueue.front());
        mQueue.pop_front();
        // Set under the same lock that removed the job; otherwise finishPending() could find the
        // queue empty and return before the job has run.
        mWorking = true;
        // Callers can go on posting while the job takes its milliseconds.
        lock.unlock();
        bool failed = false;
        // An exception leaving a thread's function would end the process through std::terminate.
        try {
            job();
        } catch (...) {
            // The main thread ends the run; nothing more is played.
            VuroZiv::RunFailure::keepFromThread("sound");
            failed = true;
        }
        lock.lock();
        mWorking = false;
        // With mQuit set the loop ends at its next test, and finishPending() does not wait for
        // jobs that will not run.
        if (failed) {
            mQueue.clear();
            mQuit = true;
        }
        if (mQueue.empty()) {
            mIdleSignal.notify_all();
        }
    }
    mQueue.clear();
    mIdleSignal.notify_all();
}

// An empty queue is not enough, as the last job may still be running. Must not be called from a
// job: mWorking would stay true and the worker would wait for itself.
void SoundPlayer::finishPending() {
    std::unique_lock lock(mQueueMutex);
    mIdleSignal.wait(lock, [this] { return mQuit || (mQueue.empty() && !mWorking); });
}

// Waits first, so that the worker is not filling the same mEffects entry. Jobs use openEffect(),
// which does not wait.
const Dix::sp<Dix::OggDecoder>& SoundPlayer::effectDecoder(int id) {
    VZ_ASSERT(id >= 0 && id < SOUND_NUMBER && "SoundPlayer : no such sound.");
    finishPending();
    return openEffect(id);
}

const Dix::sp<Dix::OggDecoder>& SoundPlayer::openEffect(int id) {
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
    // Set before the attempt, so a pool is prepared once at most; a voice that fails here is not
    // tried again, and playPooled() tests each for readiness.
    prepared = true;
    const Dix::sp<Dix::OggDecoder>& decoder = openEffect(id);
    for (int i = 0; i < size; ++i) {
        if (pool[i].prepare(decoder)) {
            pool[i].setVolume(mEffectsLevel);
        }
    }
}

// Calls still queued are dropped: the game is ending. The voices are members declared after the decoders and
// the device, so they go first.
SoundPlayer::~SoundPlayer() {
    {
        // Taken so that the worker cannot miss mQuit between testing its condition and falling
        // asleep.
        std::lock_guard lock(mQueueMutex);
        mQuit = true;
    }
    mQueueSignal.notify_all();
    // Waits for the job in progress; afterwards this thread alone touches the voices.
    mWorker.join();
    // Every refill thread is told first, so that they end together as the voices are destroyed.
    mMusic.beginStop();
    const auto tell = [](auto& voices) {
        for (Dix::StreamPlayer& voice : voices) {
            voice.beginStop();
        }
    };
    tell(mGeneral);
    tell(mMenuMove);
    tell(mFastScroll);
}

int SoundPlayer::percentToHundredthsOfDecibel(int percent) {
    if (percent <= 0) {
        return -10000;
    }
    if (percent >= 100) {
        return 0;
    }
    // 20 log10 of the ratio gives decibels, times 100 for hundredths: 50 percent gives -602, 10
    // percent -2000, 1 percent -4000. Zero was answered above, as its logarithm is minus infinity.
    return std::max(-10000, static_cast<int>(std::lround(2000.0 * std::log10(percent / 100.0))));
}

void SoundPlayer::setLevels(int musicPercent, int effectsPercent) {
    const int music = percentToHundredthsOfDecibel(musicPercent);
    const int effects = percentToHundredthsOfDecibel(effectsPercent);
    // The levels change in the queue's order, so effects asked for earlier start at the old level
    // and are then adjusted.
    post([this, music, effects] {
        mMusicLevel = music;
        mEffectsLevel = effects;
        applyLevels();
    });
}

void SoundPlayer::applyLevels() {
    if (mMusic.isReady()) {
        // The two add up as decibels: -1000 for the track and -602 for the player's 50 percent
        // give -1602. The floor matters at 0 percent, where the sum would be -11000.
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
    const char* file = musicFileName(index);
    mBgmPlaying = true;
    post([this, file] {
        // Opened before the old voice is reset, so that reading the file does not lengthen the gap
        // between tracks.
        Dix::sp<Dix::OggDecoder> decoder = openDecoder(file);
        mMusic.reset();
        mBgmVolume = 0; // a quieter track ends with its track
        if (mMusic.prepare(decoder)) {
            mMusic.decoder()->setLoop(true);
            mMusic.setVolume(mMusicLevel);
            mMusic.play();
        }
    });
}

void SoundPlayer::stopBgm() {
    trace("bgmstop");
    mBgmPlaying = false;
    post([this] { stopVoice(mMusic); });
}

void SoundPlayer::playSe(int id) {
    // Checked here, so that a wrong number shows at the call that made it and not later in a job.
    VZ_ASSERT(id >= 0 && id < SOUND_NUMBER && "SoundPlayer : no such sound.");
    trace("se", id);
    post([this, id] { startSe(id); });
}

void SoundPlayer::startSe(int id) {
    if (id == Se::MENU_MOVE) {
        preparePool(mMenuMove.data(), MENU_MOVE_VOICES, id, mMenuMovePrepared);
        playPooled(mMenuMove.data(), MENU_MOVE_VOICES, mMenuMoveNext);
    } else if (id == Se::SUPER_SCROLL) {
        preparePool(mFastScroll.data(), FAST_SCROLL_VOICES, id, mFastScrollPrepared);
        playPooled(mFastScroll.data(), FAST_SCROLL_VOICES, mFastScrollNext);
    } else {
        // Voices are taken in turn and prepared anew for each effect: with seven, the eighth
        // effect takes over the first one's voice, even if it still sounds.
        Dix::StreamPlayer& voice = mGeneral[mGeneralNext];
        voice.reset();
        if (voice.prepare(openEffect(id))) {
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
    // Moves on even past a voice that is not ready, so that one costs only its own turn; after 11
    // of 12 comes 0.
    next = (next + 1) % size;
}

void SoundPlayer::stopSe() {
    trace("sestop");
    post([this] {
        for (auto& voice : mGeneral) {
            stopVoice(voice);
        }
    });
}

// A voice not yet prepared, as when stopBgm() comes before any track, is passed over.
void SoundPlayer::stopVoice(Dix::StreamPlayer& voice) {
    if (voice.isReady()) {
        voice.stop();
    }
}

void SoundPlayer::setBgmVolume(int hundredthsOfDecibel) {
    trace("volume", hundredthsOfDecibel);
    post([this, hundredthsOfDecibel] {
        // Kept so that a later setLevels() preserves it. playBgm() sets it back to 0, so a track's
        // volume must be asked for after the track.
        mBgmVolume = hundredthsOfDecibel;
        if (mMusic.isReady()) {
            mMusic.setVolume(std::max(-10000, hundredthsOfDecibel + mMusicLevel));
        }
    });
}

// Needs no wait for the queue: the constructor fills the credits before the worker starts, and no
// job writes them.
const std::string& SoundPlayer::credit(int index) const {
    VZ_ASSERT(index >= 0 && index < MUSIC_NUMBER && "SoundPlayer : no such music.");
    return mCredits[index];
}
