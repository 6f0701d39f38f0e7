#pragma once
// What a reader of data sources, libraries, hives and documents must not read from: a
// pipe, a device or a socket (opening a pipe for reading waits for a writer, perhaps for
// ever, and a device may read without end), and a file of one of the kernel's own file
// systems (proc, sysfs, debugfs, tracefs ...), which may be "regular" and still wait on
// a read (/proc/kmsg) or never end. A file of a file system that holds data (a local
// disk, the network, FUSE, an overlay, tmpfs) is a file to read.
//
// openForReading() opens a name for reading so that nothing it leads to can hold the
// reader, and checks what was opened, not the name: a name that changes between a look
// and an open cannot slip a pipe in.
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

namespace sysutils {

// What `path` (a symbolic link followed) names when it is no file to read: "a pipe", "a
// character device", "a block device", "a socket", "a file of the kernel's proc file
// system" ... Nothing for a file to read, a folder, or a path that names nothing (its
// opener says why it cannot open it). Only a look, for messages given before an open:
// what is read is checked by openForReading().
std::optional<std::string> nonRegularFileKind(const std::string& path);

// The same as a reason: "it is a pipe" ...
std::optional<std::string> nonRegularFileReason(const std::string& path);

// What opening a name for reading gave: an open descriptor, or why there is none.
struct FileForReading {
    int descriptor = -1;                   // read-only, blocking, closed on exec; the caller closes it
    int error = 0;                         // errno of an open that failed (ENOENT, EISDIR, ELOOP ...)
    std::optional<std::string> refusedAs;  // what the name led to when it is no file to read ("a pipe")
};

struct OpenForReadingOptions {
    bool noFollow = false;  // a symbolic link as the last part of the name fails (ELOOP), as O_NOFOLLOW does
    bool folder = false;    // a folder is opened too, instead of failing with EISDIR
};

// Opens `path` for reading. The name is resolved once, without opening what it names
// (so that neither a pipe nor a device is opened, and a device's open has no effect);
// what it led to is checked (a regular file of a file system that holds data), and that
// very file is then opened, read-only, close-on-exec and in blocking mode. A folder
// fails with EISDIR, and is no refusal, unless `options.folder` asks for it.
FileForReading openForReading(const char* path, OpenForReadingOptions options = {});

// Reads from `descriptor` to its end, or until `most` bytes are read, into `text` (which
// it replaces): 0, or the errno of a read that failed.
int readUpTo(int descriptor, std::size_t most, std::string& text);

// What the open file `descriptor` is when it is no file to read, as nonRegularFileKind().
std::optional<std::string> refusedKindOf(int descriptor);

// A test seam: while it lives, `hook` is called with the path each time a name was found
// to lead to a file to read: `Moment::Looked` by nonRegularFileKind() after its look, and
// `Moment::Checked` by openForReading() before it opens the file it checked. A test can
// swap the name at the one moment a reader that went by the name would be fooled.
class ScopedOpenForReadingHook {
public:
    enum class Moment { Looked, Checked };
    using Hook = void (*)(const char* path, Moment moment, void* context);
    ScopedOpenForReadingHook(Hook hook, void* context);
    ~ScopedOpenForReadingHook();
    ScopedOpenForReadingHook(const ScopedOpenForReadingHook&) = delete;
    ScopedOpenForReadingHook& operator=(const ScopedOpenForReadingHook&) = delete;
};

}  // namespace sysutils
