#pragma once

namespace VuroZiv::Platform {

// Milliseconds since the kernel started this process (its exec, before any library was loaded), to within
// the kernel's clock tick; -1 where that cannot be read.
double processAgeMilliseconds();

} // namespace VuroZiv::Platform
