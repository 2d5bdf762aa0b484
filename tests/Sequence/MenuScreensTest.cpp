// The title, free mode and the tutorial driven through their services, with no window, sound device or
// archives: keys as the keyboard gives them frame by frame, sounds, pictures and selections recorded.
#include "tests/Sequence/Story/StoryTestSupport.h"

#include "GAME/KeySnapshot.h"
#include "GAME/Sounds.h"
#include "Sequence/Free/Parent.h"
#include "Sequence/Free/SeriesSelect.h"
#include "Sequence/HeldPicture.h"
#include "Sequence/Textures.h"
#include "Sequence/Title.h"
#include "Sequence/Tutorial/Parent.h"
#include "Sequence/Tutorial/Tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using K = KeySnapshot;

// One frame of the keyboard: the keys held down, and which of them went down this frame.
struct Frame : KeySnapshot {
    std::set<int> on;
    std::set<int> pressed;
    bool isOn(int key) const override { return on.contains(key); }
    bool isTriggered(int key) const override { return pressed.contains(key); }
};

// The story tests' services with a keyboard: each frame takes the next of the queued key frames, and menuKeys
// reads it the way the running game does, so the screens' choice of repeat or no repeat is what is tested.
class Services : public StoryTest::FakeServices {
public:
    Services() {
        addSeries(1, 6);
        addSeries(2, 3);
        addSeries(11, 8);
    }

    void releasePicture(int index) override {
        released.push_back(index);
        FakeServices::releasePicture(index);
    }
    void prepareGame() override { ++gamesPrepared; }
    void readStagesAhead(std::span<Sequence::StageEntry* const> entries) override {
        ahead.clear();
        for (const Sequence::StageEntry* entry : entries) {
            ahead.push_back(entry->stageNumber());
        }
    }

    Sequence::MenuKeys menuKeys(unsigned* repeatCounters) override {
        return menuKeysOf(current, repeatCounters);
    }
    void nextFrame() {
        current = Frame{};
        if (!frames.empty()) {
            current = frames.front();
            frames.erase(frames.begin());
        }
    }

    void press(int key) { frames.push_back(pressedFrame(key)); }
    // The key goes down and stays down for `frames` frames in all.
    void hold(int key, int count) {
        frames.push_back(pressedFrame(key));
        for (int i = 1; i < count; ++i) {
            Frame held;
            held.on = {key};
            frames.push_back(held);
        }
    }
    std::vector<int> takeSounds() { return std::exchange(sounds, {}); }

    std::vector<Frame> frames;
    Frame current;
    std::vector<int> released;
    std::vector<int> ahead; // the stages whose files are read ahead
    int gamesPrepared = 0;

private:
    static Frame pressedFrame(int key) {
        Frame frame;
        frame.on = frame.pressed = {key};
        return frame;
    }
    void addSeries(int series, int count) {
        for (int i = 0; i < count; ++i) {
            Sequence::StageEntry entry;
            entry.number = std::to_string(100 * series + i + (series == 11 ? 1 : 0));
            entry.difficulty = "E";
            list.add(entry);
        }
    }
};

// Runs a screen until it returns another one or the frames run out; the successor's name, or "" if none.
template <class Screen>
std::string run(Screen& screen, Services& services, int frames) {
    for (int i = 0; i < frames; ++i) {
        services.nextFrame();
        std::unique_ptr<Sequence::Base> next;
        if (Sequence::Base* result = screen.step(); result != &screen) {
            next.reset(result);
            return next->name();
        }
    }
    return "";
}

int count(const std::vector<int>& sounds, int id) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), id));
}

// A held picture is let go once, by whichever hold has it last; a handed-over one stays for the next screen.
TEST(HeldPicture, LetsGoOnceUnlessHandedOver) {
    Services services;
    {
        Sequence::HeldPicture first(services, Sequence::Tex::FREE);
        Sequence::HeldPicture moved(std::move(first));
        Sequence::HeldPicture other(services, Sequence::Tex::PANEL);
        other = std::move(moved); // PANEL goes now, FREE when `other` goes
        EXPECT_EQ(services.released, std::vector<int>{Sequence::Tex::PANEL});
        Sequence::HeldPicture kept(services, Sequence::Tex::MOJI);
        kept.handOver();
    }
    EXPECT_EQ(services.released, (std::vector<int>{Sequence::Tex::PANEL, Sequence::Tex::FREE}));
}

