#include "Sequence/Game/GameFonts.h"

namespace Sequence::Game {

namespace {

// Until the framework's fonts are part of the build the game screens show no text.
class SilentText : public GameText {
public:
    void add(int, int, int, std::string_view, std::uint32_t) override {}
    void draw() override {}
};

} // namespace

std::unique_ptr<GameText> makeGameText() {
    return std::make_unique<SilentText>();
}

} // namespace Sequence::Game
