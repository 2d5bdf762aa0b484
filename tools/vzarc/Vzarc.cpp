// vzarc: the archive tool. Packs a folder into an archive the file service reads, lists an archive's table,
// extracts it, or writes one entry to standard output.
#include "Archive.h"
#include "ArchiveWriter.h"

#include <VuroZiv/DebugStream.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using VuroZiv::FileIO::Archive;
using VuroZiv::FileIO::ArchiveWriter;

namespace {

const char* const USAGE = R"(usage: vzarc COMMAND ...
  vzarc pack [--block-size N] [--store] OUT.dat DIR
      pack every file under DIR, named by its path relative to DIR (stored with "\" separators), in the
      order of the stored names' bytes; each file is LZ77-coded when that makes it smaller (not with
      --store). Positions are multiples of the block size N (default 16, at least 1). The archive ends
      with the CRC-32 of every entry and of the table, which the game and this tool verify.
  vzarc list ARCHIVE
      one line per table entry, in table order: stored size, unpacked size, buffer size, name (the
      checks' own entry is not listed)
  vzarc extract ARCHIVE DIR
      write every entry under DIR (of two entries with one name, the first), each verified
  vzarc cat ARCHIVE NAME
      write one entry to standard output (exit status 1 if it is not in the archive)
Damaged archives and entries are reported in one line on standard error with exit status 1.
)";

// 1048576 bytes, small enough that a checked value always fits the 32-bit block size.
constexpr std::uint32_t MAX_BLOCK_SIZE = 1 << 20;

// Ends the command from any depth with an exit status. It carries no text, because the message has
// been printed by the time it is thrown.
struct Failure {
    int status;
};

// Status 1 means that the work failed, 2 that the command line was wrong. It never returns, so
// callers need no return statement after it.
[[noreturn]] void fail(const std::string& message, int status = 1) {
    std::fprintf(stderr, "vzarc: %s\n", message.c_str());
    throw Failure{status};
}

// The view need not end in a 0 byte, so its length is passed as the precision. No newline is
// added; it has to come with the text.
void toStandardError(std::string_view line) {
    std::fprintf(stderr, "vzarc: %.*s", static_cast<int>(line.size()), line.data());
}

// Turns a stored name into the form used for messages and for paths on disk. It works on its own
// copy, so the entry keeps its name.
std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::vector<unsigned char> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data(std::istreambuf_iterator<char>(in), {});
    // The iterators read the buffer directly and leave the stream's state alone, so a file that
    // could not be opened still shows its failure here. An empty file is not an error and gives no
    // bytes.
    if (!in.good() && !in.eof()) {
        fail("can't read " + path.string());
    }
    return data;
}

void writeFile(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    // Closing writes out what is still buffered, so a full disk may show only now. The check has
    // to come after it.
    out.close();
    if (!out) {
        fail("can't write " + path.string());
    }
}

// Options and paths may come in any order. All files are listed and sorted first, then read and
// packed in memory, and the target is touched only when the whole archive has been built.
int pack(const std::vector<std::string>& args) {
    std::uint32_t blockSize = 16;
    bool store = false;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--store") {
            store = true;
        } else if (args[i] == "--block-size") {
            if (i + 1 >= args.size()) {
                fail("--block-size needs a number", 2);
            }
            const std::string& n = args[++i];
            unsigned long long value = 0;
            const auto r = std::from_chars(n.data(), n.data() + n.size(), value);
            // The number must use up the whole argument: "16k" stops early and is refused, as are
            // an empty text, a minus sign and 0.
            if (r.ec != std::errc() || r.ptr != n.data() + n.size() || value < 1 || value > MAX_BLOCK_SIZE) {
                fail("--block-size must be a number from 1 to " + std::to_string(MAX_BLOCK_SIZE) + ": " + n,
                     2);
            }
            blockSize = static_cast<std::uint32_t>(value);
        } else if (args[i].starts_with("--")) {
            // A path that itself begins with two dashes has to be given as ./--name.
            fail("unknown option " + args[i], 2);
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 2) {
        fail("pack needs OUT.dat and DIR (see --help)", 2);
    }
    const fs::path out = paths[0];
    const fs::path dir = paths[1];
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        fail("not a folder: " + dir.string());
    }

    struct Source {
        std::string stored;
        fs::path path;
    };
    std::vector<Source> sources;
    // With an error code the walk does not throw when a step fails. It ends the loop, and the
    // check after it turns the error into a failure instead of packing half a folder.
    for (auto it = fs::recursive_directory_iterator(dir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Folders get no entry of their own, so an empty one leaves no trace in the archive.
        if (it->is_regular_file()) {
            sources.push_back(
                {Archive::storedName(fs::relative(it->path(), dir).generic_string()), it->path()});
        }
    }
    if (error) {
        fail("can't list " + dir.string() + ": " + error.message());
    }
    // The file system lists files in no fixed order; sorting makes the order depend on the names
    // alone.
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.stored < b.stored; }); // bytes, unsigned

    ArchiveWriter writer(blockSize);
    writer.addChecks();
    for (const Source& source : sources) {
        const std::vector<unsigned char> data = readFile(source.path);
        // The limit is 2147483647 bytes, the largest signed 32-bit number.
        if (data.size() > 0x7FFFFFFF) {
            fail(source.path.string() + " is larger than 2 GB");
        }
        writer.addFile(source.stored, data, !store);
    }
    std::vector<unsigned char> bytes;
    std::string message;
    if (!writer.build(bytes, message)) {
        fail(message);
    }
    // Written beside the target and renamed, so that a failed run never leaves half an archive.
    const fs::path temporary = out.string() + ".part";
    writeFile(temporary, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The temporary file is in the same folder as the target, so this is a rename within one file
    // system and not a copy.
    fs::rename(temporary, out, error);
    if (error) {
        fail("can't write " + out.string() + ": " + error.message());
    }
    return 0;
}

