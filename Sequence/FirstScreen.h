#pragma once

#include <functional>

namespace Sequence {

class Child;

// The screen that follows loading: the title, unless a test driver asks for another (a game of one stage).
void setFirstScreen(std::function<Child*()> factory);
Child* makeFirstScreen();

} // namespace Sequence
