/*
 * Parses a text into a tree of nodes and prints it as one line, ready to be compared with the
 * output of treeText. Control starts in tree: read looks for a '<', scanTag consumes one tag from
 * there and returns its kind, and read then attaches a node, opens it, closes the innermost one or
 * drops the tag. Both loops advance the same position p. Malformed input gives a tree too, not an
 * error.
 */
#pragma once

// A slow, plain model of the text form for differential tests: one byte per step of the tag state machine,
// written for reading rather than speed. It gives the tree in the form of TreeText.h.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VuroZivTest {

class ReferenceText {
public:
    // The top-level elements of the text, as treeText prints a document.
    static std::string tree(const std::string& data) {
        ReferenceText reader(data);
        reader.read();
        std::string out;
        for (std::size_t i = 0; i < reader.mRoot.children.size(); ++i) {
            out += i ? " " : "";
            append(out, *reader.mRoot.children[i]);
        }
        return out;
    }

private:
    // EMPTY adds an element without opening it; SKIPPED is a comment or declaration and adds
    // nothing.
    enum Kind { BEGIN, END, EMPTY, SKIPPED };
    enum Class { SEPARATOR, NAME, LEAD };

    struct Node {
        std::string name;
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<std::unique_ptr<Node>> children;
    };

    explicit ReferenceText(const std::string& data) : mData(data) {}

