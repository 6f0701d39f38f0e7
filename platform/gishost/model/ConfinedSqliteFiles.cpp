#include "gishost/model/ConfinedSqliteFiles.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "gishost/model/ConfinedSqliteFile.h"
#include "gishost/model/FileRefusals.h"
#include "gishost/model/Gdal.h"
#include "gishost/model/SqliteSystemCalls.h"

namespace gishost::model::gdal {
namespace {

constexpr int writing = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// A layer registered in place of one of SQLite's, under its name.
struct ReplacedLayer {
    std::string name;
    sqlite3_vfs layer{};
};

// The confined layers. SQLite keeps their addresses until the process ends, so they are
// never destroyed, not even at exit.
struct ConfinedLayers {
    sqlite3_vfs* native = nullptr;  // SQLite's unix layer, confined; null when it could not be
    sqlite3_vfs confined{};
    std::vector<std::unique_ptr<ReplacedLayer>> refusing;
    std::string temporaryFolder;  // empty: none
};

ConfinedLayers& confinedLayers() {
    static ConfinedLayers* const layers = new ConfinedLayers;
    return *layers;
}

// The folder SQLite itself would put its temporary files in, as things are at start.
std::string chooseTemporaryFolder() {
    const char* const candidates[] = {std::getenv("SQLITE_TMPDIR"), std::getenv("TMPDIR"), "/var/tmp", "/usr/tmp",
                                      "/tmp"};
    for (const char* folder : candidates) {
        struct stat status {};
        if (folder != nullptr && folder[0] == '/' && ::stat(folder, &status) == 0 && S_ISDIR(status.st_mode) &&
            ::access(folder, W_OK | X_OK) == 0)
            return folder;
    }
    return {};
}

// A name for a temporary file that is not there yet, ending in two zero bytes as SQLite's
// own names do; null when there is none.
char* temporaryName(const std::string& folder) {
    for (int attempt = 0; attempt < 10 && !folder.empty(); ++attempt) {
        sqlite3_uint64 random = 0;
        sqlite3_randomness(sizeof random, &random);
        char* name = sqlite3_mprintf("%s/etilqs_%llx%c", folder.c_str(), random, 0);
        if (name == nullptr) return nullptr;
        struct stat status {};
        if (::lstat(name, &status) != 0 && errno == ENOENT) return name;
        sqlite3_free(name);
    }
    return nullptr;
}

int openTemporary(sqlite3_vfs* native, sqlite3_file* file, int flags, int* outFlags) {
    const std::string& folder = confinedLayers().temporaryFolder;
    if (folder.empty()) return SQLITE_IOERR_GETTEMPPATH;
    char* name = temporaryName(folder);
    if (name == nullptr) return SQLITE_IOERR_GETTEMPPATH;
    return openTemporaryFile(native, name, file, flags, outFlags);
}

int confinedOpen(sqlite3_vfs*, const char* path, sqlite3_file* file, int flags, int* outFlags) {
    file->pMethods = nullptr;
    sqlite3_vfs* native = confinedLayers().native;
    if (native == nullptr) {
        recordRefusalReason("the host cannot confine SQLite's file layers");
        return SQLITE_CANTOPEN;
    }
    if (path == nullptr) return openTemporary(native, file, flags, outFlags);
    if ((flags & SQLITE_OPEN_WAL) != 0) return openLog(native, path, file, flags, outFlags);
    if ((flags & writing) != 0) {
        refuseWrite("write", path);
        return SQLITE_CANTOPEN;
    }
    if ((flags & SQLITE_OPEN_MAIN_DB) == 0) return openPlainFile(native, path, file, flags, outFlags);
    // Without locks SQLite would read a database while another program changes it, and an
    // "immutable" one without its log.
    if (sqlite3_uri_boolean(path, "immutable", 0) != 0 || sqlite3_uri_boolean(path, "nolock", 0) != 0) {
        recordRefusalReason(std::string("it would read ") + path +
                            " without locking it against another program that writes it");
        return SQLITE_CANTOPEN;
    }
    return openDatabase(native, path, file, flags, outFlags);
}

int refusingOpen(sqlite3_vfs* layer, const char* path, sqlite3_file* file, int, int*) {
    file->pMethods = nullptr;
    recordRefusalReason(std::string("it would open ") + (path != nullptr ? path : "a temporary file") +
                        " with SQLite's file layer " + layer->zName + ", which the host does not use");
    return SQLITE_CANTOPEN;
}

int refusedDelete(sqlite3_vfs*, const char* path, int) {
    refuseWrite("delete", path);
    return SQLITE_IOERR_DELETE;
}
void* refusedDlOpen(sqlite3_vfs*, const char*) { return nullptr; }
void dlError(sqlite3_vfs*, int size, char* message) {
    if (size > 0) sqlite3_snprintf(size, message, "the host loads no SQLite extension");
}
void (*noSymbol(sqlite3_vfs*, void*, const char*))(void) { return nullptr; }
void dlClose(sqlite3_vfs*, void*) {}
// The confined system calls stay, whoever asks through the confined layer.
int refusedSetSystemCall(sqlite3_vfs*, const char*, sqlite3_syscall_ptr) { return SQLITE_ERROR; }

// The confined layer over `native`. Its other calls are the native ones: they reach no
// file's contents and do not depend on the layer they are called through, and another
// layer that wraps the default one (the projection library's) calls them through its own.
sqlite3_vfs confinedLayerOf(const sqlite3_vfs& native,
                            int (*opener)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*)) {
    sqlite3_vfs layer = native;
    layer.szOsFile = confinedFileSize(native);
    layer.pNext = nullptr;
    layer.xOpen = opener;
    layer.xDelete = refusedDelete;
    layer.xDlOpen = refusedDlOpen;
    layer.xDlError = dlError;
    layer.xDlSym = noSymbol;
    layer.xDlClose = dlClose;
    if (layer.iVersion >= 3) layer.xSetSystemCall = refusedSetSystemCall;
    return layer;
}

// SQLite's log of what went wrong: an allocation that failed is noted with the reading
// thread's GDAL errors, which report only that SQLite's step failed, so that the read
// fails for memory, not for what it read.
void noteOutOfMemory(void*, int code, const char*) {
    if ((code & 0xff) == SQLITE_NOMEM) recordOutOfMemory();
}

}  // namespace

