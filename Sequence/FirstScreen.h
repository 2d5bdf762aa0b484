#pragma once

#include <functional>
#include <span>
#include <vector>

namespace Sequence {

class Child;

// The screen that follows loading: the title, unless a test driver asks for another (a game of one stage),
// with the start-up pictures it needs: the loading screen asks for them, so that they are read while it runs
// rather than waited for when the screen is made.
void setFirstScreen(std::function<Child*()> factory, std::span<const int> pictures = {});
Child* makeFirstScreen();
const std::vector<int>& firstScreenPictures();

} // namespace Sequence
