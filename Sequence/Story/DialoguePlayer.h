#pragma once

namespace Sequence {
class ScreenServices;
}

namespace Sequence::Story {

class StoryBoard;
class StoryView;

constexpr int INTRO_FRAMES = 180;
constexpr int FIRST_ACTION_FRAMES = 240;
constexpr int LINE_ACTION_FRAMES = 60;
constexpr int OUTRO_FRAMES = 30;

// Reads scene `number` of "data/story.txt" into the board's dialogue.
void loadScene(StoryBoard& board, int number);

// One frame of scene `number`: the title card, then a line per confirmation, then the fade-out. Loads the
// scene and its pictures on the first call; on the last line's confirmation marks the scene viewed and writes
// the save. True in the frame the scene has ended and let its pictures go.
bool playScene(StoryBoard& board, int number, bool confirm, StoryView& view);
// Asks for the pictures scene `number` opens with, ahead of it.
void requestScenePictures(ScreenServices& services, int number);

} // namespace Sequence::Story
