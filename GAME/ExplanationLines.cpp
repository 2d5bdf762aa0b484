#include "GAME/ExplanationLines.h"

#include <VuroZiv/Moji.h>

namespace {

// Bytes of the character starting at `at`.
std::size_t widthAt(const std::string& s, std::size_t at) {
    const bool pair = VuroZiv::Moji::isLeadByte(static_cast<unsigned char>(s[at])) && at + 1 < s.size() &&
                      static_cast<unsigned char>(s[at + 1]) >= 0x40 &&
                      static_cast<unsigned char>(s[at + 1]) <= 0xFC;
    return pair ? 2 : 1;
}

} // namespace

std::string breakExplanation(const std::string& explanation, int firstLineBytes) {
    const std::size_t room = firstLineBytes > 0 ? static_cast<std::size_t>(firstLineBytes) : 0;
    if (explanation.size() <= room) {
        return explanation;
    }
    // Walk whole characters up to the line's end, remembering the last space on the way; a space right after
    // the line's last byte is looked at too, and ends the line there.
    std::size_t cut = 0;
    std::size_t space = std::string::npos;
    while (cut < explanation.size()) {
        if (explanation[cut] == ' ' && cut > 0) {
            space = cut;
        }
        const std::size_t width = widthAt(explanation, cut);
        if (cut + width > room) {
            break;
        }
        cut += width;
    }
    if (space != std::string::npos) {
        return explanation.substr(0, space) + "\n" + explanation.substr(space + 1);
    }
    return explanation.substr(0, cut) + "\n" + explanation.substr(cut);
}

bool explanationFitsTwoLines(const std::string& explanation, int firstLineBytes) {
    const std::string broken = breakExplanation(explanation, firstLineBytes);
    const std::size_t feed = broken.find('\n');
    if (feed == std::string::npos) {
        return true;
    }
    // A break that had to cut a word does not count as fitting.
    const bool atSpace = broken.size() == explanation.size();
    return atSpace && broken.size() - feed - 1 <= static_cast<std::size_t>(firstLineBytes - 1);
}
