#include "TextReader.h"

#include "../DocumentImpl.h"

#include <array>
#include <cstring>
#include <vector>

namespace VuroZiv::Pxml {

namespace {

// A byte's class is also how far a scan steps over it inside a name: a separator ends the name, a name byte
// is one byte, a lead byte takes the byte after it along unseen.
enum ByteClass : unsigned char { SEPARATOR = 0, NAME = 1, LEAD = 2 };

constexpr std::array<ByteClass, 256> makeClasses() {
    std::array<ByteClass, 256> classes{};
    auto mark = [&](int first, int last, ByteClass c) {
        for (int b = first; b <= last; ++b) {
            classes[b] = c;
        }
    };
    mark(0x23, 0x25, NAME);
    mark(0x28, 0x2E, NAME);
    mark(0x30, 0x3B, NAME);
    mark(0x40, 0x5B, NAME);
    mark(0x5D, 0x7E, NAME);
    mark(0x81, 0x9F, LEAD);
    mark(0xE0, 0xFC, LEAD);
    return classes;
}

constexpr std::array<ByteClass, 256> CLASSES = makeClasses();

enum TagKind { TAG_BEGIN, TAG_END, TAG_EMPTY, TAG_SKIPPED };

using Byte = unsigned char;

// An attribute as the scanner found it. A value without a start was written without one: it is empty.
struct AttributeSpan {
    const Byte* name;
    const Byte* nameEnd;
    const Byte* value;
    const Byte* valueEnd;
};

// An element whose end has not been seen yet; its children wait in mPendingChildren from childBase on.
struct OpenElement {
    const char* name;
    AttributeImpl* attributes;
    int attributeNumber;
    std::size_t childBase;
};

class TextReader {
public:
    // The text is read from a copy in the string arena, ended by two NUL bytes: every scan stops at a NUL
    // before it can run past the end, so the common loops need no test of the end, and names and values are
    // runs of the copy with a NUL put after each (see makeElement), so that nothing is copied again.
    TextReader(DocumentImpl& document, const Byte* data, std::size_t size)
        : mDocument(document), mData(reinterpret_cast<Byte*>(document.allocateBytes(size + 2))),
          mEnd(mData + size) {
        if (size > 0) {
            std::memcpy(mData, data, size);
        }
        mData[size] = mData[size + 1] = 0;
    }

    void run() {
        mOpen.push_back({mDocument.copyString("<ROOT>", 6), nullptr, 0, 0});
        const Byte* p = mData;
        while (p < mEnd) {
            p = nextTag(p);
            if (!p) {
                break;
            }
            ++p;
            const TagKind kind = scanTag(p);
            if (kind == TAG_END) {
                closeTop();
                if (mOpen.empty()) {
                    return; // a stray end tag at top level ends the document
                }
            } else if (kind != TAG_SKIPPED) {
                ElementImpl element = makeElement();
                if (kind == TAG_EMPTY) {
                    mPendingChildren.push_back(element);
                } else {
                    mOpen.push_back({element.mName, element.mAttributes, element.mAttributeNumber,
                                     mPendingChildren.size()});
                }
            }
        }
        while (!mOpen.empty()) {
            closeTop();
        }
    }

private:
    // The next '<' from p on, or null. Tags are mostly a line break and an indent apart: a few bytes are
    // looked at before memchr is called.
    const Byte* nextTag(const Byte* p) const {
        const Byte* near = mEnd - p > 16 ? p + 16 : mEnd;
        while (p < near && *p != '<') {
            ++p;
        }
        if (p < near) {
            return p;
        }
        return static_cast<const Byte*>(std::memchr(p, '<', static_cast<std::size_t>(mEnd - p)));
    }

