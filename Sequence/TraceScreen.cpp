/*
 * Writes a screen's name to the trace, building the text only when tracing is on.
 */
#include "Sequence/Base.h"

#include <VuroZiv/Trace.h>

#include <string>

namespace Sequence {

void traceScreen(const Base& screen) {
    if (VuroZiv::Trace::isEnabled()) {
        VuroZiv::Trace::line(std::string("screen ") + screen.name());
    }
}

} // namespace Sequence
