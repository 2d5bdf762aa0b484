#pragma once

#include <string>
#include <vector>

namespace VuroZiv::Pxml {
class Document;
}

namespace Sequence::Story {

// One line of a speech: the speaker's face and action while it shows (-1: none) and its Shift-JIS text.
struct SceneLine {
    int face = -1;
    int action = -1;
    std::string word;
};

// The speakers by their place in the script's cast: 0 the protagonist, 1 ... 7 the others.
constexpr int PROTAGONIST = 0;
constexpr int CAST_NUMBER = 8;
// A speech without a speaker of the cast: its lines show in the text box, and no face changes.
constexpr int NARRATION = -1;

struct Speech {
    int speaker = NARRATION;
    std::vector<SceneLine> lines;
};

using Scene = std::vector<Speech>;

// Scene `number` of a story document: the only top-level element must be "Story"; of its "Dialog" children
// with that number the last one is read. Anything else gives an empty scene.
Scene readScene(const VuroZiv::Pxml::Document& document, int number);

// The speaker number of a script name (Shift-JIS), NARRATION for any other text.
int speakerOf(const char* name);

} // namespace Sequence::Story
