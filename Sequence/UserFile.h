#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

// The player's own files (the save, the settings): read only when they are plain files of a sane size, and
// replaced so that a readable file is there at every moment, whatever fails on the way.
namespace Sequence::UserFile {

enum class ReadResult {
    READ,       // bytes hold the whole file
    MISSING,    // nothing there (or a link to nothing): a fresh start
    UNREADABLE, // there, but not a plain file, too big or failing to read: problem says why
};

// Never blocks on a FIFO nor reads a device or a directory: those, and files above maxBytes, are UNREADABLE.
ReadResult readWhole(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& problem);

// Where a replacement of path has to go: the file a chain of links ends at, so that the links stay links.
// A link to something that is not a plain file (a device, a FIFO, a folder) or a loop of links is not
// followed: the link itself is replaced.
std::string replacementTarget(const std::string& path);

// The call that writes bytes into an open file; a test gives one that fails as a full disk does.
using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);

struct Replacement {
    // Keeps what was at the target under the first free name of target + keptSuffix, "-2", "-3" … before
    // the new bytes take its place (a damaged file that may hold more than could be read).
    bool keepOld = false;
    const char* keptSuffix = ".damaged";
    WriteFunction write = nullptr; // none: the system's
};

// Writes bytes to a new file beside the target of path, flushes it to the disk and only then puts it in the
// target's place (the old file, when kept, is linked to its new name first), so that an interruption or a
// failure at any step leaves the old file or the new one whole. False with the reason (the system's words,
// "No space left on device") when the new file is not in place; the old one is then untouched.
bool replaceDurably(const std::string& path, std::string_view bytes, const Replacement& how,
                    std::string& problem);

// A relative HOME is made absolute against the current folder, so that paths built from it later, after the
// program has changed its folder, still name the same place. (Relative XDG folders are ignored anyway.)
void anchorHome();

} // namespace Sequence::UserFile