    // Steps p over name bytes and two-byte characters; false if the data ends first. The inner loop steps
    // one byte whatever it finds, so that the next byte's look-up need not wait for this one's and the
    // processor can run ahead on its guess of where the name ends; the NULs after the end stop it, and a
    // lead byte leaves it (the last byte's trail is the first NUL, and the second stops the scan).
    static bool skipName(const Byte*& p, const Byte* end) {
        for (;;) {
            while (CLASSES[*p] == NAME) {
                ++p;
            }
            if (p >= end) {
                return false;
            }
            if (CLASSES[*p] != LEAD) {
                return true;
            }
            p += 2;
        }
    }

    // Steps p to the closing quote, a lead byte taking the byte after it along; false if the data ends first.
    // Plain bytes and two-byte characters are stepped over without leaving the loop; a NUL (the end, or one
    // inside the data) leaves it.
    static bool skipQuoted(const Byte*& p, const Byte* end, Byte quote) {
        for (;;) {
            const Byte b = *p;
            if (b == quote) {
                return true;
            }
            if (static_cast<Byte>(b - 1) < 0x7F) {
                ++p;
            } else if (b != 0) {
                p += CLASSES[b] == LEAD ? 2 : 1;
            } else if (p >= end) {
                return false;
            } else {
                ++p;
            }
        }
    }

    // The tag state machine, run from p, the byte after '<', to the byte after the tag. Each state is a label
    // and a transition a jump, so that a byte costs a table look-up and a branch; the data's end may come in
    // any state and ends the tag with what was collected (an attribute in progress is dropped). Collects the
    // name in mTagName..mTagNameEnd and the attributes in mTagAttributes.
    TagKind scanTag(const Byte*& p) {
        const Byte* const end = mEnd;
        TagKind kind = TAG_BEGIN;
        mTagName = mTagNameEnd = p;
        mTagAttributes.clear();
        AttributeSpan attribute{};
        Byte quote = 0;

        for (;;) { // start
            if (p >= end) {
                return kind;
            }
            const Byte b = *p;
            if (b == '/') {
                kind = TAG_END;
                ++p;
            } else if (b == '!') {
                kind = TAG_SKIPPED;
                ++p;
                goto comment;
            } else if (b == '?') {
                kind = TAG_SKIPPED;
                ++p;
                goto declaration;
            } else if (CLASSES[b] != SEPARATOR) {
                mTagName = p;
                break;
            } else {
                ++p;
            }
        }
        // name
        if (!skipName(p, end)) {
            mTagNameEnd = p;
            return kind;
        }
        mTagNameEnd = p;
        if (*p++ == '>') {
            return kind;
        }
        // Any other separator, '/' included, was consumed.

    between:
        for (;;) {
            if (p >= end) {
                return kind;
            }
            const Byte b = *p;
            if (CLASSES[b] != SEPARATOR) {
                break;
            }
            ++p;
            if (b == '>') {
                return kind;
            }
            if (b == '/') {
                kind = TAG_EMPTY;
                goto afterSlash;
            }
        }

    attributeName:
        attribute.name = p;
        if (!skipName(p, end)) {
            return kind;
        }
        attribute.nameEnd = p;
        if (*p++ != '=') {
            goto afterName;
        }

    afterEquals:
        for (;;) {
            if (p >= end) {
                return kind;
            }
            const Byte b = *p;
            if (b == '"' || b == '\'') {
                quote = b;
                attribute.value = ++p;
                if (!skipQuoted(p, end, quote)) {
                    return kind;
                }
                attribute.valueEnd = p++;
                mTagAttributes.push_back(attribute);
                goto between;
            }
            if (CLASSES[b] != SEPARATOR) {
                attribute.value = p;
                if (!skipName(p, end)) {
                    return kind;
                }
                attribute.valueEnd = p;
                mTagAttributes.push_back(attribute);
                const Byte after = *p++;
                if (after == '>') {
                    return kind;
                }
                if (after == '/') {
                    kind = TAG_EMPTY;
                    goto afterSlash;
                }
                goto between;
            }
            ++p;
        }

    afterName:
        for (;;) {
            if (p >= end) {
                return kind;
            }
            const Byte b = *p;
            if (b == '=') {
                ++p;
                goto afterEquals;
            }
            if (b == '>' || CLASSES[b] != SEPARATOR) {
                attribute.value = attribute.valueEnd = nullptr;
                mTagAttributes.push_back(attribute);
                if (b == '>') {
                    ++p;
                    return kind;
                }
                goto attributeName;
            }
            ++p;
        }

    afterSlash:
        for (;;) {
            if (p >= end) {
                return kind;
            }
            if (*p++ == '>') {
                return kind;
            }
        }

    comment: // after "<!": up to "-->", where "<!-->" counts
        for (;;) {
            const void* dash = std::memchr(p, '-', static_cast<std::size_t>(end - p));
            if (!dash) {
                p = end;
                return kind;
            }
            p = static_cast<const Byte*>(dash) + 1;
            if (p < end && *p == '-') {
                ++p;
                if (p >= end) {
                    return kind;
                }
                if (*p++ == '>') {
                    return kind;
                }
            }
        }

    declaration: // after "<?": up to "?>"
        for (;;) {
            const void* mark = std::memchr(p, '?', static_cast<std::size_t>(end - p));
            if (!mark) {
                p = end;
                return kind;
            }
            p = static_cast<const Byte*>(mark) + 1;
            if (p >= end) {
                return kind;
            }
            if (*p++ == '>') {
                return kind;
            }
        }
    }

