#pragma once

namespace VuroZiv::FileIO {

// The file service: one background loader on the worker pool reads requested files from the configured
// sources, and performs queued whole-file writes. Every operation is called from the main thread.
class Manager {
public:
    // Load modes: the order in which sources are searched.
    enum LoadMode {
        LOAD_ARCHIVES_FIRST = 0, // the archives in the order given, then loose files
        LOAD_DIRECT_FIRST = 1,   // loose files, then the archives
        LOAD_ARCHIVES_ONLY = 2,  // (and any other value)
    };

    // Opens the archives (a damaged one becomes a source without entries) and starts the loader on the
    // worker pool, which must exist. Creating a second manager is an assertion.
    static void create(const char* const* archiveNames, int archiveNumber, int loadMode);
    // Every InFile must have been released. Writes still queued are dropped.
    static void destroy();
    static bool exists();
    // Both forms of call reach the one manager: Manager::write(...) or Manager::instance().write(...).
    static Manager instance() { return Manager(); }

    // Queues a whole-file write of a private copy of data; the caller is not told the outcome.
    static void write(const char* name, const char* data, int size);

    // With halt on error (the default) every read or write failure is also a failed assertion. It is raised
    // on the main thread by checkLoaderFailure(), never on the loader thread.
    static void setHaltOnError(bool enable);
    // Loaded bytes above the warning limit print a warning; a file that would pass the error limit is
    // refused.
    static void setLimit(int warning, int error);
    // Bytes of all loaded files still held.
    static int loadedBytes();

    // Called by the frame on the main thread: raises again, through the assertion handler and with the same
    // text, the first halt-on-error failure that the loader met since the last call.
    static void checkLoaderFailure();
    // Blocks until the load and write queues are empty and nothing is being read or written.
    static void waitUntilIdle();
};

} // namespace VuroZiv::FileIO