// A damaged archive has been reported in one line by the reader already.
void requireOpen(const Archive& archive) {
    if (!archive.isOpen()) {
        throw Failure{1};
    }
}

// Returns only when the entry was read in full and passed its check. Every other result ends in
// fail, so callers can use the data without testing it.
Archive::Data read(Archive& archive, const std::string& file, const Archive::Entry& entry) {
    Archive::Found found = archive.open(entry);
    Archive::Data data;
    switch (archive.read(found, data)) {
    case Archive::READ_OK:
        return data;
    case Archive::READ_SHORT:
        fail(file + ": entry " + slashed(entry.name) +
             " is damaged (its bytes run past the end of the archive)");
    case Archive::READ_BAD_CODING:
        fail(file + ": entry " + slashed(entry.name) + " is damaged (its coding does not give its size)");
    case Archive::READ_BAD_CHECK:
        fail(file + ": entry " + slashed(entry.name) + " is damaged (its bytes do not match their check)");
    }
    // Reached only for a result that the switch does not name.
    fail(file + ": entry " + slashed(entry.name) + " can't be read");
}

// Compares addresses, not names, so the entry must be a reference into this archive's own table; a
// copy would never match. The table's last element is looked at only when the archive has checks.
bool isChecks(const Archive& archive, const Archive::Entry& entry) {
    return archive.isChecked() && &entry == &archive.entries().back();
}

int list(const std::string& file) {
    Archive archive(file.c_str());
    requireOpen(archive);
    for (const auto& e : archive.entries()) {
        if (isChecks(archive, e)) {
            continue;
        }
        std::printf("%u %u %u %s\n", e.mSize, e.unpackedSize, e.bufferSize, slashed(e.name).c_str());
    }
    // Output is buffered, so a failed write may surface only at the flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// A name may not leave the target folder: no absolute path, no ".." component, no 0 byte.
bool isSafe(const std::string& name) {
    // Expects the name with forward slashes, as slashed returns it, because only "/" is taken as a
    // separator here.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find('/', start);
        // Compares a whole component: "a/../b" is refused at its second part, while "a..b" passes.
        // For the last component there is no further slash, and the length runs to the end of the
        // name.
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

// Works in two passes. All names are examined before anything is written, so a refused name leaves
// the target folder as it was.
int extract(const std::string& file, const fs::path& dir) {
    Archive archive(file.c_str());
    requireOpen(archive);
    // These point into the archive's table, so the archive must outlive them.
    std::vector<const Archive::Entry*> chosen;
    for (const auto& e : archive.entries()) {
        // find gives the first entry of a name, so a different address marks a later duplicate.
        if (archive.find(e.name) != &e || isChecks(archive, e)) {
            continue; // a later entry of a name, or the checks: the game never reads them
        }
        if (!isSafe(slashed(e.name))) {
            fail(file + ": refusing entry name " + slashed(e.name));
        }
        chosen.push_back(&e);
    }
    for (const Archive::Entry* e : chosen) {
        // An entry is checked before its file is created. A damaged one stops the run, but the
        // files written before it remain.
        const Archive::Data data = read(archive, file, *e);
        const fs::path target = dir / slashed(e->name);
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        if (error) {
            fail("can't create " + target.parent_path().string() + ": " + error.message());
        }
        writeFile(target, data.bytes.get(), static_cast<std::size_t>(data.size));
    }
    return 0;
}

int cat(const std::string& file, const std::string& name) {
    Archive archive(file.c_str());
    requireOpen(archive);
    // The typed name goes through the same conversion that pack uses, so it is compared in its
    // stored form.
    const Archive::Entry* entry = archive.find(Archive::storedName(name));
    if (!entry) {
        fail(file + ": no entry " + name);
    }
    const Archive::Data data = read(archive, file, *entry);
    // Both steps are needed: fwrite may only fill the buffer, and the flush then shows whether the
    // bytes got out. No newline is added, so the output is exactly the entry.
    if (std::fwrite(data.bytes.get(), 1, static_cast<std::size_t>(data.size), stdout) !=
            static_cast<std::size_t>(data.size) ||
        std::fflush(stdout) != 0) {
        fail("can't write to standard output");
    }
    return 0;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        fail("no command (see --help)", 2);
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(USAGE, stdout);
        return 0;
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Handled before the argument count below, because pack takes options and counts its paths
    // itself.
    if (command == "pack") {
        return pack(rest);
    }
    // An unknown command also gets 2 here, but it is refused before the number is used.
    const std::size_t needed = command == "list" ? 1 : 2;
    if (command != "list" && command != "extract" && command != "cat") {
        fail("unknown command " + command + " (see --help)", 2);
    }
    if (rest.size() != needed) {
        fail(command + " needs " +
                 (needed == 1        ? "ARCHIVE"
                  : command == "cat" ? "ARCHIVE NAME"
                                     : "ARCHIVE DIR") +
                 " (see --help)",
             2);
    }
    if (command == "list") {
        return list(rest[0]);
    }
    if (command == "extract") {
        return extract(rest[0], rest[1]);
    }
    return cat(rest[0], rest[1]);
}

} // namespace

int main(int argc, char** argv) {
    // Must come before a command opens an archive, so that the reader's own report of a damaged
    // file reaches standard error.
    VuroZiv::DebugStream::setSink(toStandardError);
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Failure& failure) {
        // The message is already out, so only the status is left to pass on.
        return failure.status;
    } catch (const std::exception& e) {
        // Catches what the library throws itself, for example from fs::relative, which is called
        // without an error code, or when memory runs out.
        std::fprintf(stderr, "vzarc: %s\n", e.what());
        return 1;
    }
}
