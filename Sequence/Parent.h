#pragma once

#include "Sequence/Base.h"
#include "Sequence/SaveData.h"
#include "Sequence/Stage/StageList.h"
#include "Sequence/TextureBank.h"

#include <cstdint>
#include <memory>

class Dictionary;

namespace Sequence {

// The root of the screens: the current top-level screen and what every screen shares. One per process,
// created in the first frame and destroyed in the frame the application ends (which writes the save file).
class Parent {
public:
    static Parent* instance() { return gInstance; }
    static void create();
    static void destroy();

    // Runs the current screen and puts its successor in place.
    void update();

    Dictionary& dictionary() { return *mDictionary; }
    TextureBank& textureBank() { return *mTextureBank; }
    StageList& stageList() { return mStageList; }
    SaveData& saveData() { return *mSaveData; }
    Child* current() { return mChild.get(); }

    // The loading screen's pseudo-random sequence: x := x * 214013 + 2531011, each draw (x >> 16) & 0x7FFF.
    int nextLoadingRandom();

    // The last stage selection of a mode, stored before a game and read back when the mode resumes.
    int mSelection[4];

private:
    Parent();
    ~Parent();

    static Parent* gInstance;

    std::unique_ptr<Child> mChild;
    std::unique_ptr<Dictionary> mDictionary;
    std::unique_ptr<TextureBank> mTextureBank;
    StageList mStageList;
    std::unique_ptr<SaveData> mSaveData;
    std::uint32_t mLoadingRandom = 0;
};

} // namespace Sequence
