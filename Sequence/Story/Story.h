#pragma once

#include "Sequence/Story/Parent.h"

namespace Sequence {
class SaveData;
}

namespace Sequence::Story {

// The chapter screen and the dialogue scenes over it: the prologue first if it was never seen, then the
// chapter list and grids, each scene when its chapter's progress calls for it.
class Story : public Child {
public:
    explicit Story(const SaveData& save);
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Story::Story"; }

    bool showPrologue() const { return mShowPrologue; }
    bool inDialogue() const { return mInDialogue; }
    int dialogue() const { return mDialogue; }

private:
    bool mShowPrologue;
    bool mInDialogue = false;
    int mDialogue = 0;
};

} // namespace Sequence::Story
