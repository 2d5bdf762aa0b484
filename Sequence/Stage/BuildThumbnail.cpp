#include "Sequence/Stage/LoadThumb.h"
#include "Sequence/Stage/StageThumbnail.h"
#include "Sequence/TextureBank.h"
#include "Sequence/Textures.h"

namespace Sequence {

namespace {

// The pictures are asked for first, so that they load while the stage file is read.
StageBoard readWithPictures(int stageNumber, TextureBank& bank) {
    for (int entry : {Tex::FOUND, Tex::DUMMY, Tex::PANEL, Tex::MOJI}) {
        bank.request(entry);
    }
    return loadThumbBoard(stageNumber);
}
} // namespace

StageThumbnail::StageThumbnail(int stageNumber, TextureBank& bank)
    : StageThumbnail(readWithPictures(stageNumber, bank), bank.get(Tex::FOUND), bank.get(Tex::DUMMY),
                     bank.get(Tex::PANEL), bank.get(Tex::MOJI)) {}

std::shared_ptr<StageThumbnail> buildThumbnail(int stageNumber, TextureBank& bank) {
    return std::make_shared<StageThumbnail>(stageNumber, bank);
}

} // namespace Sequence
