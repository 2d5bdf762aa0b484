#pragma once

#include <functional>
#include <span>
#include <vector>

namespace Sequence {

class Child;

// The screen that follows loading: the title, unless a test driver asks for another (a game of one stage),
// with the start-up pictures it needs: the loading screen asks for them, so that they are read while it runs
// rather than waited for when the screen is made.
// prepare, if given, runs in the loading screen's first frame too (what the screen makes ahead).
void setFirstScreen(std::function<Child*()> factory, std::span<const int> pictures = {},
                    std::function<void()> prepare = {});
Child* makeFirstScreen();
void prepareFirstScreen();

} // namespace Sequence
