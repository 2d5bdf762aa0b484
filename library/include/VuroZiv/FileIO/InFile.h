#pragma once

#include <string>

namespace VuroZiv::FileIO {

// One requested file, shared by every handle created for the same name. The handle is returned at once;
// the background loader fills it. Poll isFinished() each frame; the other queries are valid once it is true.
class InFile {
public:
    // Asks the file service for the file (names use "/" separators). Handles for a name that is still held
    // share one read and one buffer.
    static InFile create(const char* name);
    static InFile create(const std::string& name) { return create(name.c_str()); }

    InFile() = default;
    InFile(const InFile& other);
    InFile(InFile&& other) noexcept;
    InFile& operator=(InFile other) noexcept;
    ~InFile();

    bool isFinished() const;
    bool isError() const;
    // The file's bytes followed by one 0 byte, so that a text file is also a string. Null after an error.
    const char* data() const;
    int size() const; // without the terminating 0

    // Drops this handle; the last release frees the data (a file still loading is thrown away when read).
    void release();

    explicit operator bool() const { return mImpl != nullptr; }
    bool operator==(const InFile& other) const { return mImpl == other.mImpl; }

    class Impl;

private:
    Impl* mImpl = nullptr;
};

} // namespace VuroZiv::FileIO
