#pragma once
// The system calls of SQLite's native unix file layers, confined. Those layers (unix,
// unix-none, unix-dotfile, unix-excl) open, remove and change files through one table of
// system calls that a program may replace, so that SQLite's own layer keeps doing all its
// work (locks, shared memory, reading) while the calls that reach files are these:
//
// - "open": an open for reading opens the file with sysutils::openForReading, which
//   checks the file it opened, not the name (O_NOFOLLOW honoured); a file it cannot open
//   for another reason than being absent is recorded too ("it reads /x/a.gpkg-wal, which
//   is a symbolic link"). An open that would write, make or empty a file fails with
//   EACCES, as for a file the process may not write: SQLite then opens it for reading
//   only or does without it. The one exception is the temporary file that the calling
//   thread is making (ScopedTemporaryFile);
// - "unlink", "mkdir", "rmdir": refused, except the removal of that temporary file;
// - "fchown", "fchmod": refused. Run by root, SQLite would give a log or a shared-memory
//   file that it only opened for reading the owner and the mode of its database.
//
// Writing to a file, emptying or growing it needs a descriptor opened for writing, which
// only a temporary file has. The locks ("fcntl") and the mapping of a shared-memory file
// for reading ("mmap") stay as they are: their lock bytes are how SQLite's connections in
// different programs agree on what each may read and write.
#include <sqlite3.h>

namespace gishost::model::gdal {

// Puts the confined calls in place of the native ones in the table of `unixLayer`, one of
// SQLite's unix layers (they share the table); false when the layer does not let it, and
// then the table may be left partly confined.
bool confineSqliteSystemCalls(sqlite3_vfs* unixLayer);

// While it lives, the calling thread may make, write and remove the file `path`: one of
// SQLite's temporary files, named by the confined layer. `path` must outlive it.
class ScopedTemporaryFile {
public:
    explicit ScopedTemporaryFile(const char* path);
    ~ScopedTemporaryFile();
    ScopedTemporaryFile(const ScopedTemporaryFile&) = delete;
    ScopedTemporaryFile& operator=(const ScopedTemporaryFile&) = delete;

private:
    const char* previous_;
};

}  // namespace gishost::model::gdal
