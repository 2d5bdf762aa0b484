#pragma once

#include <VuroZiv/Threading/Thread.h>

namespace VuroZiv::FileIO {

class ManagerImpl;

// The file service's one job on the worker pool: it runs until the manager's end event is set.
class LoadThread : public Threading::Thread {
public:
    explicit LoadThread(ManagerImpl& manager) : mManager(manager) {}
    ~LoadThread() { wait(); }

    void operator()() override;

private:
    ManagerImpl& mManager;
};

} // namespace VuroZiv::FileIO
