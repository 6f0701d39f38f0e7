#include "gishost/model/SqliteSystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "gishost/model/FileRefusals.h"
#include "gishost/model/Gdal.h"
#include "sysutils/NonRegularFiles.h"

namespace gishost::model::gdal {
namespace {

thread_local const char* temporaryFile = nullptr;

bool isTemporaryFile(const char* path) {
    return temporaryFile != nullptr && path != nullptr && std::strcmp(path, temporaryFile) == 0;
}

bool writes(int flags) { return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0; }

// Records why `path`, which is there, could not be opened for reading; nothing when it is
// not there, which SQLite expects of the files beside a database and does without.
void recordUnreadable(const char* path, int error, bool noFollow) {
    if (error == ENOENT || error == ENOTDIR) return;
    struct stat status {};
    if (error == ELOOP && noFollow && ::lstat(path, &status) == 0 && S_ISLNK(status.st_mode)) {
        recordRefusal(path, "a symbolic link");
        return;
    }
    std::string why = std::generic_category().message(error);
    if (!why.empty()) why.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(why.front())));
    recordRefusalReason(std::string("it reads ") + path + ", which cannot be read: " + why);
}

int openChecked(const char* path, bool noFollow) {
    const sysutils::FileForReading opened = sysutils::openForReading(path, {.noFollow = noFollow});
    if (opened.refusedAs) {
        recordRefusal(path, *opened.refusedAs);
        errno = EACCES;
        return -1;
    }
    if (opened.descriptor >= 0) return opened.descriptor;
    recordUnreadable(path, opened.error, noFollow);
    errno = opened.error;
    return -1;
}

// SQLite's "open" is open(2) with a mode always given.
int confinedOpen(const char* path, int flags, int mode) {
    if (isTemporaryFile(path)) return ::open(path, flags | O_CLOEXEC, static_cast<mode_t>(mode));
    if (writes(flags)) {
        errno = EACCES;
        return -1;
    }
    // SQLite fills a free standard descriptor (0, 1 or 2) with the null device, so that a
    // database never gets one: the one device it opens, by this very call.
    if (flags == O_RDONLY && path != nullptr && std::strcmp(path, "/dev/null") == 0)
        return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return openChecked(path, (flags & O_NOFOLLOW) != 0);
}

int confinedUnlink(const char* path) {
    if (isTemporaryFile(path)) return ::unlink(path);
    refuseWrite("delete", path);
    errno = EACCES;
    return -1;
}

int confinedMkdir(const char* path, mode_t) {
    refuseWrite("make the folder", path);
    errno = EACCES;
    return -1;
}

int confinedRmdir(const char* path) {
    refuseWrite("delete", path);
    errno = EACCES;
    return -1;
}

// Refused in silence: SQLite asks for them on every log and shared-memory file it opens,
// and goes on without them.
int refusedFchown(int, uid_t, gid_t) {
    errno = EPERM;
    return -1;
}
int refusedFchmod(int, mode_t) {
    errno = EPERM;
    return -1;
}

template <typename Call>
bool replace(sqlite3_vfs* layer, const char* name, Call call) {
    return layer->xSetSystemCall != nullptr &&
           layer->xSetSystemCall(layer, name, reinterpret_cast<sqlite3_syscall_ptr>(call)) == SQLITE_OK;
}

}  // namespace

bool confineSqliteSystemCalls(sqlite3_vfs* unixLayer) {
    if (unixLayer == nullptr || unixLayer->iVersion < 3) return false;
    return replace(unixLayer, "open", &confinedOpen) && replace(unixLayer, "unlink", &confinedUnlink) &&
           replace(unixLayer, "mkdir", &confinedMkdir) && replace(unixLayer, "rmdir", &confinedRmdir) &&
           replace(unixLayer, "fchown", &refusedFchown) && replace(unixLayer, "fchmod", &refusedFchmod);
}

ScopedTemporaryFile::ScopedTemporaryFile(const char* path) : previous_(temporaryFile) { temporaryFile = path; }

ScopedTemporaryFile::~ScopedTemporaryFile() { temporaryFile = previous_; }

}  // namespace gishost::model::gdal
