// The game's two framework hooks: the fixed configuration, and the per-frame driver of the screens.
#include "Sequence/CommandLine.h"
#include "Sequence/Parent.h"
#include "Sequence/Sound.h"
#include "Sequence/SoundPlayer.h"

#include <VuroZiv/Framework.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Trace.h>
#include <VuroZiv/WindowCreator.h>

namespace Sequence {

namespace {
SoundPlayer* gSoundPlayer = nullptr;

// The root goes first: its destruction writes the save file. Then the voices and their refill threads.
void releaseGame() {
    Parent::destroy();
    delete gSoundPlayer;
    gSoundPlayer = nullptr;
}
} // namespace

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
    // Windowed unless the player asked otherwise on the command line.
    const Sequence::CommandLine options =
        Sequence::parseCommandLine(VuroZiv::WindowCreator::instance().commandLine());
    configuration.enableFullScreen(options.fullScreen.value_or(false));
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
    // Under the scripted driver every sound call is a trace line; in the game tracing is off.
    SoundPlayer::setTraceSink(&Trace::line);
}

void Framework::update() {
    using Sequence::gSoundPlayer;
    if (!Sequence::Parent::instance()) {
        Sequence::Parent::create();
        setFrameRate(60);
    }
    if (!gSoundPlayer) {
        gSoundPlayer = new SoundPlayer();
    }
    Sequence::Parent::instance()->update();
    if (isEndRequested()) {
        Sequence::releaseGame();
    }
}

} // namespace VuroZiv
