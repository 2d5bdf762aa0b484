#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vzdic {

// One word taken from an EDICT line, in UTF-8: the reading as the game spells it (hiragana, ヴ and ー), the
// usual written form and a short English explanation.
struct Word {
    std::string reading;
    std::string written;
    std::string explanation;
};

// Reads one UTF-8 EDICT line; nothing for lines that are not common words (P), that carry an offensive,
// archaic or name sense, whose reading the game cannot spell or is not 2 to 8 characters long, or none of
// whose glosses shows whole in the word popup's two lines, not even by its leading phrases. The explanation
// is the first gloss when it shows whole, else the shortest gloss of the first sense that does (of any sense
// when none of the first does; the first gloss's leading phrases when none does), never cut inside a phrase.
std::optional<Word> parseEdictLine(std::string_view line);

// Katakana folded to hiragana, except ヴ (there is no hiragana piece for it) and ー. Nothing if a character
// is not one the game has a piece for.
std::optional<std::string> foldReading(std::string_view utf8);

// Number of characters of a UTF-8 string.
std::size_t characterCount(std::string_view utf8);

// The term that makes an entry unfit for a game for all ages (sexual, killing, suicide, corpses), looked for
// as whole words in the glosses of the entry's first sense, where its everyday meaning stands; nothing when
// the entry is fit. Slurs and explicit words are already left out by their tags.
std::optional<std::string> unfitTerm(std::string_view line);

// A gloss without its bracketed notes, its commas turned to semicolons and its spaces tidied.
std::string plainGloss(std::string_view gloss);

// True when an explanation shows whole in the word popup's two lines (and so in the dictionary view's).
bool fitsShownLines(std::string_view explanation);

} // namespace Vzdic
