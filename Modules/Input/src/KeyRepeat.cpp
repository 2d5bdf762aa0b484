/*
 * Supplies the manager's keyboard to the isKeyRepeated overload that takes one.
 */
#include <VuroZiv/Input/KeyRepeat.h>
#include <VuroZiv/Input/Manager.h>

namespace VuroZiv::Input {

bool isKeyRepeated(int key, unsigned counters[4]) {
    return isKeyRepeated(Manager::keyboard(), key, counters);
}

} // namespace VuroZiv::Input
