#pragma once

namespace VuroZiv::Pxml {

class AttributeImpl;
class DocumentImpl;

// An element record, living in its document's element arena.
class ElementImpl {
public:
    // The two counts side by side: a record of 40 bytes instead of 48.
    ElementImpl* mChildren = nullptr;     // contiguous, in document order
    AttributeImpl* mAttributes = nullptr; // contiguous, in document order
    const char* mName = nullptr;          // in the string arena; null until set
    DocumentImpl* mDocument = nullptr;
    int mChildNumber = 0;
    int mAttributeNumber = 0;
};

} // namespace VuroZiv::Pxml
