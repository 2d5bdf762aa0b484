#include "BinaryReader.h"

#include "../DocumentImpl.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace VuroZiv::Pxml {

namespace {

// The smallest element record: name offset, attribute count and child count.
constexpr std::size_t MINIMUM_ELEMENT_BYTES = 12;
constexpr std::size_t ATTRIBUTE_BYTES = 8;

// An element whose children are being read; they wait in mPendingChildren from childBase on.
struct OpenElement {
    ElementImpl element;
    std::int32_t childrenLeft;
    std::size_t childBase;
};

class BinaryReader {
public:
    BinaryReader(DocumentImpl& document, const unsigned char* data, std::size_t size)
        : mDocument(document), mData(data), mSize(size) {}

    // Every element the counts announced was read, and the records end where the string table starts.
    bool isComplete() const { return mComplete; }

    void run() {
        ElementImpl root;
        root.mDocument = &mDocument;
        root.mName = mDocument.copyString("", 0);
        mRoot = root;
        std::int32_t tableStart = 0;
        std::int32_t count = 0;
        mPosition = 4;
        bool started = false;
        if (read(tableStart)) {
            loadStringTable(tableStart);
            if (readCount(count, MINIMUM_ELEMENT_BYTES)) {
                mOpen.push_back({root, count, 0});
                started = true;
            }
        }
        // Depth first without recursion: a hostile nesting depth must not exhaust the stack. Children are
        // gathered and given their arena run when their parent ends, so memory follows the bytes actually
        // read, never a count.
        while (!mOpen.empty()) {
            if (mOpen.back().childrenLeft == 0) {
                closeTop();
                continue;
            }
            --mOpen.back().childrenLeft;
            ElementImpl element;
            element.mDocument = &mDocument;
            if (!readString(element.mName)) {
                break;
            }
            const bool complete = readAttributes(element);
            std::int32_t children = 0;
            if (!complete || !readCount(children, MINIMUM_ELEMENT_BYTES)) {
                mPendingChildren.push_back(element);
                break;
            }
            if (children == 0) {
                mPendingChildren.push_back(element);
            } else {
                mOpen.push_back({element, children, mPendingChildren.size()});
            }
        }
        mComplete = started && mOpen.empty() && mTable && mPosition == static_cast<std::size_t>(tableStart);
        // Damage: every open element keeps what was read of it.
        while (!mOpen.empty()) {
            closeTop();
        }
        *mDocument.root() = mRoot;
    }

private:
    std::size_t left() const { return mPosition < mSize ? mSize - mPosition : 0; }

    bool read(std::int32_t& value) {
        if (left() < 4) {
            return false;
        }
        const unsigned char* p = mData + mPosition;
        value = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        mPosition += 4;
        return true;
    }

    // A count whose records could not fit in the bytes left runs past the end.
    bool readCount(std::int32_t& count, std::size_t recordBytes) {
        return read(count) && count >= 0 && static_cast<std::size_t>(count) <= left() / recordBytes;
    }

    // The string table runs from its offset to the end of the data, copied in one piece so that equal
    // strings share storage; a NUL after the copy keeps every pointer terminated.
    void loadStringTable(std::int32_t start) {
        if (start < 0 || static_cast<std::size_t>(start) > mSize) {
            return;
        }
        const std::size_t size = mSize - static_cast<std::size_t>(start);
        char* table = mDocument.allocateBytes(size + 1);
        std::memcpy(table, mData + start, size);
        table[size] = '\0';
        mTable = table;
        const void* lastNul = size > 0 ? memrchr(table, '\0', size) : nullptr;
        mStringEnd = lastNul ? static_cast<std::size_t>(static_cast<const char*>(lastNul) - table) + 1 : 0;
    }

    // A string not terminated inside the table runs past the end of the data.
    bool readString(const char*& text) {
        std::int32_t offset = 0;
        if (!read(offset) || offset < 0 || static_cast<std::size_t>(offset) >= mStringEnd) {
            return false;
        }
        text = mTable + offset;
        return true;
    }

    bool readAttributes(ElementImpl& element) {
        std::int32_t count = 0;
        if (!readCount(count, ATTRIBUTE_BYTES)) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        element.mAttributes = mDocument.allocateAttributes(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            AttributeImpl& attribute = element.mAttributes[i];
            if (!readString(attribute.mName) || !readString(attribute.mValue)) {
                element.mAttributeNumber = i;
                return false;
            }
        }
        element.mAttributeNumber = count;
        return true;
    }

    void closeTop() {
        OpenElement open = mOpen.back();
        mOpen.pop_back();
        const std::size_t count = mPendingChildren.size() - open.childBase;
        if (count > 0) {
            open.element.mChildren = mDocument.allocateElements(count);
            std::copy(mPendingChildren.begin() + static_cast<std::ptrdiff_t>(open.childBase),
                      mPendingChildren.end(), open.element.mChildren);
            open.element.mChildNumber = static_cast<int>(count);
            mPendingChildren.resize(open.childBase);
        }
        if (mOpen.empty()) {
            mRoot = open.element;
        } else {
            mPendingChildren.push_back(open.element);
        }
    }

    DocumentImpl& mDocument;
    const unsigned char* mData;
    std::size_t mSize;
    std::size_t mPosition = 0;
    const char* mTable = nullptr;
    std::size_t mStringEnd = 0; // offsets below this reach a NUL inside the table
    std::vector<OpenElement> mOpen;
    std::vector<ElementImpl> mPendingChildren;
    ElementImpl mRoot;
    bool mComplete = false;
};

} // namespace

bool readBinary(DocumentImpl& document, const unsigned char* data, std::size_t size) {
    BinaryReader reader(document, data, size);
    reader.run();
    return reader.isComplete();
}

} // namespace VuroZiv::Pxml
