#pragma once

#include <VuroZiv/Pxml/Attribute.h>

namespace VuroZiv::Pxml {

class ElementImpl;

// A node of a document: a name, ordered attributes and ordered children. A handle that keeps its whole
// document alive.
class Element {
public:
    Element() = default;
    // Takes a new reference on the record's document (used by Document).
    explicit Element(ElementImpl* impl);
    Element(const Element& other);
    Element& operator=(const Element& other);
    ~Element();

    // Null for an element made by setChildNumber whose name was never set.
    const char* getName() const;
    int getChildNumber() const;
    Element getChild(int i) const;
    int getAttributeNumber() const;
    Attribute getAttribute(int i) const;

    void setName(const char* name);
    // Replace the children (attributes) with n blank records; the old ones are abandoned, not freed, until
    // the document dies.
    void setChildNumber(int n);
    void setAttributeNumber(int n);

    bool isEmpty() const { return mImpl == nullptr; }

private:
    ElementImpl& impl() const;

    ElementImpl* mImpl = nullptr;
};

} // namespace VuroZiv::Pxml
