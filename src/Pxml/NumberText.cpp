#include "NumberText.h"

#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace VuroZiv::Pxml {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An optional sign then digits at p; returns the bytes taken (0 when there are no digits).
std::size_t scanInt(const char* p, int& value) {
    std::size_t i = 0;
    bool negative = false;
    if (p[i] == '+' || p[i] == '-') {
        negative = p[i] == '-';
        ++i;
    }
    if (!isDigit(p[i])) {
        value = 0;
        return 0;
    }
    // Magnitude up to one past INT_MAX, so that INT_MIN is reachable; anything beyond saturates.
    const long long limit = static_cast<long long>(INT_MAX) + (negative ? 1 : 0);
    long long magnitude = 0;
    for (; isDigit(p[i]); ++i) {
        if (magnitude < limit) {
            magnitude = magnitude * 10 + (p[i] - '0');
            if (magnitude > limit) {
                magnitude = limit;
            }
        }
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return i;
}

// The length of the float at p: optional sign, digits with an optional '.' and fraction (at least one
// digit in all), optional exponent; 0 when there is no number.
std::size_t floatLength(const char* p) {
    std::size_t i = 0;
    if (p[i] == '+' || p[i] == '-') {
        ++i;
    }
    std::size_t digits = 0;
    for (; isDigit(p[i]); ++i) {
        ++digits;
    }
    if (p[i] == '.') {
        ++i;
        for (; isDigit(p[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    if (p[i] == 'e' || p[i] == 'E') {
        std::size_t e = i + 1;
        if (p[e] == '+' || p[e] == '-') {
            ++e;
        }
        if (isDigit(p[e])) {
            for (i = e; isDigit(p[i]); ++i) {
            }
        }
    }
    return i;
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

std::size_t scanFloat(const char* p, float& value) {
    const std::size_t length = floatLength(p);
    if (length == 0) {
        value = 0.0f;
        return 0;
    }
    // Only the bytes of the number are converted, so that the C library reads nothing this grammar leaves
    // out (hexadecimal, "inf", "nan").
    const std::string number(p, length);
    value = strtof_l(number.c_str(), nullptr, cLocale());
    return length;
}

template <class T, class Scan>
int readList(const char* text, T* out, int n, Scan scan, bool dotStarts) {
    if (!text) {
        return 0;
    }
    const char* p = text;
    int i = 0;
    while (i < n) {
        while (*p && !(isDigit(*p) || *p == '+' || *p == '-' || (dotStarts && *p == '.'))) {
            ++p;
        }
        if (!*p) {
            break;
        }
        const std::size_t taken = scan(p, out[i]);
        if (taken == 0) {
            break;
        }
        p += taken;
        ++i;
        while (*p && *p != ',') {
            ++p;
        }
        if (!*p) {
            break;
        }
        ++p;
    }
    return i;
}

} // namespace

int leadingInt(const char* text) {
    if (!text) {
        return 0;
    }
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') {
        ++text;
    }
    int value = 0;
    scanInt(text, value);
    return value;
}

int intList(const char* text, int* out, int n) {
    return readList(text, out, n, scanInt, false);
}

int floatList(const char* text, float* out, int n) {
    return readList(text, out, n, scanFloat, true);
}

} // namespace VuroZiv::Pxml
