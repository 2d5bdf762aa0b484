#pragma once

#include <cstddef>

namespace VuroZiv::Pxml {

class DocumentImpl;

// Reads the binary form (data begins with "PXML") into the document's root (named ""). Damaged data never
// makes it read outside the bytes given: an offset, count or string that runs past the end stops the read
// and the document keeps what was read up to there. False when the read stopped early.
bool readBinary(DocumentImpl& document, const unsigned char* data, std::size_t size);

} // namespace VuroZiv::Pxml
