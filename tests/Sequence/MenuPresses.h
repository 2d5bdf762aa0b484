#pragma once

#include "Sequence/MenuKeys.h"

// One frame's menu keys with one key down, as the menus' and the story's tests press them.
namespace MenuPresses {

inline const Sequence::MenuKeys NO_KEYS{};
inline const Sequence::MenuKeys UP{.up = true};
inline const Sequence::MenuKeys DOWN{.down = true};
inline const Sequence::MenuKeys LEFT{.left = true};
inline const Sequence::MenuKeys RIGHT{.right = true};
inline const Sequence::MenuKeys CONFIRM{.confirm = true};
inline const Sequence::MenuKeys BACK{.back = true};

} // namespace MenuPresses
