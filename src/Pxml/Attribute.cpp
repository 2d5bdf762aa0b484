/*
 * Reads and changes an attribute record in a document's arena through a handle. Each non-empty
 * handle keeps one reference on the document, since the record lives only as long as the arena.
 * Access goes through impl(), which asserts on an empty handle.
 */
#include <VuroZiv/Pxml/Attribute.h>

#include "../DocumentImpl.h"
#include "NumberText.h"

#include <VuroZiv/Assert.h>

#include <charconv>
#include <cstring>

namespace VuroZiv::Pxml {

Attribute::Attribute(AttributeImpl* impl) : mImpl(impl) {
    if (mImpl) {
        mImpl->mDocument->refer();
    }
}

Attribute::Attribute(const Attribute& other) : Attribute(other.mImpl) {}

// Refers before releasing, so that self-assignment cannot drop the document's last reference in
// between.
Attribute& Attribute::operator=(const Attribute& other) {
    if (other.mImpl) {
        other.mImpl->mDocument->refer();
    }
    if (mImpl) {
        mImpl->mDocument->release();
    }
    mImpl = other.mImpl;
    return *this;
}

Attribute::~Attribute() {
    if (mImpl) {
        mImpl->mDocument->release();
    }
}

AttributeImpl& Attribute::impl() const {
    VZ_ASSERT(mImpl && "This is Empty Object.");
    return *mImpl;
}

const char* Attribute::getName() const {
    return impl().mName;
}

const char* Attribute::getValue() const {
    return impl().mValue;
}

int Attribute::getIntValue() const {
    return leadingInt(impl().mValue);
}

// Stops after n numbers and returns how many were stored; "3,x,5" gives 3 and 5, so 2.
int Attribute::getIntValues(int* out, int n) const {
    return intList(impl().mValue, out, n);
}

int Attribute::getFloatValues(float* out, int n) const {
    return floatList(impl().mValue, out, n);
}

void Attribute::set(const char* name, const char* value) {
    AttributeImpl& attribute = impl();
    VZ_ASSERT(name && value && "Attribute::set() : null text.");
    attribute.mName = attribute.mDocument->copyString(name, std::strlen(name));
    attribute.mValue = attribute.mDocument->copyString(value, std::strlen(value));
}

void Attribute::set(const char* name, int value) {
    char digits[16];
    // to_chars writes no NUL, so one byte is held back for it; the longest value, -2147483648,
    // takes 11.
    const auto result = std::to_chars(digits, digits + sizeof(digits) - 1, value);
    *result.ptr = '\0';
    set(name, digits);
}

} // namespace VuroZiv::Pxml
