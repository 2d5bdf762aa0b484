#pragma once

#include "Sequence/MenuKeys.h"

#include <VuroZiv/Pxml/Document.h>

#include <span>

class SoundSink;

namespace VuroZiv::Graphics {
class Texture;
}

namespace Sequence {

class Base;
class SaveData;
class StageList;
struct StageEntry;

// What a menu screen (the title, the modes' screens) reaches outside itself: keys, sounds, pictures,
// progress, the stage list, the selection a game returns to, and the screens it leaves to. The running game
// uses the root's; tests give their own, so a screen's choices run without a window, a sound device or
// archives.
class ScreenServices {
public:
    virtual ~ScreenServices() = default;

    // This frame's menu keys. The counters (up, down, left, right) carry the cursor keys' auto-repeat and
    // belong to the screen; a menu whose cursor keys do not repeat passes none.
    virtual MenuKeys menuKeys(unsigned* repeatCounters) = 0;

    virtual SoundSink& effects() = 0;
    virtual void playBgm(int index) = 0;
    virtual void stopSe() = 0;

    // Pictures by their index in the game's picture table: a read started early, a picture let go, and the
    // picture itself (waited for) for the drawing side.
    virtual void requestPicture(int index) = 0;
    virtual void releasePicture(int index) = 0;
    virtual VuroZiv::Graphics::Texture& picture(int index) = 0;
    virtual bool isPictureReady(int index) = 0;

    virtual SaveData& saveData() = 0;
    virtual StageList& stageList() = 0;
    // The four ints a mode stores before a game and reads back when the game returns to it.
    virtual int* selection() = 0;
    virtual void ensureThumbnail(StageEntry& entry) = 0;
    virtual void releaseThumbnail(StageEntry& entry) = 0;
    // A game is about to start (its pictures are asked for apart): what its screens make as they open is
    // made ahead.
    virtual void prepareGame() {}
    // The title is open: the text of the menus behind it is made ready ahead.
    virtual void prepareMenus() {}
    // The stage files of the entries a menu shows, read from now on (those of the previous call let go), so
    // that a preview built later finds its file read.
    virtual void readStagesAhead(std::span<StageEntry* const> entries) { static_cast<void>(entries); }

    // A document of the game's data, read in full (an unreadable file gives an empty document).
    virtual VuroZiv::Pxml::Document readDocument(const char* path) = 0;

    // The title: with its menu open on the given item, or in its first state for a negative item.
    virtual Base* makeTitle(int item) = 0;
    // A mode (GameMode: story, free or tutorial), fresh or back from one of its games.
    virtual Base* makeMode(int mode, bool resume) = 0;
    // The game screens playing one stage for a mode.
    virtual Base* startGame(int mode, int stageNumber) = 0;
    // Ends the application at the end of this frame (the save is written as the root goes).
    virtual void requestEnd() = 0;
};

// The services of the running game, on the root's shared data.
ScreenServices& rootScreenServices();

} // namespace Sequence
