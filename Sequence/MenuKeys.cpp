/*
 * Applies the shared menu key rules to the framework's keyboard.
 */
#include "Sequence/MenuKeys.h"

#include "Sequence/FrameworkKeys.h"

namespace Sequence {

MenuKeys readMenuKeys(unsigned* repeatCounters) {
    return menuKeysOf(FrameworkKeys(), repeatCounters);
}

} // namespace Sequence
