#pragma once
// What every confined file layer (GDAL's, SQLite's, the projection library's) does with a
// path before a library reads it, so that a refusal reads the same whichever library
// asked: what the path leads to is opened only when it is a file to read, never a pipe,
// a device, a socket or a kernel file ("it reads /x/p.init, which is a pipe"), and
// nothing is written, renamed or deleted ("it would write /x/copy.gpkg"). Each refusal
// goes to the thread's innermost gdal::ErrorScope (Gdal.h).

#include "sysutils/NonRegularFiles.h"

namespace gishost::model::gdal {

// Opens `path` for reading with sysutils::openForReading(): the descriptor of the file it
// led to, checked after it was opened (read-only, blocking, closed on exec; the caller
// closes it). -1 with errno set when it cannot be opened; when it leads to no file to
// read, the refusal is recorded too and errno is EACCES.
int openCheckedForReading(const char* path, sysutils::OpenForReadingOptions options);
inline int openCheckedForReading(const char* path, bool noFollow = false) {
    return openCheckedForReading(path, sysutils::OpenForReadingOptions{.noFollow = noFollow});
}

// Records that a library was refused to `act` ("write", "delete", "rename", "make the
// folder") on `path`; always false, as the refused call's result.
bool refuseWrite(const char* act, const char* path);

}  // namespace gishost::model::gdal
