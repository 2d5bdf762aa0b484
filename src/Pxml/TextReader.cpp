#include "TextReader.h"

#include "../DocumentImpl.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The bytes one step of the search for a tag looks at, and the NULs after the text that let a step start at
// any byte up to one past the end.
constexpr std::size_t BLOCK = 16;
constexpr std::size_t PADDING = BLOCK + 2;

// How much of the text is copied at a time ahead of the reading.
constexpr std::size_t COPY_STEP = 32 * 1024;

// One bit a byte of the block at p, the first byte lowest, set at each '<'. Tags are mostly a line break and
// an indent apart: one step finds the next, where a loop of bytes would cost an exit at each indent's end.
inline unsigned tagStarts(const Byte* p) {
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('<'))));
#else
    unsigned mask = 0;
    for (std::size_t i = 0; i < BLOCK; ++i) {
        mask |= p[i] == '<' ? 1u << i : 0u;
    }
    return mask;
#endif
}

// Where the children of an open element wait while all of them are empty-element tags: in the element
// arena, where they stay (see TextReader::childSlot).
constexpr std::size_t IN_ARENA = SIZE_MAX;

// An element whose end has not been seen yet; its children wait in mPendingChildren from childBase on, or in
// the element arena when childBase is IN_ARENA.
struct OpenElement {
    const char* name;
    AttributeImpl* attributes;
    int attributeNumber;
    std::size_t childBase;
};

class TextReader {
public:
    // The text is read from a copy in the string arena, ended by NUL bytes: every scan stops at a NUL before
    // it can run past the end, so the common loops need no test of the end, and names and values are runs of
    // the copy with a NUL put after each (see takeTag), so that nothing is copied again. The NULs are
    // PADDING bytes long, so that a scan may look at a whole block from any byte up to one past the end.
    //
    // The copy is made a piece at a time a little ahead of the reading, so that the reading finds it in the
    // cache: mEnd is where the copy stands, with the same NULs after it, and mDataEnd the text's end. A tag
    // that runs on past the copy is read again once more of the text is copied (see readTags).
    TextReader(DocumentImpl& document, const Byte* data, std::size_t size)
        : mDocument(document), mSource(data),
          mData(reinterpret_cast<Byte*>(document.allocateBytes(size + PADDING))), mEnd(mData),
          mDataEnd(mData + size) {
        mAttributeFirst = mAttributeNext = document.attributeArena().open(mAttributeLimit);
        mChildFirst = mChildNext = document.elementArena().open(mChildLimit);
        copyMore(COPY_STEP);
    }

    void run() {
        readTags();
        while (!mOpen.empty()) {
            closeTop();
        }
        mDocument.attributeArena().close(mAttributeFirst);
        mDocument.elementArena().close(mChildNext);
    }

private:
    // Copies up to n more bytes of the text, or the rest, and puts the NULs after them.
    void copyMore(std::size_t n) {
        const std::size_t count = std::min(n, static_cast<std::size_t>(mDataEnd - mEnd));
        if (count > 0) {
            std::memcpy(mEnd, mSource + (mEnd - mData), count);
        }
        mEnd += count;
        std::memset(mEnd, 0, PADDING);
    }

    void readTags() {
        mOpen.push_back({mDocument.copyString("<ROOT>", 6), nullptr, 0, IN_ARENA});
        const Byte* p = mData;
        while (p < mEnd) {
            if (static_cast<std::size_t>(mEnd - p) < COPY_STEP / 2 && mEnd < mDataEnd) {
                copyMore(COPY_STEP);
            }
            const Byte* const tagStart = nextTag(p);
            if (!tagStart) {
                if (mEnd == mDataEnd) {
                    return;
                }
                p = mEnd; // no '<' before where the copy stands
                copyMore(COPY_STEP);
                continue;
            }
            p = tagStart + 1;
            const TagKind kind = scanTag(p);
            if (p >= mEnd && mEnd < mDataEnd) {
                // The tag may run on past the copy: its bytes as they were (the scan put NULs in), more of
                // the text, at least as much again as the tag so far, and the tag read again.
                std::memcpy(const_cast<Byte*>(tagStart), mSource + (tagStart - mData),
                            static_cast<std::size_t>(mEnd - tagStart));
                copyMore(std::max(COPY_STEP, 2 * static_cast<std::size_t>(mEnd - tagStart)));
                p = tagStart;
                continue;
            }
            if (kind == TAG_END) {
                closeTop();
                if (mOpen.empty()) {
                    return; // a stray end tag at top level ends the document
                }
            } else if (kind == TAG_EMPTY) {
                const Tag tag = takeTag();
                writeElement(*childSlot(), tag.name, tag.attributes, tag.attributeNumber, nullptr, 0);
            } else if (kind == TAG_BEGIN) {
                open(takeTag());
            }
        }
    }

