#pragma once

#include <VuroZiv/ReferenceType.h>

namespace VuroZiv::Threading {

// A manual-reset event: once set it stays set. Empty until create().
class Event {
public:
    static Event create(bool initiallySet = false);

    Event();
    Event(const Event&);
    Event& operator=(const Event&);
    ~Event();

    void set();
    void wait();
    bool isSet() const;
    explicit operator bool() const { return static_cast<bool>(mImpl); }

    class Impl;

private:
    Reference<Impl> mImpl;
};

} // namespace VuroZiv::Threading
