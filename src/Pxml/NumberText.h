#pragma once

namespace VuroZiv::Pxml {

// Number conversions of attribute values. None depends on the locale.

// Leading white space, an optional sign, then decimal digits; 0 without digits. Saturates at the int range.
int leadingInt(const char* text);
// Comma-separated lists: see Attribute::getIntValues.
int intList(const char* text, int* out, int n);
int floatList(const char* text, float* out, int n);

} // namespace VuroZiv::Pxml
