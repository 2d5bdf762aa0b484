#pragma once

#include "GAME/SoundSink.h"
#include "GAME/Sounds.h"

#include <VuroZiv/Sound/Dix/OggDecoder.h>
#include <VuroZiv/Sound/Dix/StreamPlayer.h>
#include <VuroZiv/Sound/Mixer.h>

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// The game's one sound object: each effect and voice read and kept in memory from the first time it plays
// (decoded on demand), the music read afresh for each track, one music voice and three pools of effect voices
// (a pool prepared when its sound first plays). Screens name effects by their names in GAME/Sounds.h.
//
// Reading a file, opening its stream and decoding a voice's first second take milliseconds, too long for a
// frame: every call only queues its work and returns, and the player's own thread carries the calls out one
// after the other, in the order they were made.
class SoundPlayer : public SoundSink {
public:
    static constexpr int SOUND_NUMBER = Se::COUNT;
    static constexpr int MUSIC_NUMBER = Bgm::COUNT;
    static constexpr int MENU_MOVE_VOICES = 12;
    static constexpr int FAST_SCROLL_VOICES = 12;
    static constexpr int GENERAL_VOICES = 7;

    // Plays through the framework's mixer; silent when there is none.
    SoundPlayer();
    // Plays through the given mixer (empty: silent).
    explicit SoundPlayer(const VuroZiv::Sound::Mixer& device);
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;
    ~SoundPlayer() override;

    // Replaces whatever music plays by the track, from its start, looping.
    void playBgm(int index);
    void stopBgm();
    // Plays an effect or voice once.
    void playSe(int id) override;
    // Stops every voice of the general pool (menu moves and fast scrolls are left alone).
    void stopSe();
    // Hundredths of a decibel on the music voice: 0 full, -1000 ten decibels quieter.
    void setBgmVolume(int hundredthsOfDecibel);
    // The player's loudness of music and of effects, 0 (silent) ... 100 (full); every voice follows it, the
    // music under whatever setBgmVolume asks for.
    void setLevels(int musicPercent, int effectsPercent);
    // Hundredths of a decibel for a loudness of 0 ... 100: 0 at 100, -10000 (silent) at 0.
    static int percentToHundredthsOfDecibel(int percent);
    // A track was asked for and not stopped since (known at once, whether or not its file plays).
    bool isBgmPlaying() const { return mBgmPlaying; }
    // Waits until every call made so far has taken effect on the voices.
    void finishPending();

    // The credit of a music track in Shift-JIS: two lines, empty for the menu tracks.
    const std::string& credit(int index) const;

    static const char* musicFileName(int index);
    static std::string soundFileName(int id);

    // Each call above is also reported as one trace line ("se 3", "bgm 2", "bgmstop", "sestop", "volume
    // -1000") to this sink, when one is set.
    using TraceSink = void (*)(std::string_view line);
    static void setTraceSink(TraceSink sink);

    // The voices as the calls carried out so far left them (finishPending() first to see every call's).
    const Dix::StreamPlayer& musicVoice() const { return mMusic; }
    const Dix::StreamPlayer& generalVoice(int i) const { return mGeneral[i]; }
    const Dix::StreamPlayer& menuMoveVoice(int i) const { return mMenuMove[i]; }
    const Dix::StreamPlayer& fastScrollVoice(int i) const { return mFastScroll[i]; }
    // The decoder of an effect or voice, read and opened now if it has not played yet (after the calls
    // already queued).
    const Dix::sp<Dix::OggDecoder>& effectDecoder(int id);

private:
    void post(std::function<void()> job);
    void work();
    const Dix::sp<Dix::OggDecoder>& openEffect(int id);
    void startBgm(int index);
    void startSe(int id);
    void applyLevels();
    void preparePool(Dix::StreamPlayer* pool, int size, int id, bool& prepared);
    void playPooled(Dix::StreamPlayer* pool, int size, int& next);
    static void stopVoice(Dix::StreamPlayer& voice);

    VuroZiv::Sound::Mixer mDevice;
    std::array<const char*, MUSIC_NUMBER> mMusicFiles{};
    std::array<std::string, MUSIC_NUMBER> mCredits;
    std::array<Dix::sp<Dix::OggDecoder>, SOUND_NUMBER> mEffects;
    Dix::StreamPlayer mMusic;
    std::array<Dix::StreamPlayer, MENU_MOVE_VOICES> mMenuMove;
    int mMenuMoveNext = 0;
    bool mMenuMovePrepared = false;
    std::array<Dix::StreamPlayer, FAST_SCROLL_VOICES> mFastScroll;
    int mFastScrollNext = 0;
    bool mFastScrollPrepared = false;
    std::array<Dix::StreamPlayer, GENERAL_VOICES> mGeneral;
    int mGeneralNext = 0;
    bool mBgmPlaying = false;
    int mMusicLevel = 0;   // hundredths of a decibel
    int mEffectsLevel = 0; // hundredths of a decibel
    int mBgmVolume = 0;    // what setBgmVolume asked for the current track

    std::mutex mQueueMutex;
    std::condition_variable mQueueSignal;
    std::condition_variable mIdleSignal;
    std::deque<std::function<void()>> mQueue;
    bool mWorking = false;
    bool mQuit = false;
    std::thread mWorker; // last: it starts once everything it uses is built
};