TEST(TitleScreen, OnlySpaceLeavesTheCaptionAndBackReturnsToIt) {
    Services services;
    Sequence::Title title(-1, services);
    EXPECT_EQ(services.takeSounds(), std::vector<int>{Se::TITLE_VOICE});
    for (int key : {int{'z'}, K::KEY_RETURN, K::KEY_DOWN}) {
        services.press(key);
        run(title, services, 1);
        EXPECT_FALSE(title.isMenuShown()) << key;
    }
    EXPECT_TRUE(services.takeSounds().empty());
    services.press(' ');
    run(title, services, 1);
    EXPECT_TRUE(title.isMenuShown());
    EXPECT_TRUE(title.isCaptionShown()); // the frame of the key still shows the caption
    EXPECT_EQ(services.takeSounds(), std::vector<int>{Se::DECIDE});

    services.press(K::KEY_DOWN);
    services.press('x');
    run(title, services, 2);
    EXPECT_FALSE(title.isMenuShown());
    EXPECT_EQ(title.cursor(), Sequence::Title::ITEM_STORY);
    EXPECT_EQ(services.takeSounds(), (std::vector<int>{Se::MENU_MOVE, Se::BACK}));
}

TEST(TitleScreen, CursorWrapsAndHeldKeysDoNotRepeat) {
    Services services;
    Sequence::Title title(Sequence::Title::ITEM_FREE, services);
    EXPECT_TRUE(services.takeSounds().empty()); // back from a mode: no voice
    EXPECT_TRUE(title.isMenuShown());
    const std::vector<std::pair<int, int>> moves = {{K::KEY_UP, 0}, {K::KEY_UP, 3}, {K::KEY_DOWN, 0}};
    for (auto [key, cursor] : moves) {
        services.press(key);
        run(title, services, 1);
        EXPECT_EQ(title.cursor(), cursor);
    }
    services.hold(K::KEY_DOWN, 45);
    run(title, services, 45);
    EXPECT_EQ(title.cursor(), 1);
    EXPECT_EQ(services.takeSounds(), std::vector<int>(4, Se::MENU_MOVE));
}

TEST(TitleScreen, AChosenModeStartsAfterTheCountdownOnceItsPicturesAreIn) {
    Services services;
    Sequence::Title title(Sequence::Title::ITEM_FREE, services);
    services.press('z');
    services.loading = {Sequence::Tex::FREE};
    EXPECT_EQ(run(title, services, 1), "");
    EXPECT_EQ(services.takeSounds(), (std::vector<int>{Se::DECIDE, Se::VOICE_FREE_MODE}));
    EXPECT_EQ(title.selection(), Sequence::Title::ITEM_FREE);
    for (int picture : {Sequence::Tex::FREE, Sequence::Tex::SELECTOR, Sequence::Tex::THUMBS_1}) {
        EXPECT_TRUE(services.isHeld(picture)) << picture;
    }
    // Keys are ignored while the screen fades; the countdown runs out after 100 frames.
    services.press(K::KEY_DOWN);
    EXPECT_EQ(run(title, services, 109), "");
    EXPECT_EQ(title.cursor(), Sequence::Title::ITEM_FREE);
    EXPECT_TRUE(services.takeSounds().empty());
    EXPECT_GE(services.seStops, 1);
    services.loading.clear();
    EXPECT_EQ(run(title, services, 1), "mode 1 fresh");
}

TEST(TitleScreen, ExitEndsTheApplicationWithoutAMode) {
    Services services;
    Sequence::Title title(Sequence::Title::ITEM_EXIT, services);
    services.press(K::KEY_RETURN);
    EXPECT_EQ(run(title, services, 1), "");
    EXPECT_TRUE(services.endRequested);
    EXPECT_EQ(title.selection(), -1);
    EXPECT_EQ(services.takeSounds(), std::vector<int>{Se::DECIDE});
}

Sequence::Free::SeriesSelect& seriesSelect(Sequence::Free::Parent& mode) {
    return dynamic_cast<Sequence::Free::SeriesSelect&>(*mode.child());
}