    // The element of the tag just scanned. Its name, attribute names and values are runs of the copy: the
    // byte after each of them (already read) is never part of another, so it becomes its NUL. A value written
    // without one is the NUL after its attribute's name.
    ElementImpl makeElement() {
        auto text = [](const Byte* start, const Byte* end) {
            *const_cast<Byte*>(end) = 0; // at most one past the end: on the second NUL
            return reinterpret_cast<const char*>(start);
        };
        ElementImpl element;
        element.mDocument = &mDocument;
        element.mName = text(mTagName, mTagNameEnd);
        element.mAttributeNumber = static_cast<int>(mTagAttributes.size());
        if (!mTagAttributes.empty()) {
            element.mAttributes = mDocument.attributeRoom(mTagAttributes.size());
            AttributeImpl* out = element.mAttributes;
            for (const AttributeSpan& a : mTagAttributes) {
                out->mName = text(a.name, a.nameEnd);
                out->mValue = a.value ? text(a.value, a.valueEnd) : reinterpret_cast<const char*>(a.nameEnd);
                out->mDocument = &mDocument;
                ++out;
            }
        }
        return element;
    }

    // Ends the innermost open element: its children move from the pending list into one arena run.
    void closeTop() {
        const OpenElement open = mOpen.back();
        mOpen.pop_back();
        ElementImpl element;
        element.mDocument = &mDocument;
        element.mName = open.name;
        element.mAttributes = open.attributes;
        element.mAttributeNumber = open.attributeNumber;
        const std::size_t count = mPendingChildren.size() - open.childBase;
        if (count > 0) {
            element.mChildren = mDocument.elementRoom(count);
            std::memcpy(static_cast<void*>(element.mChildren), mPendingChildren.data() + open.childBase,
                        count * sizeof(ElementImpl));
            element.mChildNumber = static_cast<int>(count);
            mPendingChildren.resize(open.childBase);
        }
        if (mOpen.empty()) {
            *mDocument.root() = element;
        } else {
            mPendingChildren.push_back(element);
        }
    }

    DocumentImpl& mDocument;
    Byte* mData;
    const Byte* mEnd;
    const Byte* mTagName = nullptr;
    const Byte* mTagNameEnd = nullptr;
    std::vector<AttributeSpan> mTagAttributes;
    std::vector<OpenElement> mOpen;
    std::vector<ElementImpl> mPendingChildren;
};

} // namespace

void readText(DocumentImpl& document, const unsigned char* data, std::size_t size) {
    TextReader(document, data, size).run();
}

} // namespace VuroZiv::Pxml
