#pragma once

namespace VuroZiv::Pxml {

class AttributeImpl;

// One name and value of an element. A handle: it keeps its whole document alive, so the texts it returns
// stay valid while any handle on the document exists.
class Attribute {
public:
    Attribute() = default;
    // Takes a new reference on the record's document (used by Element).
    explicit Attribute(AttributeImpl* impl);
    Attribute(const Attribute& other);
    Attribute& operator=(const Attribute& other);
    ~Attribute();

    const char* getName() const;
    // Empty for an attribute written without a value; null for one whose value was never set.
    const char* getValue() const;

    // The leading decimal integer after white space and an optional sign; 0 without digits.
    int getIntValue() const;
    // Up to n comma-separated numbers into out; returns how many were read. Floats use '.' as the decimal
    // point whatever the locale.
    int getIntValues(int* out, int n) const;
    int getFloatValues(float* out, int n) const;

    void set(const char* name, const char* value);
    void set(const char* name, int value);

    bool isEmpty() const { return mImpl == nullptr; }

private:
    AttributeImpl& impl() const;

    AttributeImpl* mImpl = nullptr;
};

} // namespace VuroZiv::Pxml
