#pragma once

// A compact text of a document's tree for comparisons in tests: each element as
// name[attribute=value,...](children), siblings separated by one space. A name or value never set shows
// as '?', an attribute value never set drops its '='.
#include <VuroZiv/Pxml/Document.h>

#include <string>
#include <vector>

namespace VuroZivTest {

inline void appendTree(std::string& out, const VuroZiv::Pxml::Element& element) {
    const char* name = element.getName();
    out += name ? name : "?";
    if (element.getAttributeNumber() > 0) {
        out += '[';
        for (int i = 0; i < element.getAttributeNumber(); ++i) {
            const VuroZiv::Pxml::Attribute a = element.getAttribute(i);
            out += i ? "," : "";
            out += a.getName() ? a.getName() : "?";
            if (a.getValue()) {
                out += '=';
                out += a.getValue();
            }
        }
        out += ']';
    }
    if (element.getChildNumber() > 0) {
        out += '(';
        for (int i = 0; i < element.getChildNumber(); ++i) {
            out += i ? " " : "";
            appendTree(out, element.getChild(i));
        }
        out += ')';
    }
}

// The top-level elements (the root's children).
inline std::string treeText(const VuroZiv::Pxml::Document& document) {
    std::string out;
    for (int i = 0; i < document.getChildNumber(); ++i) {
        out += i ? " " : "";
        appendTree(out, document.getChild(i));
    }
    return out;
}

inline VuroZiv::Pxml::Document parse(const std::string& bytes) {
    return VuroZiv::Pxml::Document::create(bytes.data(), static_cast<int>(bytes.size()));
}

inline std::string toBinary(const VuroZiv::Pxml::Document& document) {
    VuroZiv::Array<char> out;
    document.convertToBinary(&out);
    return std::string(out.begin(), out.end());
}

} // namespace VuroZivTest