    // LEAD covers the first bytes of two-byte Shift-JIS characters, whose second byte can look
    // like ASCII: in 83 5C, the 5C on its own would be a separator. Comma and dot count as NAME,
    // so the value 2.5,1.5 needs no quotes, while 0xA0 to 0xDF are separators.
    static Class classOf(unsigned char b) {
        if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
            return LEAD;
        }
        if ((b >= 0x23 && b <= 0x25) || (b >= 0x28 && b <= 0x2E) || (b >= 0x30 && b <= 0x3B) ||
            (b >= 0x40 && b <= 0x5B) || (b >= 0x5D && b <= 0x7E)) {
            return NAME;
        }
        return SEPARATOR;
    }

    static void append(std::string& out, const Node& node) {
        out += node.name;
        if (!node.attributes.empty()) {
            out += '[';
            for (std::size_t i = 0; i < node.attributes.size(); ++i) {
                out += i ? "," : "";
                out += node.attributes[i].first + "=" + node.attributes[i].second;
            }
            out += ']';
        }
        if (!node.children.empty()) {
            out += '(';
            for (std::size_t i = 0; i < node.children.size(); ++i) {
                out += i ? " " : "";
                append(out, *node.children[i]);
            }
            out += ')';
        }
    }

    // Bytes from start to p, counting only those inside the data; cut at a NUL as a C string would be.
    std::string text(std::size_t start, std::size_t p) const {
        // A lead byte at the very end of the data moves p one past it, hence the min.
        const std::string bytes = mData.substr(start, std::min(p, mData.size()) - start);
        return bytes.substr(0, bytes.find('\0'));
    }

    void read() {
        // The innermost open element is last and the root is at the bottom. The pointers stay
        // valid while children are added, because each node is held by its own unique_ptr.
        std::vector<Node*> open{&mRoot};
        std::size_t p = 0;
        while (p < mData.size()) {
            if (mData[p++] != '<') {
                continue;
            }
            Node tag;
            const Kind kind = scanTag(p, tag);
            if (kind == END) {
                // The name in the end tag is not compared. An end tag with nothing left to close
                // pops the root and stops the reading: "<a /></x><b />" gives just "a".
                open.pop_back();
                if (open.empty()) {
                    return;
                }
            } else if (kind != SKIPPED) {
                auto node = std::make_unique<Node>(std::move(tag));
                Node* raw = node.get();
                open.back()->children.push_back(std::move(node));
                if (kind == BEGIN) {
                    open.push_back(raw);
                }
            }
        }
    }

    // One byte per turn of the loop; a lead byte takes its trail byte along unseen.
    Kind scanTag(std::size_t& p, Node& tag) {
        const std::size_t size = mData.size();
        Kind kind = BEGIN;
        std::size_t nameStart = p;
        std::size_t nameEnd = p;
        std::size_t attributeStart = 0;
        std::size_t attributeEnd = 0;
        std::size_t valueStart = 0;
        auto add = [&](std::size_t valueEnd) {
            tag.attributes.emplace_back(text(attributeStart, attributeEnd), text(valueStart, valueEnd));
        };
        auto step = [&](Class c) { p += c == LEAD ? 2 : 1; };
        // States: 0 before the name, 1 in it, 2 between attributes, 3 in an attribute name, 7
        // after one, 4 after '=', 5 and 8 in double and single quotes, 9 in an unquoted value, 6
        // after '/', 10 to 12 in a comment, 13 and 14 in a declaration. Special bytes are tested
        // before the class, since '=', '>' and '/' are separators too.
        int state = 0;
        while (p < size) {
            const unsigned char b = static_cast<unsigned char>(mData[p]);
            const Class c = classOf(b);
            switch (state) {
            case 0:
                if (b == '/') {
                    kind = END;
                    ++p;
                } else if (b == '!') {
                    kind = SKIPPED;
                    state = 10;
                    ++p;
                } else if (b == '?') {
                    kind = SKIPPED;
                    state = 13;
                    ++p;
                } else if (c != SEPARATOR) {
                    nameStart = p;
                    step(c);
                    nameEnd = p;
                    state = 1;
                } else {
                    // A '>' before the name is passed over as well, so "<>a>" is an element a.
                    ++p;
                }
                break;
            case 1:
                if (b == '>') {
                    ++p;
                    tag.name = text(nameStart, nameEnd);
                    return kind;
                } else if (c != SEPARATOR) {
                    step(c);
                    nameEnd = p;
                } else {
                    // A '/' is consumed here without effect: "<a/>" opens an element, while "<a
                    // />" is an empty one.
                    ++p;
                    state = 2;
                }
                break;
            case 2:
                if (b == '>') {
                    ++p;
                    tag.name = text(nameStart, nameEnd);
                    return kind;
                } else if (b == '/') {
                    kind = EMPTY;
                    ++p;
                    state = 6;
                } else if (c != SEPARATOR) {
                    attributeStart = p;
                    step(c);
                    attributeEnd = p;
                    state = 3;
                } else {
                    ++p;
                }
                break;
            case 3:
                if (b == '=') {
                    ++p;
                    state = 4;
                } else if (c != SEPARATOR) {
                    step(c);
                    attributeEnd = p;
                } else {
                    // A '>' or '/' touching the name is consumed here, so "<a b>" leaves the tag
                    // unfinished, whereas "<a b >" ends it in state 7.
                    ++p;
                    state = 7;
                }
                break;
            case 4:
                if (b == '"' || b == '\'') {
                    valueStart = ++p;
                    state = b == '"' ? 5 : 8;
                } else if (c != SEPARATOR) {
                    valueStart = p;
                    step(c);
                    state = 9;
                } else {
                    ++p;
                }
                break;
            case 5:
            case 8:
                if (b == (state == 5 ? '"' : '\'')) {
                    add(p);
                    ++p;
                    state = 2;
                } else {
                    step(c);
                }
                break;
            case 6:
                ++p;
                if (b == '>') {
                    tag.name = text(nameStart, nameEnd);
                    return kind;
                }
                break;
            case 7:
                if (b == '=') {
                    ++p;
                    state = 4;
                } else if (b == '>') {
                    // Start and end both at p store an empty value for a name that had no '='.
                    valueStart = p;
                    add(p);
                    ++p;
                    tag.name = text(nameStart, nameEnd);
                    return kind;
                } else if (c != SEPARATOR) {
                    valueStart = p;
                    add(p);
                    attributeStart = p;
                    step(c);
                    attributeEnd = p;
                    state = 3;
                } else {
                    ++p;
                }
                break;
            case 9:
                if (c != SEPARATOR) {
                    step(c);
                    break;
                }
                // Added before p moves on, so the separator stays out of the value. Here a '/'
                // does count: "<a b=c/>" is empty.
                add(p);
                ++p;
                if (b == '/') {
                    kind = EMPTY;
                    state = 6;
                } else if (b == '>') {
                    tag.name = text(nameStart, nameEnd);
                    return kind;
                } else {
                    state = 2;
                }
                break;
            case 10:
            case 11:
                // A third dash starts the count again, so "--->" does not end the comment. Nor
                // does a plain '>': "<!DOCTYPE a>" runs on to the next "-->".
                state = b == '-' ? state + 1 : 10;
                ++p;
                break;
            case 12:
                ++p;
                if (b == '>') {
                    return kind;
                }
                state = 10;
                break;
            case 13:
                state = b == '?' ? 14 : 13;
                ++p;
                break;
            case 14:
                ++p;
                if (b == '>') {
                    return kind;
                }
                state = 13;
                break;
            }
        }
        // The data ended inside the tag. The element still counts, without the attribute it broke
        // off in: "<a b=1 c" gives a[b=1].
        tag.name = text(nameStart, nameEnd);
        return kind;
    }

    // Only a reference, so the string must outlive the reader; it does, since the reader is a
    // local of tree.
    const std::string& mData;
    Node mRoot;
};

} // namespace VuroZivTest
