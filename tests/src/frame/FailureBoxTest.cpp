// How a failure box's text is broken into lines: SDL's boxes never break one, so a folder name would run off
// the screen.
#include "src/platform/sdl/FailureBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using VuroZiv::Platform::BOX_COLUMNS;
using VuroZiv::Platform::wrapBoxText;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// Columns of a line: two for every character of three or four UTF-8 bytes, one for the rest.
int columnsOf(const std::string& line) {
    int columns = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        columns += bytes >= 3 ? 2 : 1;
        i += bytes;
    }
    return columns;
}

bool startsWithContinuationByte(const std::string& line) {
    return !line.empty() && (static_cast<unsigned char>(line[0]) & 0xC0) == 0x80;
}

// The wrapped text read back: every break either stands where a space stood or was put between two
// characters; nothing else changes.
bool onlyBreaksAdded(const std::string& original, const std::string& wrapped) {
    std::size_t o = 0;
    for (char c : wrapped) {
        if (o < original.size() && c == original[o]) {
            ++o;
        } else if (c == '\n' && o < original.size() && original[o] == ' ') {
            ++o;
        } else if (c != '\n') {
            return false;
        }
    }
    return o == original.size();
}

TEST(FailureBox, LongLinesBreakWithinTheWidthAtTheirNaturalPlaces) {
    const std::string fixed = "致命的な問題があり、継続できません。申し訳ありませんが終了いたします";
    const std::string folder = "/home/player/.local/share/games/velmora-from-the-package-of-another-machine";
    struct Case {
        std::string text;
        std::vector<std::string> lines; // empty: only checked against the width
    };
    const Case cases[] = {
        {"short", {"short"}},
        {"two\nlines", {"two", "lines"}},
        // The fixed sentence (76 columns) keeps its line.
        {fixed + "\nwhy", {fixed, "why"}},
        // Words: the break is at the last space within the width.
        {std::string(72, 'a') + " bb cc ddd", {std::string(72, 'a') + " bb cc", "ddd"}},
        // A path without spaces: after its last '/' within the width.
        {folder + "/data/data1.dat", {folder + "/", "data/data1.dat"}},
        // A space early in the line does not leave most of it empty: the later '/' wins.
        {"a " + folder + "/x/data1.dat", {"a " + folder + "/x/", "data1.dat"}},
        // Nothing to break at: at the width.
        {std::string(90, 'x'), {std::string(80, 'x'), std::string(10, 'x')}},
        // Japanese breaks between any two characters.
        {fixed + fixed, {}},
        {"data/stage/stg414.txt : damaged in " + folder + folder + "/data1.dat", {}},
    };
    for (const Case& c : cases) {
        const std::string wrapped = wrapBoxText(c.text);
        const std::vector<std::string> lines = linesOf(wrapped);
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines) << c.text;
        }
        EXPECT_TRUE(onlyBreaksAdded(c.text, wrapped)) << wrapped;
        for (const std::string& line : lines) {
            EXPECT_LE(columnsOf(line), BOX_COLUMNS) << line;
            EXPECT_FALSE(startsWithContinuationByte(line)) << "a character cut: " << wrapped;
        }
    }
}

TEST(FailureBox, WidthsTooSmallForACharacterStillEnd) {
    EXPECT_EQ(wrapBoxText("あい", 1), "あ\nい");
    EXPECT_EQ(wrapBoxText("ab", 0), "a\nb");
    EXPECT_EQ(wrapBoxText(""), "");
}

} // namespace
