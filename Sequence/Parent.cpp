#include "Sequence/Parent.h"

#include "GAME/Dictionary.h"
#include "GAME/FileDictionarySource.h"
#include "Sequence/Loading.h"

#include <VuroZiv/DebugStream.h>
#include <VuroZiv/Framework.h>
#include <VuroZiv/RunFailure.h>
#include <VuroZiv/Trace.h>

#include <string>

namespace Sequence {

Parent* Parent::gInstance = nullptr;

void Parent::create() {
    VZ_ASSERT(!gInstance && "Sequence::Parent : the root exists already.");
    gInstance = new Parent;
    // Made once the root is reachable: the loading screen reads the shared data through it.
    gInstance->mChild = std::make_unique<Loading>();
    traceScreen(*gInstance->mChild);
}

void Parent::destroy() {
    delete gInstance;
    gInstance = nullptr;
}

Parent::Parent()
    : mDictionary(std::make_unique<Dictionary>(std::make_unique<FileDictionarySource>())),
      mTextureBank(std::make_unique<TextureBank>()), mSaveData(std::make_unique<SaveData>()),
      mLoadingRandom(static_cast<std::uint32_t>(VuroZiv::Framework::instance().calendarTime())) {}

Parent::~Parent() {
    mChild.reset(); // a mode deletes its own child
    mDictionary.reset();
    mTextureBank.reset();
    // Nothing may leave a destructor: a save that fails here is written down instead of ending the process.
    if (!mSaveData->isSaveInterrupted()) {
        try {
            mSaveData->save();
        } catch (...) {
            VuroZiv::debugStream() << "SaveData : the save at the end failed : "
                                   << VuroZiv::RunFailure::describeCurrentException() << VuroZiv::endl;
        }
    }
    mSaveData.reset();
}

void Parent::update() {
    Base* next = mChild->update(this);
    if (next == mChild.get()) {
        return;
    }
    auto* child = dynamic_cast<Child*>(next);
    VZ_ASSERT(child && "Sequence::Parent : a top-level screen must be a Sequence::Child.");
    mChild.reset(child); // the old screen goes only now, after its successor was made
    traceScreen(*child);
}

int Parent::nextLoadingRandom() {
    mLoadingRandom = mLoadingRandom * 214013u + 2531011u;
    return static_cast<int>((mLoadingRandom >> 16) & 0x7FFF);
}

} // namespace Sequence