TEST(FreeMode, SeriesListWrapsAndRepeatsHeldKeysAfterTheFadeIn) {
    Services services;
    Sequence::Free::Parent mode(false, services);
    EXPECT_EQ(services.music, std::vector<int>{Bgm::MENU});
    EXPECT_EQ(services.takeSounds(), std::vector<int>{Se::VOICE_SERIES_SELECT});
    const auto& menu = seriesSelect(mode).menu();
    services.press(K::KEY_UP); // read by nothing: the screen is fading in
    run(mode, services, 20);
    EXPECT_EQ(menu.series(), 0);
    services.press(K::KEY_UP);
    run(mode, services, 1);
    EXPECT_EQ(menu.series(), 8);
    // Held: the press, then 33 frames later and every third frame.
    services.hold(K::KEY_DOWN, 40);
    run(mode, services, 40);
    EXPECT_EQ(menu.series(), 3);
    EXPECT_EQ(services.takeSounds(), std::vector<int>(5, Se::MENU_MOVE));
    EXPECT_EQ(seriesSelect(mode).stageCount(), 0);
    // A series change takes the new series' stages.
    services.press(K::KEY_UP);
    services.press(K::KEY_UP);
    run(mode, services, 2);
    EXPECT_EQ(menu.series(), 1);
    EXPECT_EQ(seriesSelect(mode).stageCount(), 3);
}

TEST(FreeMode, AChosenStageIsStoredAndPlayedAfterTheFadeOut) {
    Services services;
    Sequence::Free::Parent mode(false, services);
    run(mode, services, 20);
    services.press('z');
    run(mode, services, 25); // the grid slides in
    for (int key : {K::KEY_RIGHT, K::KEY_DOWN}) {
        services.press(key);
        run(mode, services, 1);
    }
    const auto& screen = seriesSelect(mode);
    EXPECT_EQ(screen.menu().stageIndex(), 5);
    services.takeSounds();
    services.press('z');
    run(mode, services, 1);
    EXPECT_EQ(services.takeSounds(), std::vector<int>{Se::DECIDE});
    for (int picture : Sequence::GAME_TEXTURES) {
        EXPECT_TRUE(services.isHeld(picture)) << picture;
    }
    ASSERT_NE(screen.selectedEntry(), nullptr);
    EXPECT_EQ(screen.selectedEntry()->stageNumber(), 105);
    EXPECT_EQ(run(mode, services, 30), "game 1 105");
    EXPECT_EQ(std::vector<int>(services.stored, services.stored + 4), (std::vector<int>{0, 5, 5, 0}));

    // Back from the game: the grid on the same card.
    Sequence::Free::Parent resumed(true, services);
    EXPECT_EQ(services.takeSounds(), std::vector<int>{Se::VOICE_STAGE_SELECT});
    EXPECT_TRUE(seriesSelect(resumed).menu().isStageMode());
    EXPECT_EQ(seriesSelect(resumed).menu().stageIndex(), 5);
}

TEST(FreeMode, BackFromTheSeriesListLeavesForTheTitleOnFreeMode) {
    Services services;
    Sequence::Free::Parent mode(false, services);
    run(mode, services, 20);
    services.press('x');
    EXPECT_EQ(run(mode, services, 30), "title 1");
    EXPECT_EQ(count(services.sounds, Se::BACK), 1);
}

Sequence::Tutorial::Tutorial& lessons(Sequence::Tutorial::Parent& mode) {
    return dynamic_cast<Sequence::Tutorial::Tutorial&>(*mode.child());
}

