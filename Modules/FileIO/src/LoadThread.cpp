/*
 * Runs the manager's loader loop as the body of this job.
 */
#include "LoadThread.h"
#include "ManagerImpl.h"

namespace VuroZiv::FileIO {

void LoadThread::operator()() {
    mManager.runLoader();
}

} // namespace VuroZiv::FileIO
