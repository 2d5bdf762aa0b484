#pragma once

#include "Sequence/Base.h"

#include <memory>

class SpriteDrawer;

namespace Sequence {

// The screen between the modes. A plain stand-in until the title menu is built: it shows the title picture's
// caption on white and stays.
class Title : public Child {
public:
    Title();
    explicit Title(int cursor);
    ~Title() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Title"; }

private:
    int mCursor = 0;
    std::unique_ptr<SpriteDrawer> mDrawer;
};

} // namespace Sequence
