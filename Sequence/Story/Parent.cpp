#include "Sequence/Story/Parent.h"

#include "Sequence/SaveData.h"
#include "Sequence/ScreenServices.h"
#include "Sequence/Story/DialoguePlayer.h"
#include "Sequence/Story/Story.h"
#include "Sequence/Story/StoryBoard.h"
#include "Sequence/Story/StoryView.h"

namespace Sequence::Story {

Parent::Parent(bool resume, ScreenServices& services, ViewMaker makeView)
    : mServices(&services), mBoard(std::make_unique<StoryBoard>(resume, services)),
      mView(makeView ? makeView(services, *mBoard) : std::make_unique<StoryView>()),
      mChild(std::make_unique<Story>(services.saveData())) {
    if (!services.saveData().viewed[0]) {
        // The prologue opens in the next frame: its pictures are read from now.
        requestScenePictures(services, 0);
    }
}

Parent::~Parent() {
    mChild.reset();
    mView.reset(); // its drawers go before the board and the pictures they draw from
}

Base* Parent::update(Sequence::Parent*) {
    return step();
}

Base* Parent::step() {
    return stepFamily(this, mChild);
}

} // namespace Sequence::Story