void confineSqliteFiles() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Before SQLite starts, which takes no log callback later (it then goes without).
        sqlite3_config(SQLITE_CONFIG_LOG, noteOutOfMemory, nullptr);
        sqlite3_initialize();
        ConfinedLayers& layers = confinedLayers();
        sqlite3_vfs* const unix = sqlite3_vfs_find("unix");
        std::vector<sqlite3_vfs*> registered;
        for (sqlite3_vfs* layer = sqlite3_vfs_find(nullptr); layer != nullptr; layer = layer->pNext)
            if (std::strcmp(layer->zName, "memdb") != 0) registered.push_back(layer);
        if (unix == nullptr && registered.empty()) return;
        if (unix != nullptr && confineSqliteSystemCalls(unix)) layers.native = unix;
        layers.temporaryFolder = chooseTemporaryFolder();
        // Every layer is made before the first is registered: from then on they are only
        // read, by whichever thread opens a file.
        const sqlite3_vfs& model = unix != nullptr ? *unix : *registered.front();
        layers.confined = confinedLayerOf(model, confinedOpen);
        layers.confined.zName = "unix";
        for (sqlite3_vfs* layer : registered) {
            if (layer == unix) continue;
            auto replaced = std::make_unique<ReplacedLayer>();
            replaced->name = layer->zName;
            replaced->layer = confinedLayerOf(model, refusingOpen);
            replaced->layer.zName = replaced->name.c_str();
            layers.refusing.push_back(std::move(replaced));
        }
        for (sqlite3_vfs* layer : registered) sqlite3_vfs_unregister(layer);
        sqlite3_vfs_register(&layers.confined, /*makeDflt=*/1);
        for (const auto& replaced : layers.refusing) sqlite3_vfs_register(&replaced->layer, /*makeDflt=*/0);
    });
    if (confinedLayers().native == nullptr)
        throw std::runtime_error("SQLite's unix file layer does not take the host's system calls");
}

}  // namespace gishost::model::gdal