TEST(TutorialMode, LessonsWrapRepeatAndAChosenLessonIsPlayedAndStored) {
    Services services;
    Sequence::Tutorial::Parent mode(false, services);
    EXPECT_EQ(services.music, std::vector<int>{Bgm::MENU});
    run(mode, services, 20);
    services.press(K::KEY_UP);
    run(mode, services, 1);
    EXPECT_EQ(lessons(mode).menu().lesson(), 7);
    services.hold(K::KEY_DOWN, 37);
    run(mode, services, 37);
    EXPECT_EQ(lessons(mode).menu().lesson(), 2);
    EXPECT_EQ(services.takeSounds(), std::vector<int>(4, Se::MENU_MOVE));
    run(mode, services, 1); // the selection follows at the start of the next frame
    ASSERT_NE(lessons(mode).selectedEntry(), nullptr);
    EXPECT_EQ(lessons(mode).selectedEntry()->stageNumber(), 1103);
    EXPECT_TRUE(std::find(services.thumbnails.begin(), services.thumbnails.end(), 1103) !=
                services.thumbnails.end());

    services.press('z');
    run(mode, services, 1);
    EXPECT_EQ(services.gamesPrepared, 1); // made ahead as the fade-out begins
    EXPECT_EQ(run(mode, services, 30), "game 2 1103");
    EXPECT_EQ(services.gamesPrepared, 1);
    EXPECT_EQ(services.takeSounds(), std::vector<int>{Se::DECIDE});
    EXPECT_EQ(std::vector<int>(services.stored, services.stored + 4), (std::vector<int>{2, 0, 0, 0}));

    Sequence::Tutorial::Parent resumed(true, services);
    EXPECT_EQ(lessons(resumed).menu().lesson(), 2);
    run(resumed, services, 20);
    services.press('x');
    EXPECT_EQ(run(resumed, services, 30), "title 2");
    EXPECT_EQ(services.takeSounds(), std::vector<int>{Se::BACK});
}

// Each menu reads the stage files of what it shows ahead of its previews, and asks for the title's picture
// as soon as it decides to leave for the title, so that neither is waited for in one frame.
TEST(MenuScreens, ReadStagesAheadAndAskForTheTitlePictureAsTheyLeave) {
    Services services;
    Sequence::Free::Parent free(false, services);
    EXPECT_EQ(services.ahead, (std::vector<int>{100, 101, 102, 103, 104, 105}));
    run(free, services, 20);
    services.press(K::KEY_DOWN);
    run(free, services, 1);
    EXPECT_EQ(services.ahead, (std::vector<int>{200, 201, 202}));
    EXPECT_EQ(services.held[Sequence::Tex::TITLE], 0);
    services.press('x');
    run(free, services, 1);
    EXPECT_EQ(services.held[Sequence::Tex::TITLE], 1); // asked for once, at the start of the fade-out
    EXPECT_EQ(run(free, services, 30), "title 1");
    EXPECT_EQ(services.held[Sequence::Tex::TITLE], 1);

    services.held.clear();
    Sequence::Tutorial::Parent tutorial(false, services);
    EXPECT_EQ(services.ahead, (std::vector<int>{1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108}));
    run(tutorial, services, 20);
    services.press('x');
    run(tutorial, services, 1);
    EXPECT_EQ(services.held[Sequence::Tex::TITLE], 1);
    EXPECT_EQ(run(tutorial, services, 30), "title 2");
    EXPECT_EQ(services.held[Sequence::Tex::TITLE], 1);
}

} // namespace

namespace {

// After a save that failed, the first menu screen says that the progress is not being kept; no later one
// does, even when saves go on failing. (The story's chapter screen: StoryBoardTest.)
TEST(MenuScreens, TheFirstMenuAfterAFailedSaveSaysSoOnce) {
    const auto failSave = [](Services& services) {
        services.save = Sequence::SaveData("/proc/velmora-no-save/"); // no folder can be made there
        services.save.setScore(101, 1);
        services.save.save();
        EXPECT_FALSE(services.save.isSaving());
    };
    {
        Services services;
        EXPECT_FALSE(Sequence::Title(0, services).isNotSavedShown()) << "nothing failed";
        failSave(services);
        EXPECT_TRUE(Sequence::Title(0, services).isNotSavedShown());
        EXPECT_FALSE(Sequence::Free::SeriesSelect(true, services).isNotSavedShown());
        services.save.save();
        EXPECT_FALSE(Sequence::Title(0, services).isNotSavedShown());
    }
    {
        Services services;
        failSave(services);
        EXPECT_TRUE(Sequence::Free::SeriesSelect(true, services).isNotSavedShown());
    }
    {
        Services services;
        failSave(services);
        EXPECT_TRUE(Sequence::Tutorial::Tutorial(true, services).isNotSavedShown());
    }
}

} // namespace
