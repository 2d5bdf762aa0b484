/*
 * Answers each key query from the framework's keyboard at the moment of the call, storing nothing
 * itself.
 */
#include "Sequence/FrameworkKeys.h"

#include <VuroZiv/Input/Manager.h>

namespace Sequence {

bool FrameworkKeys::isOn(int key) const {
    return VuroZiv::Input::Manager::keyboard().isOn(key);
}

bool FrameworkKeys::isTriggered(int key) const {
    return VuroZiv::Input::Manager::keyboard().isTriggered(key);
}

} // namespace Sequence
