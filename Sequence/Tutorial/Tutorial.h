#pragma once

#include "Sequence/Tutorial/LessonMenu.h"
#include "Sequence/Tutorial/Parent.h"

#include <memory>
#include <vector>

class SpriteDrawer;

namespace Sequence {
class ScreenText;
struct StageEntry;
} // namespace Sequence

namespace Sequence::Tutorial {

// The list of lessons with the selected lesson's board, the cleared marks and a character swinging on the
// left; a chosen lesson is played as a tutorial game and comes back here on the same lesson.
class Tutorial : public Child {
public:
    explicit Tutorial(bool resume);
    ~Tutorial() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Tutorial::Tutorial"; }

    const LessonMenu& menu() const { return mMenu; }
    const StageEntry* selectedEntry() const { return mSelected; }

private:
    void selectLesson();
    void draw();

    unsigned mRepeat[4] = {};
    LessonMenu mMenu;
    std::unique_ptr<SpriteDrawer> mBack;
    std::unique_ptr<SpriteDrawer> mFront;
    std::unique_ptr<SpriteDrawer> mSelector;
    std::unique_ptr<ScreenText> mText;
    std::vector<StageEntry*> mEntries; // the lessons in list order
    StageEntry* mSelected = nullptr;
};

} // namespace Sequence::Tutorial
