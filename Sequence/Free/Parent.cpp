#include "Sequence/Free/Parent.h"

#include "Sequence/Title.h"

namespace Sequence::Free {

Parent::Parent(int) {}

Base* Parent::update(Sequence::Parent*) { return new Title(1); }

} // namespace Sequence::Free
