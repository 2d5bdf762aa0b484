#pragma once

namespace VuroZiv::Pxml {

class AttributeImpl;
class DocumentImpl;

// An element record, living in its document's element arena.
class ElementImpl {
public:
    ElementImpl* mChildren = nullptr; // contiguous, in document order
    int mChildNumber = 0;
    AttributeImpl* mAttributes = nullptr; // contiguous, in document order
    int mAttributeNumber = 0;
    const char* mName = nullptr; // in the string arena; null until set
    DocumentImpl* mDocument = nullptr;
};

} // namespace VuroZiv::Pxml
