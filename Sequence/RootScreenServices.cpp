// The menus' services on the root's shared data, the game's sound object and the framework's keyboard.
#include "Sequence/GameStart.h"
#include "Sequence/Parent.h"
#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Sound.h"
#include "Sequence/SoundPlayer.h"
#include "Sequence/Stage/StageList.h"
#include "Sequence/Stage/StageThumbnail.h"
#include "Sequence/TextureBank.h"
#include "Sequence/Title.h"

#include <chrono>
#include <thread>

namespace Sequence {

namespace {

class RootScreenServices : public ScreenServices {
public:
    MenuKeys menuKeys(unsigned repeatCounters[4]) override { return readMenuKeys(repeatCounters); }

    SoundSink& effects() override { return sound(); }
    void playBgm(int index) override { sound().playBgm(index); }
    void stopSe() override { sound().stopSe(); }

    void requestPicture(int index) override { root().textureBank().request(index); }
    void releasePicture(int index) override { root().textureBank().release(index); }
    VuroZiv::Graphics::Texture& picture(int index) override { return root().textureBank().get(index); }

    SaveData& saveData() override { return root().saveData(); }
    StageList& stageList() override { return root().stageList(); }
    int* selection() override { return root().mSelection; }
    void ensureThumbnail(StageEntry& entry) override { Sequence::ensureThumbnail(entry, &buildThumbnail); }
    void releaseThumbnail(StageEntry& entry) override { Sequence::releaseThumbnail(entry); }

    VuroZiv::Pxml::Document readDocument(const char* path) override {
        const VuroZiv::Pxml::Document document = VuroZiv::Pxml::Document::create(path);
        while (!document.isReady()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return document;
    }

    Base* makeTitle(int item) override { return item < 0 ? new Title() : new Title(item); }
    Base* startGame(int mode, int stageNumber) override { return Sequence::startGame(mode, stageNumber); }

private:
    static Parent& root() { return *Parent::instance(); }
};

} // namespace

ScreenServices& rootScreenServices() {
    static RootScreenServices services;
    return services;
}

} // namespace Sequence
