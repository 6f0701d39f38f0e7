#pragma once
// SQLite's file layers, confined. The GeoPackage and SQLite drivers open their databases
// and the files beside them (journal, write-ahead log, shared memory) with SQLite's own
// file layers, not GDAL's; so does the projection library its database.
//
// SQLite's native unix layer keeps doing all the work, under confined system calls
// (SqliteSystemCalls.h): what it opens for reading is checked after it was opened (no
// pipe, device, socket or kernel file), and nothing is made, written, emptied, removed or
// given another owner, but for SQLite's temporary files. Over it one confined layer,
// registered under the native layer's name "unix" as the default, which:
//
// - refuses a database opened for writing (an ATTACH or a "VACUUM INTO" that would make
//   one, a statement that would change one, GDAL's own reopening of a logged database to
//   tidy its log: "it would write /x/copy.gpkg"), and the deletion of a file;
// - reads a database in write-ahead-log mode as one state of it (ConfinedSqliteFile.h):
//   under SQLite's own agreement with the other programs that have it open when its
//   shared-memory file is there, and refused ("another program is writing /x/a.gpkg")
//   when a program starts to write it while it is read without that file;
// - refuses a database that SQLite would read without its locks ("nolock", or
//   "immutable", which also leaves its log unread; GDAL asks for it when a log cannot be
//   opened): "it would read /x/a.gpkg without locking it against another program that
//   writes it";
// - makes SQLite's temporary files only in the folder chosen when the layers are
//   confined (the first of SQLITE_TMPDIR, TMPDIR, /var/tmp, /usr/tmp and /tmp that is a
//   folder it may write), whatever "PRAGMA temp_store_directory" says;
// - loads no extension library, and lets no system call be set through it.
//
// Every other layer registered by then ("unix-none", "unix-dotfile", "unix-excl" ...) is
// replaced, under its own name, by one that opens nothing ("it would open /x/b.gpkg with
// SQLite's file layer unix-dotfile, which the host does not use"): only the in-memory
// layer ("memdb"), which reaches no file, stays. The layers registered later wrap the
// default one or GDAL's own files: GDAL's layer for the paths of its virtual file systems
// reads through GDAL's confined files, and the projection library's wraps the default.
namespace gishost::model::gdal {

// Confines SQLite's file layers as above, once per process; later calls do nothing. It
// must come before the projection library opens its database: the library's own file
// layer wraps the default one and takes its size to be the same from open to close.
// When SQLite's unix layer cannot be confined, every layer opens nothing, and each call
// throws std::runtime_error saying so (the host then does not start).
void confineSqliteFiles();

// A test seam: while it lives, `hook` is called after each read of a database or of its
// log through the confined layer, with the database's path, so that a test can have
// another program write the database at a chosen moment of a read.
class ScopedDatabaseReadHook {
public:
    using Hook = void (*)(const char* database, void* context);
    ScopedDatabaseReadHook(Hook hook, void* context);
    ~ScopedDatabaseReadHook();
    ScopedDatabaseReadHook(const ScopedDatabaseReadHook&) = delete;
    ScopedDatabaseReadHook& operator=(const ScopedDatabaseReadHook&) = delete;
};

}  // namespace gishost::model::gdal
