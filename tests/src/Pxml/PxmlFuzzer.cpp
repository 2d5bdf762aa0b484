// Any bytes, read as a document: nothing may be read outside the data, a text must give the tree of the
// byte-at-a-time model, and the tree must survive the binary form unchanged, with the same bytes when written
// again.
#include "ReferenceText.h"
#include "TreeText.h"

#include <VuroZiv/Pxml/Document.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using VuroZiv::Pxml::Document;
using VuroZiv::Pxml::Element;

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool sameText(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}

// Walks both trees side by side without recursion (fuzzed nesting is deep).
void checkSameTree(const Element& a, const Element& b) {
    std::vector<std::pair<Element, Element>> pending{{a, b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        check(x.getAttributeNumber() == y.getAttributeNumber());
        for (int i = 0; i < x.getAttributeNumber(); ++i) {
            const auto ax = x.getAttribute(i);
            const auto ay = y.getAttribute(i);
            check(sameText(ax.getName(), ay.getName()) && sameText(ax.getValue(), ay.getValue()));
            int ints[4];
            float floats[4];
            check(ax.getIntValues(ints, 4) == ay.getIntValues(ints, 4));
            check(ax.getFloatValues(floats, 4) == ay.getFloatValues(floats, 4));
            check(ax.getIntValue() == ay.getIntValue());
        }
        check(x.getChildNumber() == y.getChildNumber());
        for (int i = 0; i < x.getChildNumber(); ++i) {
            check(sameText(x.getChild(i).getName(), y.getChild(i).getName()));
            pending.emplace_back(x.getChild(i), y.getChild(i));
        }
    }
}

std::vector<char> binary(const Document& document) {
    VuroZiv::Array<char> out;
    document.convertToBinary(&out);
    return {out.begin(), out.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    const Document document = Document::create(reinterpret_cast<const char*>(data), static_cast<int>(size));
    check(document.isReady());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.compare(0, 4, "PXML") != 0) {
        check(VuroZivTest::treeText(document) == VuroZivTest::ReferenceText::tree(bytes));
    }
    const std::vector<char> written = binary(document);
    const Document reread = Document::create(written.data(), static_cast<int>(written.size()));
    check(sameText(reread.getRoot().getName(), ""));
    checkSameTree(document.getRoot(), reread.getRoot());
    check(binary(reread) == written);
    return 0;
}
