// vzpxml: looks inside Pxml documents (text or binary) and writes them in the binary form.
#include <VuroZiv/Moji.h>
#include <VuroZiv/Pxml/Document.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using VuroZiv::Pxml::Attribute;
using VuroZiv::Pxml::Document;
using VuroZiv::Pxml::Element;

const char USAGE[] = "usage: vzpxml dump [--hex] FILE | vzpxml tobin IN OUT | vzpxml --help\n";

const char HELP[] =
    "vzpxml: prints Pxml documents (text or binary form) and converts them to the binary form.\n"
    "\n"
    "  vzpxml dump FILE        the tree of the top-level elements, two spaces per depth: an element as\n"
    "                          <name>, an attribute as name=\"value\" (name alone when it has no value);\n"
    "                          names and values converted from CP932 to UTF-8\n"
    "  vzpxml dump --hex FILE  byte-exact lines for comparison, in document order:\n"
    "                          E <depth> <name hex> for an element (depth 0 = top level), then\n"
    "                          A <depth> <name hex> <value hex> for each of its attributes ('-' for an\n"
    "                          absent value); texts up to their first NUL byte\n"
    "  vzpxml tobin IN OUT     reads IN (either form) and writes OUT in the binary form\n"
    "\n"
    "Exit status: 0 on success, 1 when a file cannot be read or written, 2 on a usage error.\n";

// Returns the exit status for usage errors, so that callers can report and return in one
// statement.
int usageError(const char* message) {
    std::fprintf(stderr, "vzpxml: %s; %s", message, USAGE);
    return 2;
}

// On false the reason has already gone to stderr, and the caller only has to return 1.
bool readFile(const char* name, std::vector<char>& bytes) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vzpxml: cannot read %s: %s\n", name, std::strerror(errno));
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "vzpxml: cannot read %s: read error\n", name);
        return false;
    }
    // load passes the size on as an int, so anything above INT_MAX has to be stopped here.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        std::fprintf(stderr, "vzpxml: cannot read %s: larger than 2 GB\n", name);
        return false;
    }
    return true;
}

// A null text adds nothing, the same as an empty one; hexLines therefore tests for an absent value
// itself.
void appendHex(std::string& out, const char* text) {
    static const char DIGITS[] = "0123456789abcdef";
    for (const char* p = text ? text : ""; *p; ++p) {
        // Through unsigned char, so that bytes from 0x80 up do not give a negative index: 0x82
        // becomes index 8, then 2.
        const auto b = static_cast<unsigned char>(*p);
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
}

std::string utf8(const char* text) {
    return text ? VuroZiv::Moji::toUtf8(text) : std::string();
}

// Attribute lines carry the depth of their element, not one more. An absent value prints as '-',
// while an empty one leaves nothing after the space, so the two stay apart in a comparison.
void hexLines(std::string& out, const Element& element, int depth) {
    out += "E " + std::to_string(depth) + ' ';
    appendHex(out, element.getName());
    out += '\n';
    for (int i = 0; i < element.getAttributeNumber(); ++i) {
        const Attribute attribute = element.getAttribute(i);
        out += "A " + std::to_string(depth) + ' ';
        appendHex(out, attribute.getName());
        out += ' ';
        if (attribute.getValue()) {
            appendHex(out, attribute.getValue());
        } else {
            out += '-';
        }
        out += '\n';
    }
}

// Attributes are indented one step below their element: at depth 1 the element gets two spaces and
// its attributes four.
void treeLines(std::string& out, const Element& element, int depth) {
    out.append(2 * static_cast<std::size_t>(depth), ' ');
    out += '<' + utf8(element.getName()) + ">\n";
    for (int i = 0; i < element.getAttributeNumber(); ++i) {
        const Attribute attribute = element.getAttribute(i);
        out.append(2 * static_cast<std::size_t>(depth + 1), ' ');
        out += utf8(attribute.getName());
        if (attribute.getValue()) {
            out += "=\"" + utf8(attribute.getValue()) + '"';
        }
        out += '\n';
    }
}

// Document order without recursion: documents may nest deeper than the stack allows.
template <class Lines>
void dump(const Document& document, Lines lines) {
    std::vector<std::pair<Element, int>> pending;
    // Pushed from last to first, so that the first element is on top of the stack. With A (child
    // A1) and B at the top level, A is popped, A1 is pushed above B, and the output runs A, A1, B.
    for (int i = document.getChildNumber() - 1; i >= 0; --i) {
        pending.emplace_back(document.getChild(i), 0);
    }
    std::string out;
    while (!pending.empty()) {
        // The pair is moved out before pop_back destroys it, and before the children are pushed,
        // which may reallocate the vector.
        const auto [element, depth] = std::move(pending.back());
        pending.pop_back();
        lines(out, element, depth);
        for (int i = element.getChildNumber() - 1; i >= 0; --i) {
            pending.emplace_back(element.getChild(i), depth + 1);
        }
        // Writes whenever more than 64 KB have gathered, so that memory does not grow with the
        // whole output; the last part follows after the loop.
        if (out.size() > (1 << 16)) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// The cast to int loses nothing, as readFile refuses larger files.
Document load(const std::vector<char>& bytes) {
    return Document::create(bytes.data(), static_cast<int>(bytes.size()));
}

int commandDump(int argc, char** argv) {
    // The option counts only with a file after it: "dump --hex" alone has argc 3 and reads a file
    // of that name.
    const bool hex = argc == 4 && std::strcmp(argv[2], "--hex") == 0;
    if (argc != (hex ? 4 : 3)) {
        return usageError("dump takes one file, after --hex if given");
    }
    std::vector<char> bytes;
    if (!readFile(argv[argc - 1], bytes)) {
        return 1;
    }
    const Document document = load(bytes);
    if (hex) {
        dump(document, hexLines);
    } else {
        dump(document, treeLines);
    }
    // Output may still sit in stdio's buffer, so a full disk can show only at this flush; it then
    // becomes exit status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The input is read and converted before the output is opened and truncated, so IN and OUT may
// name the same file.
int commandToBinary(int argc, char** argv) {
    if (argc != 4) {
        return usageError("tobin takes an input and an output file");
    }
    std::vector<char> bytes;
    if (!readFile(argv[2], bytes)) {
        return 1;
    }
    VuroZiv::Array<char> binary;
    load(bytes).convertToBinary(&binary);
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(binary.begin(), binary.size());
    // Closed by hand, because the last bytes are written at the close and a failure there has to
    // be seen by the test below.
    out.close();
    if (!out) {
        std::fprintf(stderr, "vzpxml: cannot write %s: %s\n", argv[3], std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(HELP, stdout);
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "dump") == 0) {
        return commandDump(argc, argv);
    }
    if (argc >= 2 && std::strcmp(argv[1], "tobin") == 0) {
        return commandToBinary(argc, argv);
    }
    return usageError(argc < 2 ? "no command" : "unknown command");
}
