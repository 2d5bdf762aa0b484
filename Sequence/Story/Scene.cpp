/*
 * Builds a Scene from a parsed story document. readScene picks the wanted dialogue, readSpeech
 * turns each of its children into a Speech, and readLine fills one SceneLine per grandchild. Data
 * passes by value, so the result keeps no reference to the document. Unknown attributes are passed
 * over, and missing ones leave the defaults of the structs.
 */
#include "Sequence/Story/Scene.h"

#include <VuroZiv/Moji.h>
#include <VuroZiv/Pxml/Document.h>

#include <array>
#include <cstring>

namespace Sequence::Story {

namespace {

bool is(const char* a, const char* b) {
    return a && std::strcmp(a, b) == 0;
}

// The names are converted once, on first use, because speakerOf compares them byte for byte with
// the script's Shift-JIS text. Their order is the speaker number, so moving an entry changes who
// speaks.
const std::array<std::string, CAST_NUMBER>& castNames() {
    static const std::array<std::string, CAST_NUMBER> names = {
        VuroZiv::Moji::toCp932("りんめ"),   VuroZiv::Moji::toCp932("そべ"),
        VuroZiv::Moji::toCp932("かるの"),   VuroZiv::Moji::toCp932("ゆちか"),
        VuroZiv::Moji::toCp932("たみかぜ"), VuroZiv::Moji::toCp932("ほろね"),
        VuroZiv::Moji::toCp932("ぺんじ"),   VuroZiv::Moji::toCp932("ろくべ"),
    };
    return names;
}

// An attribute written empty reads as "none", like a missing one.
int intOrNone(const VuroZiv::Pxml::Attribute& a) {
    const char* value = a.getValue();
    return value && *value ? a.getIntValue() : -1;
}

// "\" followed by "n" becomes a line feed, byte by byte, as in the stage memos.
std::string lineText(const char* text) {
    std::string out;
    // At the last character p[1] is the terminating zero, so looking ahead stays inside the string
    // and a lone closing backslash is copied as it is.
    for (const char* p = text; *p; ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            out.push_back('\n');
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

SceneLine readLine(const VuroZiv::Pxml::Element& element) {
    SceneLine line;
    for (int i = 0; i < element.getAttributeNumber(); ++i) {
        const VuroZiv::Pxml::Attribute a = element.getAttribute(i);
        if (is(a.getName(), "face")) {
            line.face = intOrNone(a);
        } else if (is(a.getName(), "action")) {
            line.action = intOrNone(a);
        } else if (is(a.getName(), "word")) {
            line.word = lineText(a.getValue() ? a.getValue() : "");
        }
    }
    return line;
}

Speech readSpeech(const VuroZiv::Pxml::Element& element) {
    Speech speech;
    // An element with another name is not dropped: it keeps NARRATION as its speaker and its
    // children are still read as lines below.
    if (is(element.getName(), "Serif")) {
        for (int i = 0; i < element.getAttributeNumber(); ++i) {
            const VuroZiv::Pxml::Attribute a = element.getAttribute(i);
            if (is(a.getName(), "chara")) {
                speech.speaker = speakerOf(a.getValue());
            }
        }
    }
    for (int i = 0; i < element.getChildNumber(); ++i) {
        speech.lines.push_back(readLine(element.getChild(i)));
    }
    return speech;
}

bool hasNumber(const VuroZiv::Pxml::Element& dialog, int number) {
    for (int i = 0; i < dialog.getAttributeNumber(); ++i) {
        const VuroZiv::Pxml::Attribute a = dialog.getAttribute(i);
        if (is(a.getName(), "number")) {
            // The first "number" attribute decides. An empty value matches no scene, not even
            // scene 0.
            return a.getValue() && *a.getValue() && a.getIntValue() == number;
        }
    }
    return false;
}

} // namespace

// The result is the index in castNames, so the second name gives 1. A null name, as from an
// attribute without a value, counts as narration.
int speakerOf(const char* name) {
    if (!name) {
        return NARRATION;
    }
    for (int i = 0; i < CAST_NUMBER; ++i) {
        if (castNames()[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return NARRATION;
}

Scene readScene(const VuroZiv::Pxml::Document& document, int number) {
    Scene scene;
    if (document.isEmpty() || document.getChildNumber() != 1) {
        return scene;
    }
    const VuroZiv::Pxml::Element story = document.getChild(0);
    if (!is(story.getName(), "Story")) {
        return scene;
    }
    VuroZiv::Pxml::Element chosen;
    for (int i = 0; i < story.getChildNumber(); ++i) {
        const VuroZiv::Pxml::Element dialog = story.getChild(i);
        if (is(dialog.getName(), "Dialog") && hasNumber(dialog, number)) {
            // The loop runs on after a match: with two dialogues numbered 3, the second replaces
            // the first. Stopping here would pick the first instead.
            chosen = dialog;
        }
    }
    // No dialogue matched. The caller gets a scene of size 0, for which Dialogue::currentLine
    // returns null.
    if (chosen.isEmpty()) {
        return scene;
    }
    for (int i = 0; i < chosen.getChildNumber(); ++i) {
        scene.push_back(readSpeech(chosen.getChild(i)));
    }
    return scene;
}

} // namespace Sequence::Story
