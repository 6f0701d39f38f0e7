#pragma once
// The files that SQLite opens through the confined file layer (ConfinedSqliteFiles.h).
// SQLite's native unix layer opens and reads each one, under the confined system calls
// (SqliteSystemCalls.h); each is wrapped, the native file placed behind a small header,
// so that the confined layer can answer for it where reading a database needs more than
// the native layer does:
//
// - a database whose shared-memory file is there is read under SQLite's own agreement
//   with the other programs that have it open: the native layer maps that file for
//   reading and takes its read locks there (a writer's checkpoint waits for them), or
//   finds no other program holding it and builds the index of the log in the process's
//   memory, holding the lock that keeps any writer from copying the log into the
//   database meanwhile. That file is only read: opened and mapped for reading, its lock
//   bytes locked for reading, never written;
// - a database in write-ahead-log mode without a shared-memory file has no other program
//   that has it open, and its log's index is built in memory. A program that opens it
//   with SQLite makes that file first, and a writer does so before it changes the
//   database or its log: after every read of the database or its log, and at the end of
//   each read of the database, the file is looked for, and once it is there the read
//   fails and the database is refused ("another program is writing /x/a.gpkg"), since
//   what was read may not all belong to one state of the database;
// - the log of a database that has none beside it reads as empty;
// - a temporary file keeps the name the confined layer gave it.
#include <sqlite3.h>

namespace gishost::model::gdal {

// How many bytes a file of the confined layer over `native` takes.
int confinedFileSize(const sqlite3_vfs& native);

// Each opens `path` with `native` into `file` (of confinedFileSize(native) bytes), as
// SQLite's xOpen with `flags`, and answers as xOpen does.
// A database (SQLITE_OPEN_MAIN_DB), opened for reading.
int openDatabase(sqlite3_vfs* native, const char* path, sqlite3_file* file, int flags, int* outFlags);
// The log of a database (SQLITE_OPEN_WAL), opened for reading, or an empty one.
int openLog(sqlite3_vfs* native, const char* path, sqlite3_file* file, int flags, int* outFlags);
// Any other file opened for reading (a journal read back).
int openPlainFile(sqlite3_vfs* native, const char* path, sqlite3_file* file, int flags, int* outFlags);
// A temporary file named `path`, which the file takes over (freed with sqlite3_free when
// it is closed, or when it cannot be opened); `path` ends in two zero bytes.
int openTemporaryFile(sqlite3_vfs* native, char* path, sqlite3_file* file, int flags, int* outFlags);

}  // namespace gishost::model::gdal
