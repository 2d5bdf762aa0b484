// The game's two framework hooks. update() is a stand-in until the screens exist: it only sets the frame
// rate.
#include <VuroZiv/Framework.h>
#include <VuroZiv/Moji.h>
#include <VuroZiv/Trace.h>

#include "Sequence/SoundPlayer.h"

namespace VuroZiv {

void Framework::configure(Configuration configuration) {
    configuration.setWidth(800);
    configuration.setHeight(600);
    configuration.enableFullScreen(false);
    configuration.enableVSync(true);
    // The window title is Shift-JIS like every other text of the game.
    configuration.setTitle(Moji::toCp932("ヴェルモラ").c_str());
    configuration.setArchiveNumber(2);
    configuration.setArchiveName(0, "data1.dat");
    configuration.setArchiveName(1, "data0.dat");
    configuration.setLoadMode(2);
    configuration.enableThrowOnAssertion(true);
    // Under the scripted driver every sound call is a trace line; in the game tracing is off.
    SoundPlayer::setTraceSink(&Trace::line);
}

void Framework::update() {
    static bool first = true;
    if (first) {
        setFrameRate(60);
        first = false;
    }
}

} // namespace VuroZiv
