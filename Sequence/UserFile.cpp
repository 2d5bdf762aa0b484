#include "Sequence/UserFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace Sequence::UserFile {

namespace {

// Link chains longer than this are taken for loops, as the system itself does.
constexpr int MAX_LINK_HOPS = 40;
// Names tried for a kept file before giving up: "x.damaged", "x.damaged-2" … "x.damaged-100".
constexpr int MAX_KEPT_NAMES = 100;

std::string systemError(int error) {
    return std::strerror(error);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a plain file";
}

std::string notPlain(mode_t mode) {
    return std::string("not a plain file (") + kindOf(mode) + ")";
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

bool isFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes every byte, flushes them to the disk and closes; 0, or the errno of the step that failed.
int writeAll(int fd, std::string_view bytes, WriteFunction write) {
    const char* data = bytes.data();
    std::size_t rest = bytes.size();
    int error = 0;
    while (error == 0 && rest > 0) {
        const ssize_t n = write(fd, data, rest);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that takes nothing without an error would loop for ever: the disk is as good as full.
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        data += n;
        rest -= static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// Gives what is at target a second name (or, where a second name cannot be made, as for a folder, moves it
// there), never over an existing file. 0 when it is kept or there is nothing to keep; else the errno.
int keepAside(const std::string& target, const char* suffix, std::string& keptAt, bool& moved) {
    moved = false;
    for (int n = 1; n <= MAX_KEPT_NAMES; ++n) {
        std::string name = target;
        name += suffix;
        if (n > 1) {
            name += '-';
            name += std::to_string(n);
        }
        // A link itself is linked, not what it points at.
        if (::linkat(AT_FDCWD, target.c_str(), AT_FDCWD, name.c_str(), 0) == 0) {
            keptAt = name;
            return 0;
        }
        if (errno == EEXIST) {
            continue;
        }
        if (errno == ENOENT) {
            return 0;
        }
        if (::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
            keptAt = name;
            moved = true;
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

} // namespace

ReadResult readWhole(const std::string& path, std::size_t maxBytes, std::string& bytes,
                     std::string& problem) {
    bytes.clear();
    // Looked at before it is opened: opening a device may do more than reading it.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return ReadResult::MISSING;
        }
        problem = "cannot be read: " + systemError(errno);
        return ReadResult::UNREADABLE;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = notPlain(status.st_mode);
        return ReadResult::UNREADABLE;
    }
    // Without waiting: what was a plain file a moment ago may be a FIFO now.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot be opened: " + systemError(errno);
        return ReadResult::UNREADABLE;
    }
    ReadResult result = ReadResult::READ;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = notPlain(status.st_mode);
        result = ReadResult::UNREADABLE;
    } else if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        problem = "too big (" + std::to_string(status.st_size) + " bytes, at most " +
                  std::to_string(maxBytes) + ")";
        result = ReadResult::UNREADABLE;
    } else {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        while (true) {
            if (got == bytes.size()) {
                if (bytes.size() > maxBytes) {
                    break; // grew while it was read
                }
                bytes.resize(bytes.size() + 4096);
            }
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                problem = "cannot be read: " + systemError(errno);
                result = ReadResult::UNREADABLE;
                break;
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        if (result == ReadResult::READ && got > maxBytes) {
            problem = "too big (more than " + std::to_string(maxBytes) + " bytes)";
            result = ReadResult::UNREADABLE;
        }
        bytes.resize(result == ReadResult::READ ? got : 0);
    }
    ::close(fd);
    return result;
}

std::string replacementTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            // A link to a file not made yet: made there, if its folder is there.
            return errno == ENOENT && isFolder(folderOf(current)) ? current : path;
        }
        if (!S_ISLNK(status.st_mode)) {
            return S_ISREG(status.st_mode) ? current : path;
        }
        std::string link(4096, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
            return path;
        }
        link.resize(static_cast<std::size_t>(length));
        current = link.front() == '/' ? link : folderOf(current) + "/" + link;
    }
    return path; // a loop: the link itself goes
}

bool replaceDurably(const std::string& path, std::string_view bytes, const Replacement& how,
                    std::string& problem) {
    const std::string target = replacementTarget(path);
    const std::string temporary = target + ".new";
    // The name is ours: whatever a failed run left there (a link included, which is not followed) goes.
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = "cannot create " + temporary + ": " + systemError(errno);
        return false;
    }
    // A file the player made private stays private.
    if (struct stat old{}; ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    if (const int error = writeAll(fd, bytes, how.write ? how.write : &::write); error != 0) {
        ::unlink(temporary.c_str());
        problem = "cannot write " + temporary + ": " + systemError(error);
        return false;
    }
    // Only now, with the new bytes safe on the disk, is the old file given its second name, and only then
    // replaced: at every moment one of them is there, whole.
    std::string keptAt;
    bool moved = false;
    if (how.keepOld) {
        if (const int error = keepAside(target, how.keptSuffix, keptAt, moved); error != 0) {
            ::unlink(temporary.c_str());
            problem = "cannot keep " + target + " aside: " + systemError(error);
            return false;
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        if (moved) {
            ::renameat2(AT_FDCWD, keptAt.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
        } else if (!keptAt.empty()) {
            ::unlink(keptAt.c_str()); // the second name of a file still in its place
        }
        ::unlink(temporary.c_str());
        problem = "cannot replace " + target + ": " + systemError(error);
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

void anchorHome() {
    const char* home = std::getenv("HOME");
    if (!home || !home[0] || home[0] == '/') {
        return;
    }
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error) {
        ::setenv("HOME", (current / home).lexically_normal().c_str(), 1);
    }
}

} // namespace Sequence::UserFile
