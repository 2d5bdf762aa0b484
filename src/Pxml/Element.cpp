/*
 * Walks and edits the element tree of a document through counted handles. Each non-empty handle
 * keeps one reference on the document that owns the records, so a child handle stays usable after
 * its parent's handle is gone. To build a tree, set a count first, then fill the records that
 * getChild() and getAttribute() return.
 */
#include <VuroZiv/Pxml/Element.h>

#include "../DocumentImpl.h"

#include <VuroZiv/Assert.h>

#include <cstring>

namespace VuroZiv::Pxml {

Element::Element(ElementImpl* impl) : mImpl(impl) {
    if (mImpl) {
        mImpl->mDocument->refer();
    }
}

Element::Element(const Element& other) : Element(other.mImpl) {}

Element& Element::operator=(const Element& other) {
    if (other.mImpl) {
        // Taken before the release below: both handles may share one document, whose count must
        // not reach zero here.
        other.mImpl->mDocument->refer();
    }
    if (mImpl) {
        mImpl->mDocument->release();
    }
    mImpl = other.mImpl;
    return *this;
}

Element::~Element() {
    if (mImpl) {
        mImpl->mDocument->release();
    }
}

ElementImpl& Element::impl() const {
    VZ_ASSERT(mImpl && "This is Empty Object.");
    return *mImpl;
}

const char* Element::getName() const {
    return impl().mName;
}

int Element::getChildNumber() const {
    return impl().mChildNumber;
}

Element Element::getChild(int i) const {
    const ElementImpl& element = impl();
    VZ_ASSERT(i >= 0 && i < element.mChildNumber && "range error.");
    // Children are contiguous, so the index is a plain offset; the new handle adds its own
    // reference.
    return Element(element.mChildren + i);
}

int Element::getAttributeNumber() const {
    return impl().mAttributeNumber;
}

Attribute Element::getAttribute(int i) const {
    const ElementImpl& element = impl();
    VZ_ASSERT(i >= 0 && i < element.mAttributeNumber && "range error.");
    return Attribute(element.mAttributes + i);
}

void Element::setName(const char* name) {
    ElementImpl& element = impl();
    VZ_ASSERT(name && "Element::setName() : null name.");
    element.mName = element.mDocument->copyString(name, std::strlen(name));
}

void Element::setChildNumber(int n) {
    ElementImpl& element = impl();
    VZ_ASSERT(n >= 0 && "Element::setChildNumber() : negative count.");
    // Replaces the whole run, even for an unchanged count: earlier children are not carried over,
    // and handles to them point at records outside the tree.
    element.mChildren = n > 0 ? element.mDocument->allocateElements(static_cast<std::size_t>(n)) : nullptr;
    element.mChildNumber = n;
}

void Element::setAttributeNumber(int n) {
    ElementImpl& element = impl();
    VZ_ASSERT(n >= 0 && "Element::setAttributeNumber() : negative count.");
    // As with children, earlier attributes are dropped, and zero leaves a null run.
    element.mAttributes =
        n > 0 ? element.mDocument->allocateAttributes(static_cast<std::size_t>(n)) : nullptr;
    element.mAttributeNumber = n;
}

} // namespace VuroZiv::Pxml