    // The next '<' from p on, or null. No '<' lies past the end: only NULs do.
    const Byte* nextTag(const Byte* p) const {
        for (;;) {
            const unsigned starts = tagStarts(p);
            if (starts != 0) {
                return p + __builtin_ctz(starts);
            }
            p += BLOCK;
            if (p >= mEnd) {
                return nullptr;
            }
        }
    }

    // Steps p over name bytes and two-byte characters; false if the data ends first. The inner loop looks at
    // four bytes a step, each look-up independent of the one before, so that the processor can run ahead on
    // its guess of where the name ends; the NULs after the end stop it, and a lead byte leaves it (the last
    // byte's trail is the first NUL, and the second stops the scan).
    static bool skipName(const Byte*& p, const Byte* end) {
        for (;;) {
            for (;;) {
                if (CLASSES[p[0]] != NAME) {
                    break;
                }
                if (CLASSES[p[1]] != NAME) {
                    p += 1;
                    break;
                }
                if (CLASSES[p[2]] != NAME) {
                    p += 2;
                    break;
                }
                if (CLASSES[p[3]] != NAME) {
                    p += 3;
                    break;
                }
                p += 4;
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
    // name in mTagName..mTagNameEnd and the attributes from mAttributeFirst to mAttributeNext; those of the
    // last tag not kept by takeTag are written over.
    TagKind scanTag(const Byte*& p) {
        const Byte* const end = mEnd;
        TagKind kind = TAG_BEGIN;
        mTagName = mTagNameEnd = p;
        mAttributeNext = mAttributeFirst;
        const Byte* attributeName = nullptr;
        const Byte* attributeNameEnd = nullptr;
        Byte quote = 0;

        for (;;) { // start
            const Byte b = *p;
            if (CLASSES[b] == NAME) { // the common shape first
                mTagName = p;
                break;
            }
            if (p >= end) {
                return kind;
            }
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

    // From here on p is at most the end, whose NUL is a separator: the loops over separators look for the end
    // only at a NUL.
    between:
        for (;;) {
            const Byte b = *p;
            if (CLASSES[b] != SEPARATOR) {
                break;
            }
            if (b == 0 && p >= end) {
                return kind;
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
        attributeName = p;
        if (!skipName(p, end)) {
            return kind;
        }
        attributeNameEnd = p;
        if (*p++ != '=') {
            goto afterName;
        }

    afterEquals:
        for (;;) {
            const Byte b = *p;
            if (b == '"' || b == '\'') {
                quote = b;
                const Byte* const value = ++p;
                if (!skipQuoted(p, end, quote)) {
                    return kind;
                }
                addAttribute(attributeName, attributeNameEnd, value, p++);
                // One space and the next name, or one space and the end of an empty-element tag, are the
                // common shapes. The bytes looked at lie at most two past the end, among the NULs.
                if (*p == ' ') {
                    if (CLASSES[p[1]] == NAME) {
                        ++p;
                        goto attributeName;
                    }
                    if (p[1] == '/' && p[2] == '>') {
                        p += 3;
                        return TAG_EMPTY;
                    }
                }
                goto between;
            }
            if (CLASSES[b] != SEPARATOR) {
                const Byte* const value = p;
                if (!skipName(p, end)) {
                    return kind;
                }
                const Byte after = *p++;
                addAttribute(attributeName, attributeNameEnd, value, p - 1);
                if (after == '>') {
                    return kind;
                }
                if (after == '/') {
                    kind = TAG_EMPTY;
                    goto afterSlash;
                }
                goto between;
            }
            if (b == 0 && p >= end) {
                return kind;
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
                addAttribute(attributeName, attributeNameEnd, attributeNameEnd, attributeNameEnd);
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

    // An attribute of the tag being scanned. Its name and value are runs of the copy, and the byte after each
    // (already read, never part of another run) becomes its NUL, so that nothing is copied again; a value
    // written without one is the NUL after the name. End tags collect attributes too, though they keep none:
    // their bytes are not read again. The record goes straight into the attribute arena, where the element
    // keeps it; a tag whose attributes outgrow the block moves them to a new one.
    void addAttribute(const Byte* name, const Byte* nameEnd, const Byte* value, const Byte* valueEnd) {
        *const_cast<Byte*>(nameEnd) = 0;
        *const_cast<Byte*>(valueEnd) = 0; // at most one past the end: on the second NUL
        AttributeImpl& attribute =
            *nextRecord(mDocument.attributeArena(), mAttributeFirst, mAttributeNext, mAttributeLimit);
        attribute.mName = reinterpret_cast<const char*>(name);
        attribute.mValue = reinterpret_cast<const char*>(value);
        attribute.mDocument = &mDocument;
    }

    // The name and attributes of the tag just scanned, kept; its name ends as an attribute's does.
    struct Tag {
        const char* name;
        AttributeImpl* attributes;
        int attributeNumber;
    };
    Tag takeTag() {
        *const_cast<Byte*>(mTagNameEnd) = 0;
        Tag tag{reinterpret_cast<const char*>(mTagName), nullptr,
                static_cast<int>(mAttributeNext - mAttributeFirst)};
        if (tag.attributeNumber > 0) {
            tag.attributes = mAttributeFirst;
            mAttributeFirst = mAttributeNext;
        }
        return tag;
    }

    // Fills a record field by field where it is kept. A record put together first and then copied would be
    // read back in wide pieces just after its narrow writes, which waits for the writes to land.
    void writeElement(ElementImpl& element, const char* name, AttributeImpl* attributes, int attributeNumber,
                      ElementImpl* children, int childNumber) {
        element.mChildren = children;
        element.mAttributes = attributes;
        element.mName = name;
        element.mDocument = &mDocument;
        element.mChildNumber = childNumber;
        element.mAttributeNumber = attributeNumber;
    }

    // Where the next child of the innermost open element goes. While its children are all empty-element
    // tags they are written straight into the element arena, one after the other, where they stay: most
    // elements with children hold only such tags.
    ElementImpl* childSlot() {
        if (mOpen.back().childBase != IN_ARENA) {
            return &mPendingChildren.emplace_back();
        }
        return nextRecord(mDocument.elementArena(), mChildFirst, mChildNext, mChildLimit);
    }

    // The next record of a run written in arena from first on, up to limit; a full run moves to a new block.
    template <class T>
    static T* nextRecord(BlockArena<T>& arena, T*& first, T*& next, T*& limit) {
        if (next == limit) {
            const std::ptrdiff_t count = next - first;
            first = arena.moveRun(first, next, 1, limit);
            next = first + count;
        }
        return next++;
    }

    // A begin tag: the children of its parent so far move to the pending list, since the new element's
    // children are written from where they stood.
    void open(const Tag& tag) {
        OpenElement& parent = mOpen.back();
        if (parent.childBase == IN_ARENA) {
            parent.childBase = mPendingChildren.size();
            mPendingChildren.insert(mPendingChildren.end(), mChildFirst, mChildNext);
            mChildNext = mChildFirst;
        }
        mOpen.push_back({tag.name, tag.attributes, tag.attributeNumber, IN_ARENA});
        mChildFirst = mChildNext;
    }

    // Ends the innermost open element. Children written in the arena stay where they are; pending ones move
    // into one arena run. The element itself is a child of its parent, whose children are pending by now.
    void closeTop() {
        const OpenElement open = mOpen.back();
        mOpen.pop_back();
        ElementImpl* children = nullptr;
        std::size_t count = 0;
        if (open.childBase == IN_ARENA) {
            if (mChildNext != mChildFirst) {
                children = mChildFirst;
                count = static_cast<std::size_t>(mChildNext - mChildFirst);
                mChildFirst = mChildNext;
            }
        } else if (count = mPendingChildren.size() - open.childBase; count > 0) {
            if (static_cast<std::size_t>(mChildLimit - mChildNext) < count) {
                mChildNext = mDocument.elementArena().moveRun(mChildNext, mChildNext, count, mChildLimit);
            }
            children = mChildNext;
            std::memcpy(static_cast<void*>(mChildNext), mPendingChildren.data() + open.childBase,
                        count * sizeof(ElementImpl));
            mChildNext += count;
            mChildFirst = mChildNext;
            mPendingChildren.resize(open.childBase);
        }
        ElementImpl& element = mOpen.empty() ? *mDocument.root() : *childSlot();
        writeElement(element, open.name, open.attributes, open.attributeNumber, children,
                     static_cast<int>(count));
    }

    DocumentImpl& mDocument;
    const Byte* mSource;
    Byte* mData;
    Byte* mEnd;
    const Byte* mDataEnd;
    const Byte* mTagName = nullptr;
    const Byte* mTagNameEnd = nullptr;
    // The attribute arena's room, taken for the whole parse: the current tag's run starts at mAttributeFirst.
    AttributeImpl* mAttributeFirst = nullptr;
    AttributeImpl* mAttributeNext = nullptr;
    AttributeImpl* mAttributeLimit = nullptr;
    // The element arena's room, taken for the whole parse: the innermost open element's children start at
    // mChildFirst while they are written there.
    ElementImpl* mChildFirst = nullptr;
    ElementImpl* mChildNext = nullptr;
    ElementImpl* mChildLimit = nullptr;
    std::vector<OpenElement> mOpen;
    std::vector<ElementImpl> mPendingChildren;
};

} // namespace

void readText(DocumentImpl& document, const unsigned char* data, std::size_t size) {
    TextReader(document, data, size).run();
}

} // namespace VuroZiv::Pxml
