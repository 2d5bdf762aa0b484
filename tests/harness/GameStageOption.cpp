// --stage N [--mode M]: after loading, the harness starts a game of stage N (returning to mode M, free by
// default) instead of the title, so that games can be driven apart from the menus.
#include "HarnessOptions.h"

#include "Sequence/FirstScreen.h"
#include "Sequence/Game/Parent.h"

#include <charconv>

namespace {

int gMode = 1;

bool parseInt(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool acceptStage(std::string_view value, std::string& error) {
    int stage = 0;
    if (!parseInt(value, stage) || stage <= 0) {
        error = "needs a stage number above 0, not '" + std::string(value) + "'";
        return false;
    }
    Sequence::setFirstScreen([stage] { return new Sequence::Game::Parent(gMode, stage); });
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
