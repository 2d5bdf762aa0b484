#pragma once

#include "Sequence/Stage/SelectedStage.h"
#include "Sequence/Tutorial/LessonMenu.h"
#include "Sequence/Tutorial/Parent.h"

#include <memory>
#include <vector>

namespace Sequence {
class ScreenServices;
struct StageEntry;
} // namespace Sequence

namespace Sequence::Tutorial {

// The picture of the lesson list, drawn from the screen's state. The screen runs without one in tests.
class LessonView {
public:
    virtual ~LessonView() = default;
    virtual void draw(const Tutorial&) {}
};

// The list of lessons with the selected lesson's board, the cleared marks and a character swinging on the
// left; a chosen lesson is played as a tutorial game and comes back here on the same lesson.
class Tutorial : public Child {
public:
    using ViewMaker = Parent::ViewMaker;

    // resume: back from a tutorial game, on the lesson stored in the services' selection. Without a view
    // maker nothing is drawn.
    Tutorial(bool resume, ScreenServices& services, ViewMaker makeView = nullptr);
    ~Tutorial() override;
    using Child::update;
    Base* update(Parent* parent) override;
    const char* name() const override { return "Sequence::Tutorial::Tutorial"; }

    const LessonMenu& menu() const { return mMenu; }
    const StageEntry* selectedEntry() const { return mSelected.get(); }
    ScreenServices& services() const { return *mServices; }
    // The first menu screen after a failed save says that the progress is not being kept.
    bool isNotSavedShown() const { return mNotSavedShown; }

private:
    void selectLesson();

    ScreenServices* mServices;
    unsigned mRepeat[4] = {};
    LessonMenu mMenu;
    bool mNotSavedShown = false;
    std::vector<StageEntry*> mEntries; // the lessons in list order
    std::unique_ptr<LessonView> mView;
    SelectedStage mSelected; // after the view, so that the preview goes before the view's pictures
};

} // namespace Sequence::Tutorial
