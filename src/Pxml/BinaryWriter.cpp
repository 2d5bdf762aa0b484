#include "BinaryWriter.h"

#include "AttributeImpl.h"
#include "ElementImpl.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace VuroZiv::Pxml {

namespace {

constexpr char MAGIC[] = "PXML";

class BinaryWriter {
public:
    void run(const ElementImpl& root, Array<char>* out) {
        mBytes.assign(MAGIC, MAGIC + 4);
        put(0); // the string table's offset, known at the end
        put(namedChildren(root));
        // Depth first without recursion, so that a document read from deeply nested text can be written.
        mStack.push_back({&root, 0});
        while (!mStack.empty()) {
            Frame& frame = mStack.back();
            const ElementImpl* parent = frame.parent;
            while (frame.next < parent->mChildNumber && !parent->mChildren[frame.next].mName) {
                ++frame.next;
            }
            if (frame.next == parent->mChildNumber) {
                mStack.pop_back();
                continue;
            }
            const ElementImpl& element = parent->mChildren[frame.next++];
            writeRecordHead(element);
            mStack.push_back({&element, 0});
        }
        const std::int32_t tableStart = static_cast<std::int32_t>(mBytes.size());
        mBytes.insert(mBytes.end(), mStrings.begin(), mStrings.end());
        // Two zero bytes after the last string, as every reader of the form expects to find.
        mBytes.push_back('\0');
        mBytes.push_back('\0');
        store(tableStart, 4);
        out->setSize(static_cast<int>(mBytes.size()));
        std::memcpy(out->begin(), mBytes.data(), mBytes.size());
    }

private:
    struct Frame {
        const ElementImpl* parent;
        int next;
    };

    static std::int32_t namedChildren(const ElementImpl& element) {
        std::int32_t count = 0;
        for (int i = 0; i < element.mChildNumber; ++i) {
            count += element.mChildren[i].mName != nullptr;
        }
        return count;
    }

    // Name, attributes and child count; the children's records follow.
    void writeRecordHead(const ElementImpl& element) {
        put(offsetOf(element.mName));
        put(element.mAttributeNumber);
        for (int i = 0; i < element.mAttributeNumber; ++i) {
            put(offsetOf(element.mAttributes[i].mName));
            put(offsetOf(element.mAttributes[i].mValue));
        }
        put(namedChildren(element));
    }

    // Each distinct string is stored once, in order of first use.
    std::int32_t offsetOf(const char* text) {
        const std::string_view key = text ? text : "";
        const auto [entry, added] = mOffsets.try_emplace(key, static_cast<std::int32_t>(mStrings.size()));
        if (added) {
            mStrings.insert(mStrings.end(), key.begin(), key.end());
            mStrings.push_back('\0');
        }
        return entry->second;
    }

    void put(std::int32_t value) {
        mBytes.resize(mBytes.size() + 4);
        store(value, mBytes.size() - 4);
    }

    void store(std::int32_t value, std::size_t at) {
        const auto u = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            mBytes[at + i] = static_cast<char>(u >> (8 * i) & 0xFF);
        }
    }

    std::vector<char> mBytes;
    std::vector<char> mStrings;
    // Keys point into the document, which outlives the write.
    std::unordered_map<std::string_view, std::int32_t> mOffsets;
    std::vector<Frame> mStack;
};

} // namespace

void writeBinary(const ElementImpl& root, Array<char>* out) {
    BinaryWriter().run(root, out);
}

} // namespace VuroZiv::Pxml
