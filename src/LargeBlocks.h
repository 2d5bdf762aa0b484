#pragma once

#include <cstddef>
#include <string>

// The memory manager's blocks above its heaps' threshold: cut at page granularity from one region of address
// space reserved once, whose freed pages are reused in place and given back only when the pages held for
// large blocks exceed the most that were ever in use by an eighth; blocks above REGION_LARGEST (and any the
// region cannot place) are mapped on their own and unmapped when freed. Every function takes the large-block
// lock itself.
namespace VuroZiv::LargeBlocks {

// Never returns null: exhausted memory is an assertion.
void* allocate(std::size_t size);
void deallocate(void* pointer);
// The pages of every live large block, and those of the region's free ranges not yet given back.
std::size_t heldBytes();
// The pages of the live large blocks alone.
std::size_t inUseBytes();
// Gives every free page of the region back to the system at once.
void releaseFreePages();
// Walks the live blocks, the region's free ranges and its page map; on the first inconsistency writes what
// is wrong to problem and returns false.
bool validate(std::string& problem);

} // namespace VuroZiv::LargeBlocks
