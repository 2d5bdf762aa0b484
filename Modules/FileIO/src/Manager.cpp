#include "ManagerImpl.h"

#include <VuroZiv/Assert.h>
#include <VuroZiv/FileIO/Manager.h>
#include <VuroZiv/Threading/Manager.h>

namespace VuroZiv::FileIO {

namespace {

ManagerImpl& impl() {
    VZ_ASSERT(gManagerImpl && "FileIO::Manager : not created.");
    return *gManagerImpl;
}

} // namespace

void Manager::create(const char* const* archiveNames, int archiveNumber, int loadMode) {
    VZ_ASSERT(!gManagerImpl);
    // The loader runs on the worker pool; without one its start could never be waited for.
    VZ_ASSERT(Threading::Manager::exists() && "FileIO::Manager : the thread pool must be created first.");
    gManagerImpl = new ManagerImpl(archiveNames, archiveNumber, loadMode);
}

void Manager::destroy() {
    if (!gManagerImpl) {
        return;
    }
    // The loader is stopped before a failed check is raised, so that the worker pool can still end.
    const char* failure = gManagerImpl->shutdown();
    delete gManagerImpl;
    gManagerImpl = nullptr;
    if (failure) {
        VZ_HALT(failure);
    }
}

bool Manager::exists() {
    return gManagerImpl != nullptr;
}

void Manager::write(const char* name, const char* data, int size) {
    impl().write(name, data, size);
}
void Manager::setHaltOnError(bool enable) {
    impl().setHaltOnError(enable);
}
void Manager::setLimit(int warning, int error) {
    impl().setLimit(warning, error);
}
int Manager::loadedBytes() {
    return impl().loadedBytes();
}

void Manager::checkLoaderFailure() {
    if (gManagerImpl) {
        gManagerImpl->checkLoaderFailure();
    }
}

void Manager::waitUntilIdle() {
    if (gManagerImpl) {
        gManagerImpl->waitUntilIdle();
    }
}

} // namespace VuroZiv::FileIO
