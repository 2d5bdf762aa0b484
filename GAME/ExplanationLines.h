#pragma once

#include <string>

// A word's explanation as the found-word popup and the dictionary view show it: on one line when it fits,
// otherwise broken once, at the last space within the first line's bytes, so that no English word is cut.
// Text is CP932; a double-byte character counts two bytes and is never split.

// The popup's first line (its second holds one byte less) and the dictionary view's.
constexpr int POPUP_LINE_BYTES = 24;
constexpr int DICTIONARY_LINE_BYTES = 28;

// The explanation with a line feed where it breaks (the space there dropped). Without a space to break at,
// the break falls after the last whole character within `firstLineBytes`.
std::string breakExplanation(const std::string& explanation, int firstLineBytes);

// True when the explanation shows whole in two lines: a first of at most `firstLineBytes` bytes and a second
// of at most one byte less.
bool explanationFitsTwoLines(const std::string& explanation, int firstLineBytes);
