#include "Sequence/Story/Parent.h"

#include "Sequence/Title.h"

namespace Sequence::Story {

Parent::Parent(int) {}

Base* Parent::update(Sequence::Parent*) { return new Title(0); }

} // namespace Sequence::Story
