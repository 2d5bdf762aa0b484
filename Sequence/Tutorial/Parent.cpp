#include "Sequence/Tutorial/Parent.h"

#include "Sequence/Tutorial/Tutorial.h"

namespace Sequence::Tutorial {

Parent::Parent(bool resume) : mChild(std::make_unique<Tutorial>(resume)) {}

Parent::~Parent() = default;

Base* Parent::update(Sequence::Parent*) {
    return stepFamily(this, mChild);
}

} // namespace Sequence::Tutorial
