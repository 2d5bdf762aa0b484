#pragma once

namespace VuroZiv::Pxml {

class DocumentImpl;

// An attribute record, living in its document's attribute arena.
class AttributeImpl {
public:
    const char* mName = nullptr;  // in the string arena; null until set
    const char* mValue = nullptr; // in the string arena; null until set, "" when written without a value
    DocumentImpl* mDocument = nullptr;
};

} // namespace VuroZiv::Pxml
