#pragma once

#include "Sequence/Base.h"

#include <VuroZiv/FileIO/InFile.h>

#include <memory>

class SpriteDrawer;

namespace Sequence {

// The first screen: a character runs a figure of eight while the dictionaries are parsed a little every
// frame; then the stage list is read and the title follows.
class Loading : public Child {
public:
    Loading();
    ~Loading() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Loading"; }

private:
    void draw(Parent* parent);

    bool mLoaded = false;
    bool mDone = false;
    int mAngle = 30;
    float mSpeed = 1.0f;
    std::unique_ptr<SpriteDrawer> mDrawer;
    // The stage list, read while the dictionary is parsed: the last frame then finds it read.
    VuroZiv::FileIO::InFile mStageListFile;
};

} // namespace Sequence
