#include "Sequence/Free/Parent.h"

#include "Sequence/Free/SeriesSelect.h"

namespace Sequence::Free {

Parent::Parent(bool resume) : mChild(std::make_unique<SeriesSelect>(resume)) {}

Parent::~Parent() = default;

Base* Parent::update(Sequence::Parent*) {
    return stepFamily(this, mChild);
}

} // namespace Sequence::Free
