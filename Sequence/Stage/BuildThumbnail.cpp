#include "Sequence/Parent.h"
#include "Sequence/Stage/StageThumbnail.h"

namespace Sequence {

namespace {
enum Entry { FOUND = 19, DUMMY = 0, PANEL = 20, MOJI = 21 };

// The pictures are asked for first, so that they load while the stage file is read.
ThumbBoard readWithPictures(int stageNumber) {
    TextureBank& bank = Parent::instance()->textureBank();
    for (int entry : {FOUND, DUMMY, PANEL, MOJI}) {
        bank.request(entry);
    }
    return loadThumbBoard(stageNumber);
}
} // namespace

StageThumbnail::StageThumbnail(int stageNumber)
    : StageThumbnail(readWithPictures(stageNumber), Parent::instance()->textureBank().get(FOUND),
                     Parent::instance()->textureBank().get(DUMMY),
                     Parent::instance()->textureBank().get(PANEL),
                     Parent::instance()->textureBank().get(MOJI)) {}

std::shared_ptr<StageThumbnail> buildThumbnail(int stageNumber) {
    return std::make_shared<StageThumbnail>(stageNumber);
}

} // namespace Sequence
