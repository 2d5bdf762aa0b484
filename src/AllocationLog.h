#pragma once

#include <cstddef>
#include <cstdint>

namespace VuroZiv {

// A record of every allocation and release of a run, for replaying the game's own pattern against other
// allocators. Turned on by naming a file in VZ_ALLOCATION_LOG; costs one test of a flag otherwise. Records
// are pairs of 64-bit words in the machine's byte order: (pointer, size) for an allocation, (pointer, 0) for
// a release. Recording allocates nothing, so it can sit under the global allocation operators.
namespace AllocationLog {

void allocated(const void* pointer, std::size_t size);
void released(const void* pointer);

} // namespace AllocationLog
} // namespace VuroZiv
