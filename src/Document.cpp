/*
 * Reference-counted handles that share one parsed tree. A document made from memory is parsed
 * before create() returns, while one made from a file only starts a read, and its owner must call
 * isReady() until it returns true, because that call does the parsing.
 */
#include <VuroZiv/Pxml/Document.h>

#include "DocumentImpl.h"
#include "Pxml/BinaryWriter.h"

#include <VuroZiv/Assert.h>

namespace VuroZiv::Pxml {

Document Document::create(const char* fileName) {
    auto* impl = new DocumentImpl;
    impl->setPendingRead(requestRead(fileName));
    return Document(impl);
}

Document Document::create(const char* data, int size) {
    auto* impl = new DocumentImpl;
    // A negative size counts as 0; cast directly it would become a huge length.
    impl->parse(data, size > 0 ? static_cast<std::size_t>(size) : 0);
    return Document(impl);
}

Document Document::create() {
    return Document(new DocumentImpl);
}

Document::Document(const Document& other) : mImpl(other.mImpl) {
    if (mImpl) {
        mImpl->refer();
    }
}

Document& Document::operator=(const Document& other) {
    // The new reference is taken before the old one is dropped, so self-assignment through the
    // last handle cannot delete the tree.
    if (other.mImpl) {
        other.mImpl->refer();
    }
    if (mImpl) {
        mImpl->release();
    }
    mImpl = other.mImpl;
    return *this;
}

Document::~Document() {
    if (mImpl) {
        mImpl->release();
    }
}

DocumentImpl& Document::impl() const {
    VZ_ASSERT(mImpl && "This is Empty Object.");
    return *mImpl;
}

bool Document::isReady() const {
    return impl().isReady();
}

// Deterministic: the same tree always gives the same bytes (the save file relies on it).
void Document::convertToBinary(Array<char>* out) const {
    VZ_ASSERT(mImpl && "This is Empty Object.");
    writeBinary(*mImpl->root(), out);
}

bool Document::isError() const {
    // Looks only at a read still pending; once isReady() has parsed the result, readFailed() holds
    // the outcome.
    return impl().isError();
}

bool Document::readFailed() const {
    return impl().readFailed();
}

bool Document::isDamaged() const {
    return impl().isDamaged();
}

Element Document::getRoot() const {
    return Element(impl().root());
}

int Document::getChildNumber() const {
    return impl().root()->mChildNumber;
}

Element Document::getChild(int i) const {
    return getRoot().getChild(i);
}

} // namespace VuroZiv::Pxml
