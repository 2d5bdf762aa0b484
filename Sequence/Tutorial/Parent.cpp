#include "Sequence/Tutorial/Parent.h"

#include "Sequence/Title.h"

namespace Sequence::Tutorial {

Parent::Parent(int) {}

Base* Parent::update(Sequence::Parent*) { return new Title(2); }

} // namespace Sequence::Tutorial
