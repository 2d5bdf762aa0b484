#pragma once

#include "GAME/KeySnapshot.h"

namespace Sequence {

// The framework's keyboard of this frame, as the rules and the menus read keys.
class FrameworkKeys : public KeySnapshot {
public:
    bool isOn(int key) const override;
    bool isTriggered(int key) const override;
};

} // namespace Sequence
