/*
 * Builds the fake stage list, six chapters of eight stages numbered 1011 to 1068, then gives the
 * save a pointer to it.
 */
#include "StoryTestSupport.h"

namespace StoryTest {

FakeServices::FakeServices(const std::string& saveFolder) : save(saveFolder) {
    for (int chapter = 1; chapter <= 6; ++chapter) {
        for (int i = 1; i <= 8; ++i) {
            Sequence::StageEntry entry;
            entry.number = std::to_string(1000 + 10 * chapter + i);
            entry.difficulty.push_back('E');
            list.add(entry);
        }
    }
    save.setStageList(&list);
}

} // namespace StoryTest
