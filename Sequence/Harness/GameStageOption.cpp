// --stage N [--mode M]: after loading, the harness starts a game of stage N (returning to mode M, free by
// default) instead of the title, so that games can be driven apart from the menus.
#include "HarnessOptions.h"

#include "Sequence/FirstScreen.h"
#include "Sequence/Free/SelectMenu.h"
#include "Sequence/Game/GameFonts.h"
#include "Sequence/Game/Parent.h"
#include "Sequence/Parent.h"
#include "Sequence/Stage/StageList.h"
#include "Sequence/Textures.h"
#include "Sequence/Title.h"

#include <VuroZiv/Framework.h>

#include <algorithm>
#include <charconv>
#include <string>

namespace {

int gMode = 1;

bool parseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The selection a mode stores before starting the stage, so that leaving the game returns to the stage's own
// place in that mode, as it would after choosing it there.
void storeSelectionFor(int mode, int stage, const Sequence::StageList& list, int selection[4]) {
    std::fill(selection, selection + 4, 0);
    if (mode == 0) {
        constexpr int SLOTS[] = {0, 1, 2, 3, 5, 6, 7, 8}; // the centre of the 3 x 3 grid holds no stage
        const int chapter = (stage - 1000) / 10 - 1;
        const int index = stage % 10 - 1;
        if (chapter >= 0 && chapter < 6 && index >= 0 && index < 8) {
            selection[0] = chapter;
            selection[1] = SLOTS[index];
        }
    } else if (mode == 1) {
        using Menu = Sequence::Free::SelectMenu;
        const int series = stage / 100;
        int index = 0;
        for (const auto& [key, entry] : list.series(series)) {
            if (entry.stageNumber() == stage) {
                break;
            }
            ++index;
        }
        if (series >= 1 && series <= Menu::SERIES_NUMBER && index < list.series(series).size()) {
            // The grid scrolled just far enough that the stage's row is the last one in view.
            const int row = index / Menu::COLUMNS;
            const int scrolled = std::max(0, row - (Menu::VISIBLE_ROWS - 1));
            selection[0] = series - 1;
            selection[1] = index;
            selection[2] = index - scrolled * Menu::COLUMNS;
            selection[3] = -scrolled;
        }
    } else {
        selection[0] = std::max(0, stage - 1101);
    }
}

// What a menu preloads before a game, and what the menus have loaded already.
constexpr int GAME_VIEW_PICTURES[] = {
    Sequence::Tex::BACKGROUND, Sequence::Tex::BALLOON, Sequence::Tex::HOLDER_BG, Sequence::Tex::FOUND,
    Sequence::Tex::WALL,       Sequence::Tex::PANEL,   Sequence::Tex::MOJI,      Sequence::Tex::DIC,
    Sequence::Tex::CLEAR_COND, Sequence::Tex::PAUSE,   Sequence::Tex::DUMMY,     Sequence::Tex::HOLDER,
    Sequence::Tex::SELECTOR,   Sequence::Tex::PORTRAIT};

bool acceptStage(std::string_view value, std::string& error) {
    int stage = 0;
    if (!parseInt(value, stage) || stage <= 0) {
        error = "needs a stage number above 0, not '" + std::string(value) + "'";
        return false;
    }
    Sequence::setFirstScreen(
        [stage]() -> Sequence::Child* {
            Sequence::Parent& root = *Sequence::Parent::instance();
            if (!root.stageList().find(stage)) {
                // The list is known only now: the run ends at the end of this frame, as bad use.
                Harness::reportBadUse("--stage " + std::to_string(stage) + ": " + Sequence::STAGE_LIST_FILE +
                                      " holds no such stage");
                VuroZiv::Framework::instance().requestEnd();
                return new Sequence::Title();
            }
            storeSelectionFor(gMode, stage, root.stageList(), root.mSelection);
            return new Sequence::Game::Parent(gMode, stage);
        },
        GAME_VIEW_PICTURES, [] { Sequence::Game::prepareGameFonts(); });
    return true;
}

bool acceptMode(std::string_view value, std::string& error) {
    int mode = 0;
    if (!parseInt(value, mode) || mode < 0 || mode > 2) {
        error = "needs 0 (story), 1 (free) or 2 (tutorial), not '" + std::string(value) + "'";
        return false;
    }
    gMode = mode;
    return true;
}

const bool gStage = Harness::addOption(
    {"--stage", "N", "after loading, play stage N instead of showing the title", &acceptStage});
const bool gModeOption = Harness::addOption(
    {"--mode", "M", "the mode a --stage game returns to: 0 story, 1 free (default), 2 tutorial",
     &acceptMode});

} // namespace
