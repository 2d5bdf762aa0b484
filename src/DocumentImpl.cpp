#include "DocumentImpl.h"

#include "Pxml/BinaryReader.h"
#include "Pxml/TextReader.h"

#include <VuroZiv/Assert.h>

#include <cstring>

namespace VuroZiv::Pxml {

DocumentImpl::DocumentImpl() {
    mRoot = allocateElements(1);
}

void DocumentImpl::release() {
    if (--mReferenceCount == 0) {
        delete this;
    }
}

bool DocumentImpl::isError() {
    return mPendingRead && mPendingRead->isError();
}

bool DocumentImpl::isReady() {
    if (mParsed) {
        return true;
    }
    if (!mPendingRead) {
        // Only a document made empty to be built in memory has neither a parse nor a read to wait for,
        // and asking it is a mistake of the caller.
        VZ_HALT("\"IT MUST BE BUG!\"");
    }
    if (!mPendingRead->isFinished()) {
        return false;
    }
    // A failed read has no data, which parses as an empty document.
    const bool failed = mPendingRead->isError();
    mReadFailed = failed;
    parse(failed ? nullptr : mPendingRead->data(),
          failed ? 0 : static_cast<std::size_t>(mPendingRead->size()));
    mPendingRead.reset();
    return true;
}

void DocumentImpl::parse(const char* data, std::size_t size) {
    if (size >= 4 && std::memcmp(data, "PXML", 4) == 0) {
        mDamaged = !readBinary(*this, reinterpret_cast<const unsigned char*>(data), size);
    } else {
        readText(*this, reinterpret_cast<const unsigned char*>(data), size);
    }
    mParsed = true;
}

ElementImpl* DocumentImpl::allocateElements(std::size_t n) {
    ElementImpl* records = mElements.allocate(n);
    for (std::size_t i = 0; i < n; ++i) {
        records[i] = ElementImpl{};
        records[i].mDocument = this;
    }
    return records;
}

AttributeImpl* DocumentImpl::allocateAttributes(std::size_t n) {
    AttributeImpl* records = mAttributes.allocate(n);
    for (std::size_t i = 0; i < n; ++i) {
        records[i] = AttributeImpl{};
        records[i].mDocument = this;
    }
    return records;
}

const char* DocumentImpl::copyString(const char* text, std::size_t n) {
    char* copy = mStrings.allocate(n + 1);
    if (n > 0) {
        std::memcpy(copy, text, n);
    }
    copy[n] = '\0';
    return copy;
}

} // namespace VuroZiv::Pxml
