#pragma once

#include <VuroZiv/Base/Array.h>

namespace VuroZiv::Pxml {

class ElementImpl;

// Writes the tree under root in the binary form into out (which must be empty). Elements without a name are
// left out with their subtrees; an absent attribute name or value is written as the empty string.
void writeBinary(const ElementImpl& root, Array<char>* out);

} // namespace VuroZiv::Pxml
