/*
 * Turns a refused open or write into a refusal recorded with the thread's innermost error scope,
 * if any, and fails the call as the library expects: -1 with EACCES, or false.
 */
#include "gishost/model/FileRefusals.h"

#include <cerrno>

#include "gishost/model/Gdal.h"
#include "sysutils/NonRegularFiles.h"

namespace gishost::model::gdal {

int openCheckedForReading(const char* path, sysutils::OpenForReadingOptions options) {
    const sysutils::FileForReading opened = sysutils::openForReading(path, options);
    if (opened.refusedAs) {
        recordRefusal(path, *opened.refusedAs);
        errno = EACCES;
        return -1;
    }
    // errno changes only when the open failed; a good descriptor leaves it untouched.
    if (opened.descriptor < 0) errno = opened.error;
    return opened.descriptor;
}

bool refuseWrite(const char* act, const char* path) {
    recordWriteRefusal(act, path != nullptr ? path : "a file");
    return false;
}

}  // namespace gishost::model::gdal
