// The game's two framework hooks: the fixed configuration, and the per-frame driver of the screens.
#include "Sequence/CommandLine.h"
#include "Sequence/Game/GameFonts.h"
#include "Sequence/Parent.h"
#include "Sequence/PlayerSettings.h"
#include "Sequence/ScreenFonts.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Sound.h"
#include "Sequence/SoundPlayer.h"
#include "Sequence/TextFace.h"
#include "Sequence/TextureBank.h"
#include "Sequence/Textures.h"

#include <VuroZiv/DebugStream.h>
#include <VuroZiv/FileIO/InFile.h>
#include <VuroZiv/Framework.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Scene/Font.h>
#include <VuroZiv/Trace.h>
#include <VuroZiv/WindowCreator.h>

namespace Sequence {

namespace {
SoundPlayer* gSoundPlayer = nullptr;
bool gFaceAsked = false;

struct PlayerSettings {
    Settings read;
    std::string path; // empty: no file
    bool startedFullScreen = false;
};
PlayerSettings gSettings;

// The window as the player left it goes back to the file; an untouched one is not written again. The
// full-screen choice is kept only when the player changed it, so that one --fullscreen start stays one start.
void keepWindowSettings() {
    if (gSettings.path.empty() || !VuroZiv::WindowCreator::exists()) {
        return;
    }
    const VuroZiv::WindowCreator window = VuroZiv::WindowCreator::instance();
    Settings now = gSettings.read;
    window.windowedSize(now.windowWidth, now.windowHeight);
    if (window.isFullScreen() != gSettings.startedFullScreen) {
        now.fullScreen = window.isFullScreen();
    }
    if (now == gSettings.read) {
        return;
    }
    std::string problem;
    if (writeSettings(gSettings.path, now, problem)) {
        gSettings.read = now;
    } else {
        VuroZiv::debugStream() << "Settings : " << problem << VuroZiv::endl;
    }
}

// Before the window: the loading picture, which the first frame waits for, is read first, then the root
// starts the dictionary's reads and reads the save, so that all of it goes on while the window and its
// drawing context are made. The picture is not waited for here: the framework starts its decoding once the
// window is made, and the window's making, which waits on the system, starts the sooner.
void prepareGame() {
    const VuroZiv::FileIO::InFile loading = VuroZiv::FileIO::InFile::create(TextureBank::path(Tex::LOADING));
    Parent::create();
    Parent::instance()->textureBank().request(Tex::LOADING); // before the read's own handle goes
}

// The root goes first: its destruction writes the save file. Then the voices and their refill threads.
void releaseGame() {
    Parent::destroy();
    Game::dropPreparedGameFonts();
    dropScreenFonts();
    rootScreenServices().readStagesAhead({});
    delete gSoundPlayer;
    gSoundPlayer = nullptr;
    keepWindowSettings();
}
} // namespace

void usePlayerSettings(const Settings& settings, const std::string& path) {
    gSettings.read = settings;
    gSettings.path = path;
}

SoundPlayer& sound() {
    VZ_ASSERT(gSoundPlayer && "SoundPlayer : not created.");
    return *gSoundPlayer;
}

bool hasSound() {
    return gSoundPlayer != nullptr;
}

} // namespace Sequence

namespace VuroZiv {

void Framework::configure(Configuration configuration) {
    configuration.setWidth(800);
    configuration.setHeight(600);
    // The command line wins over the settings file.
    const Sequence::CommandLine options =
        Sequence::parseCommandLine(VuroZiv::WindowCreator::instance().commandLine());
    const bool fullScreen = options.fullScreen.value_or(Sequence::gSettings.read.fullScreen);
    configuration.enableFullScreen(fullScreen);
    Sequence::gSettings.startedFullScreen = fullScreen;
    configuration.setWindowSize(Sequence::gSettings.read.windowWidth, Sequence::gSettings.read.windowHeight);
    configuration.enableVSync(true);
    // The window title is Shift-JIS like every other text of the game.
    configuration.setTitle(Moji::toCp932("ヴェルモラ").c_str());
    configuration.setArchiveNumber(2);
    configuration.setArchiveName(0, "data1.dat");
    configuration.setArchiveName(1, "data0.dat");
    configuration.setLoadMode(2);
    configuration.enableThrowOnAssertion(true);
    // A run that ends on a fault still ends in order: progress written, voices stopped.
    configuration.setRelease(&Sequence::releaseGame);
    configuration.setPrepare(&Sequence::prepareGame);
    // Under the scripted driver every sound call is a trace line; in the game tracing is off.
    SoundPlayer::setTraceSink(&Trace::line);
}

void Framework::update() {
    using Sequence::gSoundPlayer;
    if (!gSoundPlayer) {
        // The game's first frame: the root is there unless the start made none.
        if (!Sequence::Parent::instance()) {
            Sequence::Parent::create();
        }
        setFrameRate(60);
        gSoundPlayer = new SoundPlayer();
        gSoundPlayer->setLevels(Sequence::gSettings.read.musicVolume, Sequence::gSettings.read.effectsVolume);
    } else if (!Sequence::gFaceAsked) {
        // The second frame: the one face every text is drawn in is looked up on a helper thread, long before
        // the title's first text. Looked up earlier, it took a core from the window's making and the first
        // frame, which draws no text.
        Sequence::gFaceAsked = true;
        VuroZiv::Scene::Font::prepareFace(Sequence::textFace().c_str(), false, false, false);
    }
    Sequence::Parent::instance()->update();
    if (isEndRequested()) {
        Sequence::releaseGame();
    }
}

} // namespace VuroZiv
