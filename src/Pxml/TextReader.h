#pragma once

#include <cstddef>

namespace VuroZiv::Pxml {

class DocumentImpl;

// Reads the text form into the document's root ("<ROOT>"). Never fails: malformed text is read by the tag
// scanner's rules and whatever was collected when the data ends is kept.
void readText(DocumentImpl& document, const unsigned char* data, std::size_t size);

} // namespace VuroZiv::Pxml
