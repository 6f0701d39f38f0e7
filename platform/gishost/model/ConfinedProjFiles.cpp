#include "gishost/model/ConfinedProjFiles.h"

#include <dlfcn.h>
#include <proj.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "gishost/model/ConfinedSqliteFiles.h"
#include "gishost/model/FileRefusals.h"

namespace gishost::model::gdal {
namespace {

// The file the name leads to, opened and checked (a pipe, a device, a socket or a kernel
// file is refused), read through that descriptor: closed on exec, so that no program the
// host starts inherits it.
PROJ_FILE_HANDLE* openForReading(PJ_CONTEXT*, const char* path, PROJ_OPEN_ACCESS access, void*) {
    if (access != PROJ_OPEN_ACCESS_READ_ONLY) {
        refuseWrite("write", path);
        return nullptr;
    }
    const int descriptor = openCheckedForReading(path);
    if (descriptor < 0) return nullptr;
    std::FILE* stream = ::fdopen(descriptor, "rb");
    if (stream == nullptr) ::close(descriptor);
    return reinterpret_cast<PROJ_FILE_HANDLE*>(stream);
}

std::FILE* streamOf(PROJ_FILE_HANDLE* handle) { return reinterpret_cast<std::FILE*>(handle); }

std::size_t readBytes(PJ_CONTEXT*, PROJ_FILE_HANDLE* handle, void* buffer, std::size_t size, void*) {
    return std::fread(buffer, 1, size, streamOf(handle));
}
std::size_t noWrite(PJ_CONTEXT*, PROJ_FILE_HANDLE*, const void*, std::size_t, void*) { return 0; }
int seek(PJ_CONTEXT*, PROJ_FILE_HANDLE* handle, long long offset, int whence, void*) {
    return ::fseeko(streamOf(handle), static_cast<off_t>(offset), whence) == 0;
}
unsigned long long tell(PJ_CONTEXT*, PROJ_FILE_HANDLE* handle, void*) {
    const off_t position = ::ftello(streamOf(handle));
    return position < 0 ? 0 : static_cast<unsigned long long>(position);
}
void closeFile(PJ_CONTEXT*, PROJ_FILE_HANDLE* handle, void*) { std::fclose(streamOf(handle)); }
// Looked at, not opened: a pipe is there, and is refused only when it is opened.
int exists(PJ_CONTEXT*, const char* path, void*) {
    struct stat status {};
    return ::stat(path, &status) == 0;
}
int folderThere(PJ_CONTEXT*, const char* path, void*) {
    struct stat status {};
    if (::stat(path, &status) == 0 && S_ISDIR(status.st_mode)) return 1;
    return refuseWrite("make the folder", path);
}
int noUnlink(PJ_CONTEXT*, const char* path, void*) { return refuseWrite("delete", path); }
int noRename(PJ_CONTEXT*, const char* from, const char*, void*) { return refuseWrite("rename", from); }

const PROJ_FILE_API readOnlyFiles{.version = 1,
                                  .open_cbk = openForReading,
                                  .read_cbk = readBytes,
                                  .write_cbk = noWrite,
                                  .seek_cbk = seek,
                                  .tell_cbk = tell,
                                  .close_cbk = closeFile,
                                  .exists_cbk = exists,
                                  .mkdir_cbk = folderThere,
                                  .unlink_cbk = noUnlink,
                                  .rename_cbk = noRename};

PROJ_NETWORK_HANDLE* refuseNetwork(PJ_CONTEXT*, const char*, unsigned long long, std::size_t, void*,
                                   std::size_t* read, std::size_t errorSize, char* error, void*) {
    *read = 0;
    if (errorSize > 0) std::snprintf(error, errorSize, "the host reads no data from the network");
    return nullptr;
}
void closeNetwork(PJ_CONTEXT*, PROJ_NETWORK_HANDLE*, void*) {}
const char* noHeader(PJ_CONTEXT*, PROJ_NETWORK_HANDLE*, const char*, void*) { return nullptr; }
std::size_t noRange(PJ_CONTEXT*, PROJ_NETWORK_HANDLE*, unsigned long long, std::size_t, void*, std::size_t errorSize,
                    char* error, void*) {
    if (errorSize > 0) std::snprintf(error, errorSize, "the host reads no data from the network");
    return 0;
}

// True when every setting that confines `context` (nullptr: the default one) took.
bool confineContext(PJ_CONTEXT* context) {
    return proj_context_set_fileapi(context, &readOnlyFiles, nullptr) != 0 &&
           proj_context_set_network_callbacks(context, refuseNetwork, closeNetwork, noHeader, noRange, nullptr) != 0 &&
           proj_context_set_enable_network(context, 0) == 0;
}

// `context` once confined, or nothing: a context that cannot be confined is not handed out.
PJ_CONTEXT* confinedOrNone(PJ_CONTEXT* context) {
    if (context == nullptr || confineContext(context)) return context;
    proj_context_destroy(context);
    return nullptr;
}

// The library's own definition of `name`, which the host's definition below stands in for.
template <typename Function>
Function libraryFunction(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool projFilesConfined() {
    try {
        confineProjFiles();
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

}  // namespace

void confineProjFiles() {
    static std::once_flag once;
    static bool confined = false;
    std::call_once(once, [] {
        confineSqliteFiles();
        confined = confineContext(nullptr);
    });
    if (!confined) throw std::runtime_error("the projection library does not take the host's file interface");
}

}  // namespace gishost::model::gdal

// The library's context makers, in place of its own (these definitions come first in the
// process's symbol lookup): the library's maker builds the context, which is then
// confined; a context made while the library cannot be confined is not made at all.
extern "C" PJ_CONTEXT* proj_context_create(void) {
    using namespace gishost::model::gdal;
    static const auto libraryMaker = libraryFunction<PJ_CONTEXT* (*)()>("proj_context_create");
    if (libraryMaker == nullptr || !projFilesConfined()) return nullptr;
    return confinedOrNone(libraryMaker());
}

// The library copies no file interface and no network callbacks into a clone.
extern "C" PJ_CONTEXT* proj_context_clone(PJ_CONTEXT* context) {
    using namespace gishost::model::gdal;
    static const auto libraryCloner = libraryFunction<PJ_CONTEXT* (*)(PJ_CONTEXT*)>("proj_context_clone");
    if (libraryCloner == nullptr || !projFilesConfined()) return nullptr;
    return confinedOrNone(libraryCloner(context));
}
