// The menus' services on the root's shared data, the game's sound object and the framework's keyboard.
#include "Sequence/Game/GameFonts.h"
#include "Sequence/GameStart.h"
#include "Sequence/ModeParents.h"
#include "Sequence/Parent.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenFonts.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Sound.h"
#include "Sequence/SoundPlayer.h"
#include "Sequence/Stage/LoadThumb.h"
#include "Sequence/Stage/StageList.h"
#include "Sequence/Stage/StageThumbnail.h"
#include "Sequence/TextureBank.h"
#include "Sequence/Title.h"

#include <VuroZiv/FileIO/InFile.h>
#include <VuroZiv/Framework.h>

#include <chrono>
#include <thread>
#include <vector>

namespace Sequence {

namespace {

// Forwards each call to the root, the sound object, the framework or a free function. The root is
// looked up at every call and not kept, so this object holds no pointer that goes stale when the
// root is destroyed. Its one piece of state is the set of stage files being read ahead.
class RootScreenServices : public ScreenServices {
public:
    MenuKeys menuKeys(unsigned* repeatCounters) override { return readMenuKeys(repeatCounters); }

    SoundSink& effects() override { return sound(); }
    void playBgm(int index) override { sound().playBgm(index); }
    void stopSe() override { sound().stopSe(); }

    void requestPicture(int index) override { root().textureBank().request(index); }
    void releasePicture(int index) override { root().textureBank().release(index); }
    VuroZiv::Graphics::Texture& picture(int index) override { return root().textureBank().get(index); }
    bool isPictureReady(int index) override { return root().textureBank().isReady(index); }

    SaveData& saveData() override { return root().saveData(); }
    StageList& stageList() override { return root().stageList(); }
    int* selection() override { return root().mSelection; }
    // The free function needs its Sequence:: prefix: inside the class the plain name finds this
    // member first. The builder runs on the root's texture bank.
    void ensureThumbnail(StageEntry& entry) override {
        Sequence::ensureThumbnail(entry,
                                  [](int stage) { return buildThumbnail(stage, root().textureBank()); });
    }
    void releaseThumbnail(StageEntry& entry) override { Sequence::releaseThumbnail(entry); }
    void prepareGame() override { Game::prepareGameFonts(); }
    void prepareMenus() override { prepareScreenFonts(); }
    void readStagesAhead(std::span<StageEntry* const> entries) override {
        // The new reads are asked for before the old handles go, so a file asked for again is read once.
        std::vector<VuroZiv::FileIO::InFile> files;
        files.reserve(entries.size());
        for (const StageEntry* entry : entries) {
            files.push_back(VuroZiv::FileIO::InFile::create(stageFileName(entry->stageNumber()).c_str()));
        }
        // Assigning the new set lets the previous handles go; an empty span therefore just drops
        // them.
        mStagesAhead = std::move(files);
    }

    VuroZiv::Pxml::Document readDocument(const char* path) override {
        const VuroZiv::Pxml::Document document = VuroZiv::Pxml::Document::create(path);
        // Blocks the calling thread, looking once a millisecond, so the caller gets a document it
        // can walk at once.
        while (!document.isReady()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return document;
    }

    // Title() passes -1 as its cursor, so each negative item ends in that same first state.
    Base* makeTitle(int item) override { return item < 0 ? new Title() : new Title(item); }
    Base* makeMode(int mode, bool resume) override {
        switch (mode) {
        case GAME_MODE_STORY:
            return new Story::Parent(resume);
        case GAME_MODE_FREE:
            return new Free::Parent(resume);
        case GAME_MODE_TUTORIAL:
            return new Tutorial::Parent(resume);
        default:
            // No screen exists for any other mode, so a caller must pass one of the three above.
            return nullptr;
        }
    }
    Base* startGame(int mode, int stageNumber) override { return Sequence::startGame(mode, stageNumber); }
    void requestEnd() override { VuroZiv::Framework::instance().requestEnd(); }

private:
    // Dereferenced unchecked: services that reach the root may be used only between
    // Parent::create() and Parent::destroy().
    static Parent& root() { return *Parent::instance(); }

    // Let go with the root (releaseGame), before the file service goes.
    std::vector<VuroZiv::FileIO::InFile> mStagesAhead;
};

} // namespace

ScreenServices& rootScreenServices() {
    // Built at the first call and shared by every caller, so the title and the modes see the same
    // files read ahead.
    static RootScreenServices services;
    return services;
}

} // namespace Sequence
