#include "TextReader.h"

#include "../DocumentImpl.h"

#include <array>
#include <cstring>
#include <vector>

namespace VuroZiv::Pxml {

namespace {

enum ByteClass : unsigned char { SEPARATOR, NAME, LEAD };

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

constexpr std::array<ByteClass, 256> kClasses = makeClasses();

enum TagKind { TAG_BEGIN, TAG_END, TAG_EMPTY, TAG_SKIPPED };

struct Span {
    std::size_t start = 0;
    std::size_t length = 0;
};

struct AttributeSpan {
    Span name;
    Span value;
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
    TextReader(DocumentImpl& document, const unsigned char* data, std::size_t size)
        : mDocument(document), mData(data), mSize(size) {}

    void run() {
        mOpen.push_back({mDocument.copyString("<ROOT>", 6), nullptr, 0, 0});
        std::size_t p = 0;
        while (p < mSize) {
            const void* lt = std::memchr(mData + p, '<', mSize - p);
            if (!lt) {
                break;
            }
            p = static_cast<std::size_t>(static_cast<const unsigned char*>(lt) - mData) + 1;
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
    ByteClass classAt(std::size_t p) const { return kClasses[mData[p]]; }

    // Steps over the name byte or two-byte character at p.
    static std::size_t stepOver(std::size_t p, ByteClass c) { return p + (c == LEAD ? 2 : 1); }

    // The length from start to p, counting only bytes inside the data (a lead byte may be the last one).
    std::size_t lengthTo(std::size_t start, std::size_t p) const { return (p < mSize ? p : mSize) - start; }

    void addAttribute(Span name, Span value) { mTagAttributes.push_back({name, value}); }

    // Runs the tag state machine from p, the byte after '<'; leaves p after the tag. Collects the name in
    // mTagName and the attributes in mTagAttributes.
    TagKind scanTag(std::size_t& p) {
        TagKind kind = TAG_BEGIN;
        mTagName = Span{p, 0};
        mTagAttributes.clear();
        Span name;  // attribute name in progress
        Span value; // its value in progress
        int state = 0;
        while (p < mSize) {
            const unsigned char b = mData[p];
            switch (state) {
            case 0: // start
                if (b == '/') {
                    kind = TAG_END;
                    ++p;
                } else if (b == '!') {
                    kind = TAG_SKIPPED;
                    state = 10;
                    ++p;
                } else if (b == '?') {
                    kind = TAG_SKIPPED;
                    state = 13;
                    ++p;
                } else if (const ByteClass c = kClasses[b]; c != SEPARATOR) {
                    mTagName.start = p;
                    p = stepOver(p, c);
                    mTagName.length = lengthTo(mTagName.start, p);
                    state = 1;
                } else {
                    ++p;
                }
                break;
            case 1: { // name
                ByteClass c = kClasses[b];
                while (c != SEPARATOR) {
                    p = stepOver(p, c);
                    if (p >= mSize) {
                        break;
                    }
                    c = classAt(p);
                }
                mTagName.length = lengthTo(mTagName.start, p);
                if (p >= mSize) {
                    break;
                }
                if (mData[p] == '>') {
                    return finish(p, kind);
                }
                ++p; // any other separator, '/' included, is consumed
                state = 2;
                break;
            }
            case 2: // between attributes
                if (b == '>') {
                    return finish(p, kind);
                } else if (b == '/') {
                    kind = TAG_EMPTY;
                    state = 6;
                    ++p;
                } else if (const ByteClass c = kClasses[b]; c != SEPARATOR) {
                    name.start = p;
                    p = stepOver(p, c);
                    state = 3;
                } else {
                    ++p;
                }
                break;
            case 3: { // attribute name
                ByteClass c = kClasses[b];
                while (c != SEPARATOR) {
                    p = stepOver(p, c);
                    if (p >= mSize) {
                        break;
                    }
                    c = classAt(p);
                }
                if (p >= mSize) {
                    break;
                }
                name.length = p - name.start;
                state = mData[p] == '=' ? 4 : 7;
                ++p;
                break;
            }
            case 4: // after '='
                if (b == '"') {
                    value.start = ++p;
                    state = 5;
                } else if (b == '\'') {
                    value.start = ++p;
                    state = 8;
                } else if (const ByteClass c = kClasses[b]; c != SEPARATOR) {
                    value.start = p;
                    p = stepOver(p, c);
                    state = 9;
                } else {
                    ++p;
                }
                break;
            case 5:   // double-quoted value
            case 8: { // single-quoted value
                const unsigned char quote = state == 5 ? '"' : '\'';
                while (p < mSize && mData[p] != quote) {
                    p = stepOver(p, classAt(p));
                }
                if (p >= mSize) {
                    break;
                }
                value.length = p - value.start;
                addAttribute(name, value);
                ++p;
                state = 2;
                break;
            }
            case 6: // after '/'
                if (b == '>') {
                    return finish(p, kind);
                }
                ++p;
                break;
            case 7: // after an attribute name
                if (b == '=') {
                    state = 4;
                    ++p;
                } else if (b == '>') {
                    addAttribute(name, Span{p, 0});
                    return finish(p, kind);
                } else if (const ByteClass c = kClasses[b]; c != SEPARATOR) {
                    addAttribute(name, Span{p, 0});
                    name.start = p;
                    p = stepOver(p, c);
                    state = 3;
                } else {
                    ++p;
                }
                break;
            case 9: { // unquoted value
                ByteClass c = kClasses[b];
                while (c != SEPARATOR) {
                    p = stepOver(p, c);
                    if (p >= mSize) {
                        break;
                    }
                    c = classAt(p);
                }
                if (p >= mSize) {
                    break;
                }
                value.length = p - value.start;
                addAttribute(name, value);
                if (mData[p] == '/') {
                    kind = TAG_EMPTY;
                    state = 6;
                } else if (mData[p] == '>') {
                    return finish(p, kind);
                } else {
                    state = 2;
                }
                ++p;
                break;
            }
            case 10: // comment
                state = b == '-' ? 11 : 10;
                ++p;
                break;
            case 11: // comment, one '-'
                state = b == '-' ? 12 : 10;
                ++p;
                break;
            case 12: // comment, "--"
                if (b == '>') {
                    return finish(p, kind);
                }
                state = 10;
                ++p;
                break;
            case 13: // declaration
                state = b == '?' ? 14 : 13;
                ++p;
                break;
            case 14: // declaration, '?'
                if (b == '>') {
                    return finish(p, kind);
                }
                state = 13;
                ++p;
                break;
            }
        }
        // The data ended inside the tag: keep what was collected; an attribute in progress is dropped.
        return kind;
    }

    static TagKind finish(std::size_t& p, TagKind kind) {
        ++p;
        return kind;
    }

    ElementImpl makeElement() {
        ElementImpl element;
        element.mDocument = &mDocument;
        element.mName = copy(mTagName);
        element.mAttributeNumber = static_cast<int>(mTagAttributes.size());
        if (!mTagAttributes.empty()) {
            element.mAttributes = mDocument.allocateAttributes(mTagAttributes.size());
            for (std::size_t i = 0; i < mTagAttributes.size(); ++i) {
                element.mAttributes[i].mName = copy(mTagAttributes[i].name);
                element.mAttributes[i].mValue = copy(mTagAttributes[i].value);
            }
        }
        return element;
    }

    const char* copy(Span span) {
        return mDocument.copyString(reinterpret_cast<const char*>(mData) + span.start, span.length);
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
            element.mChildren = mDocument.allocateElements(count);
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
    const unsigned char* mData;
    std::size_t mSize;
    Span mTagName;
    std::vector<AttributeSpan> mTagAttributes;
    std::vector<OpenElement> mOpen;
    std::vector<ElementImpl> mPendingChildren;
};

} // namespace

void readText(DocumentImpl& document, const unsigned char* data, std::size_t size) {
    TextReader(document, data, size).run();
}

} // namespace VuroZiv::Pxml
