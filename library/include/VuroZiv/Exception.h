#pragma once

namespace VuroZiv {

// Thrown by value. The frame procedure turns EXCEPTION_EXIT into the run-failure box and an orderly end.
enum Exception {
    EXCEPTION_ASSERTION = 0,
    EXCEPTION_EXIT = 1,
};

} // namespace VuroZiv
