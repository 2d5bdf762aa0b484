/*
 * Holds the one Layer pointer current() returns, null until setCurrent() stores one.
 */
#include <VuroZiv/Platform/Layer.h>

namespace VuroZiv::Platform {

namespace {
Layer* gLayer = nullptr;
} // namespace

Layer* current() {
    return gLayer;
}
void setCurrent(Layer* layer) {
    gLayer = layer;
}

} // namespace VuroZiv::Platform
