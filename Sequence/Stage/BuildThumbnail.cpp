#include "Sequence/Parent.h"
#include "Sequence/Stage/LoadThumb.h"
#include "Sequence/Stage/StageThumbnail.h"
#include "Sequence/Textures.h"

namespace Sequence {

namespace {

// The pictures are asked for first, so that they load while the stage file is read.
StageBoard readWithPictures(int stageNumber) {
    TextureBank& bank = Parent::instance()->textureBank();
    for (int entry : {Tex::FOUND, Tex::DUMMY, Tex::PANEL, Tex::MOJI}) {
        bank.request(entry);
    }
    return loadThumbBoard(stageNumber);
}
} // namespace

StageThumbnail::StageThumbnail(int stageNumber)
    : StageThumbnail(readWithPictures(stageNumber), Parent::instance()->textureBank().get(Tex::FOUND),
                     Parent::instance()->textureBank().get(Tex::DUMMY),
                     Parent::instance()->textureBank().get(Tex::PANEL),
                     Parent::instance()->textureBank().get(Tex::MOJI)) {}

std::shared_ptr<StageThumbnail> buildThumbnail(int stageNumber) {
    return std::make_shared<StageThumbnail>(stageNumber);
}

} // namespace Sequence
