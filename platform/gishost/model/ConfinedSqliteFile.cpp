#include "gishost/model/ConfinedSqliteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "gishost/model/ConfinedSqliteFiles.h"
#include "gishost/model/Gdal.h"
#include "gishost/model/SqliteSystemCalls.h"

namespace gishost::model::gdal {
namespace {

constexpr int writing = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;

// What the confined layer knows of a database's shared-memory file.
enum class SharedMemory {
    Unopened,  // not asked for yet
    Native,    // opened by the native layer, which answers for it
    Absent,    // not there when it was asked for: the log's index is kept in memory
    Refused,   // it came while the database was read without it: another program writes
};

// A file of the confined layer: this header, then, from headerSize on, the native file
// that does the work (none for an empty log).
struct ConfinedFile {
    sqlite3_file base;
    SharedMemory sharedMemory;  // a database's
    bool watched;               // a log's: its database had no shared-memory file when it was opened
    bool refused;               // a log's: the database was found being written while it was read
    const char* database;       // the path of the database (a log's is its own copy)
    bool ownsDatabase;
    // Where the database's shared-memory file would be: its folder, held so that the file
    // is looked for there even when the folder is renamed meanwhile (-1: `sharedMemoryName`
    // is the full path), and its name.
    int folder;
    char* sharedMemoryName;
    char* temporaryName;  // a temporary file's
};

struct InstalledReadHook {
    ScopedDatabaseReadHook::Hook call = nullptr;
    void* context = nullptr;
};
std::atomic<InstalledReadHook*> readHook{nullptr};

void afterRead(const char* database) {
    if (const InstalledReadHook* hook = readHook.load()) hook->call(database, hook->context);
}

constexpr int headerSize = static_cast<int>((sizeof(ConfinedFile) + 7) / 8 * 8);

ConfinedFile& confinedOf(sqlite3_file* file) { return *reinterpret_cast<ConfinedFile*>(file); }

sqlite3_file* innerOf(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + headerSize);
}

bool absent(int lookup) { return lookup != 0 && (errno == ENOENT || errno == ENOTDIR); }

bool sharedMemoryThere(const ConfinedFile& file) {
    struct stat status {};
    return !absent(::fstatat(file.folder >= 0 ? file.folder : AT_FDCWD, file.sharedMemoryName, &status,
                             AT_SYMLINK_NOFOLLOW));
}

// Each refusal is recorded again, for whichever read of the host meets it.
void recordWriter(const ConfinedFile& file) {
    recordRefusalReason(std::string("another program is writing ") + file.database);
}

// Notes where the shared-memory file of the database at `database` would be.
bool placeSharedMemory(ConfinedFile& file, const char* database) {
    const char* slash = std::strrchr(database, '/');
    if (slash != nullptr) {
        const std::string folder(database, slash == database ? 1 : static_cast<std::size_t>(slash - database));
        file.folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    file.sharedMemoryName = sqlite3_mprintf("%s-shm", file.folder >= 0 ? slash + 1 : database);
    return file.sharedMemoryName != nullptr;
}

ConfinedFile& startFile(sqlite3_file* file) {
    ConfinedFile& confined = *new (file) ConfinedFile{};
    confined.folder = -1;
    innerOf(file)->pMethods = nullptr;
    return confined;
}

void releaseFile(ConfinedFile& file) {
    if (file.folder >= 0) ::close(file.folder);
    file.folder = -1;
    sqlite3_free(file.sharedMemoryName);
    file.sharedMemoryName = nullptr;
    if (file.ownsDatabase) sqlite3_free(const_cast<char*>(file.database));
    file.database = nullptr;
    sqlite3_free(file.temporaryName);
    file.temporaryName = nullptr;
    file.base.pMethods = nullptr;
}

int openInner(sqlite3_vfs* native, const char* path, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_file* inner = innerOf(file);
    const int result = native->xOpen(native, path, inner, flags, outFlags);
    if (result != SQLITE_OK && inner->pMethods != nullptr) {
        inner->pMethods->xClose(inner);
        inner->pMethods = nullptr;
    }
    return result;
}

// The file with `methods` once the native layer opened it (`result`), or released.
int finishOpening(sqlite3_file* file, int result, const sqlite3_io_methods& methods) {
    if (result != SQLITE_OK) {
        releaseFile(confinedOf(file));
        return result;
    }
    file->pMethods = &methods;
    return SQLITE_OK;
}

// What every file does: the native file's own answer.
int closeFile(sqlite3_file* file) {
    ConfinedFile& confined = confinedOf(file);
    sqlite3_file* inner = innerOf(file);
    int result = SQLITE_OK;
    if (inner->pMethods != nullptr) {
        // Some builds of SQLite remove a temporary file only when it is closed.
        const ScopedTemporaryFile temporary(confined.temporaryName);
        result = inner->pMethods->xClose(inner);
    }
    releaseFile(confined);
    return result;
}
int readFile(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xRead(inner, buffer, amount, offset);
}
int writeFile(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xWrite(inner, buffer, amount, offset);
}
int truncateFile(sqlite3_file* file, sqlite3_int64 size) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xTruncate(inner, size);
}
int syncFile(sqlite3_file* file, int flags) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xSync(inner, flags);
}
int sizeOfFile(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xFileSize(inner, size);
}
int lockFile(sqlite3_file* file, int level) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xLock(inner, level);
}
int unlockFile(sqlite3_file* file, int level) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xUnlock(inner, level);
}
int checkReservedLock(sqlite3_file* file, int* reserved) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xCheckReservedLock(inner, reserved);
}
int controlFile(sqlite3_file* file, int operation, void* argument) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xFileControl(inner, operation, argument);
}
int sectorSize(sqlite3_file* file) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xSectorSize(inner);
}
int deviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xDeviceCharacteristics(inner);
}
int mapSharedMemory(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xShmMap(inner, region, size, extend, memory);
}
int lockSharedMemory(sqlite3_file* file, int offset, int count, int flags) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xShmLock(inner, offset, count, flags);
}
void sharedMemoryBarrier(sqlite3_file* file) {
    sqlite3_file* inner = innerOf(file);
    inner->pMethods->xShmBarrier(inner);
}
int unmapSharedMemory(sqlite3_file* file, int deleting) {
    sqlite3_file* inner = innerOf(file);
    return inner->pMethods->xShmUnmap(inner, deleting);
}
int fetchPages(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
    sqlite3_file* inner = innerOf(file);
    *pages = nullptr;
    if (inner->pMethods->iVersion < 3) return SQLITE_OK;
    return inner->pMethods->xFetch(inner, offset, amount, pages);
}
int unfetchPages(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
    sqlite3_file* inner = innerOf(file);
    if (inner->pMethods->iVersion < 3) return SQLITE_OK;
    return inner->pMethods->xUnfetch(inner, offset, pages);
}

int refusedWrite(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int refusedTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
int nothingToSync(sqlite3_file*, int) { return SQLITE_OK; }

// A database. Without a shared-memory file, a program that starts to write the database
// makes one before it changes the database or its log: once it is there, a read that was
// made may hold a page of a later state, and the database is refused.
int readDatabase(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    ConfinedFile& database = confinedOf(file);
    if (database.sharedMemory == SharedMemory::Refused) {
        recordWriter(database);
        return SQLITE_IOERR_READ;
    }
    const int result = readFile(file, buffer, amount, offset);
    afterRead(database.database);
    if (database.sharedMemory == SharedMemory::Absent && sharedMemoryThere(database)) {
        database.sharedMemory = SharedMemory::Refused;
        recordWriter(database);
        return SQLITE_IOERR_READ;
    }
    return result;
}

int mapDatabaseSharedMemory(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    ConfinedFile& database = confinedOf(file);
    switch (database.sharedMemory) {
        case SharedMemory::Native: return mapSharedMemory(file, region, size, extend, memory);
        case SharedMemory::Unopened: {
            int result = mapSharedMemory(file, region, size, extend, memory);
            // A file that came just after the native layer looked is opened at a second look.
            if ((result & 0xff) == SQLITE_CANTOPEN && sharedMemoryThere(database))
                result = mapSharedMemory(file, region, size, extend, memory);
            if (result == SQLITE_OK || result == SQLITE_READONLY || result == SQLITE_READONLY_CANTINIT) {
                database.sharedMemory = SharedMemory::Native;
                return result;
            }
            if ((result & 0xff) != SQLITE_CANTOPEN || sharedMemoryThere(database)) return result;
            database.sharedMemory = SharedMemory::Absent;
            break;
        }
        case SharedMemory::Absent:
            if (!sharedMemoryThere(database)) break;
            database.sharedMemory = SharedMemory::Refused;
            [[fallthrough]];
        case SharedMemory::Refused:
            *memory = nullptr;
            recordWriter(database);
            return SQLITE_IOERR_SHMOPEN;
    }
    // "Cannot initialise": SQLite builds the log's index in its own memory and reads the
    // log whole.
    *memory = nullptr;
    return SQLITE_READONLY_CANTINIT;
}

// Without a shared-memory file there is no other program to take locks against; the end
// of a read (its lock given back) is the last moment to find that one started to write.
int lockDatabaseSharedMemory(sqlite3_file* file, int offset, int count, int flags) {
    ConfinedFile& database = confinedOf(file);
    if (database.sharedMemory == SharedMemory::Native) return lockSharedMemory(file, offset, count, flags);
    if ((flags & SQLITE_SHM_UNLOCK) != 0) {
        if (database.sharedMemory == SharedMemory::Absent && sharedMemoryThere(database)) {
            database.sharedMemory = SharedMemory::Refused;
            recordWriter(database);
        }
        return SQLITE_OK;
    }
    if (database.sharedMemory != SharedMemory::Refused) return SQLITE_OK;
    recordWriter(database);
    return SQLITE_IOERR_SHMLOCK;
}

void databaseSharedMemoryBarrier(sqlite3_file* file) {
    if (confinedOf(file).sharedMemory == SharedMemory::Native) sharedMemoryBarrier(file);
}

int unmapDatabaseSharedMemory(sqlite3_file* file, int deleting) {
    if (confinedOf(file).sharedMemory != SharedMemory::Native) return SQLITE_OK;
    return unmapSharedMemory(file, deleting);
}

// Pages mapped into memory are read without a call that could look for a writer after.
int fetchDatabasePages(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
    const SharedMemory sharedMemory = confinedOf(file).sharedMemory;
    if (sharedMemory == SharedMemory::Absent || sharedMemory == SharedMemory::Refused) {
        *pages = nullptr;
        return SQLITE_OK;
    }
    return fetchPages(file, offset, amount, pages);
}

// A log, read while its database had no shared-memory file, is as the database.
int readLog(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    ConfinedFile& log = confinedOf(file);
    if (!log.refused) {
        const int result = readFile(file, buffer, amount, offset);
        afterRead(log.database);
        if (!log.watched || !sharedMemoryThere(log)) return result;
        log.refused = true;
    }
    recordWriter(log);
    return SQLITE_IOERR_READ;
}

// The log of a database that has none beside it: empty. Only the shared memory of another
// program that writes the database has SQLite read it, for a log that program began since.
int readEmptyLog(sqlite3_file* file, void*, int, sqlite3_int64) {
    recordWriter(confinedOf(file));
    return SQLITE_IOERR_READ;
}
int sizeOfEmptyLog(sqlite3_file*, sqlite3_int64* size) {
    *size = 0;
    return SQLITE_OK;
}
int lockEmptyLog(sqlite3_file*, int) { return SQLITE_OK; }
int checkEmptyLogReservedLock(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}
int controlEmptyLog(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int emptyLogSectorSize(sqlite3_file*) { return 4096; }
int emptyLogDeviceCharacteristics(sqlite3_file*) { return 0; }

// The methods of a file whose every call is the native file's.
constexpr sqlite3_io_methods forwarding() {
    return {3,
            closeFile,
            readFile,
            writeFile,
            truncateFile,
            syncFile,
            sizeOfFile,
            lockFile,
            unlockFile,
            checkReservedLock,
            controlFile,
            sectorSize,
            deviceCharacteristics,
            mapSharedMemory,
            lockSharedMemory,
            sharedMemoryBarrier,
            unmapSharedMemory,
            fetchPages,
            unfetchPages};
}

// The same for a file opened for reading, which writes nothing, not even to the disk's cache.
constexpr sqlite3_io_methods readOnly(sqlite3_io_methods methods) {
    methods.xWrite = refusedWrite;
    methods.xTruncate = refusedTruncate;
    methods.xSync = nothingToSync;
    return methods;
}

constexpr sqlite3_io_methods databaseMethodsOf(sqlite3_io_methods methods) {
    methods.xRead = readDatabase;
    methods.xShmMap = mapDatabaseSharedMemory;
    methods.xShmLock = lockDatabaseSharedMemory;
    methods.xShmBarrier = databaseSharedMemoryBarrier;
    methods.xShmUnmap = unmapDatabaseSharedMemory;
    methods.xFetch = fetchDatabasePages;
    return methods;
}

// A log has no shared memory of its own, and is never mapped.
constexpr sqlite3_io_methods logMethodsOf(sqlite3_io_methods methods) {
    methods.iVersion = 1;
    methods.xRead = readLog;
    methods.xShmMap = nullptr;
    methods.xShmLock = nullptr;
    methods.xShmBarrier = nullptr;
    methods.xShmUnmap = nullptr;
    methods.xFetch = nullptr;
    methods.xUnfetch = nullptr;
    return methods;
}

const sqlite3_io_methods temporaryMethods = forwarding();
const sqlite3_io_methods plainMethods = readOnly(forwarding());
const sqlite3_io_methods databaseMethods = databaseMethodsOf(readOnly(forwarding()));
const sqlite3_io_methods logMethods = logMethodsOf(readOnly(forwarding()));

const sqlite3_io_methods emptyLogMethods = {
    1,
    closeFile,
    readEmptyLog,
    refusedWrite,
    refusedTruncate,
    nothingToSync,
    sizeOfEmptyLog,
    lockEmptyLog,
    lockEmptyLog,
    checkEmptyLogReservedLock,
    controlEmptyLog,
    emptyLogSectorSize,
    emptyLogDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

int confinedFileSize(const sqlite3_vfs& native) { return headerSize + native.szOsFile; }

int openDatabase(sqlite3_vfs* native, const char* path, sqlite3_file* file, int flags, int* outFlags) {
    ConfinedFile& database = startFile(file);
    database.database = path;
    if (!placeSharedMemory(database, path)) {
        releaseFile(database);
        return SQLITE_NOMEM;
    }
    return finishOpening(file, openInner(native, path, file, flags, outFlags), databaseMethods);
}

int openLog(sqlite3_vfs* native, const char* path, sqlite3_file* file, int flags, int* outFlags) {
    ConfinedFile& log = startFile(file);
    const std::size_t length = std::strlen(path);
    const bool suffixed = length > 4 && std::strcmp(path + length - 4, "-wal") == 0;
    log.database = sqlite3_mprintf("%.*s", static_cast<int>(suffixed ? length - 4 : length), path);
    log.ownsDatabase = true;
    if (log.database == nullptr || !placeSharedMemory(log, log.database)) {
        releaseFile(log);
        return SQLITE_NOMEM;
    }
    const int result = openInner(native, path, file, flags, outFlags);
    if (result == SQLITE_OK) {
        log.watched = !sharedMemoryThere(log);
        file->pMethods = &logMethods;
        return SQLITE_OK;
    }
    struct stat status {};
    if (!absent(::lstat(path, &status))) {
        // SQLite takes a log that leads nowhere for none, and would open it for writing.
        if (S_ISLNK(status.st_mode)) recordRefusal(path, "a symbolic link");
        releaseFile(log);
        return result;
    }
    // All the log held is in the database, which is read as it is.
    if (outFlags != nullptr) *outFlags = (flags & ~writing) | SQLITE_OPEN_READONLY;
    file->pMethods = &emptyLogMethods;
    return SQLITE_OK;
}

int openPlainFile(sqlite3_vfs* native, const char* path, sqlite3_file* file, int flags, int* outFlags) {
    startFile(file);
    return finishOpening(file, openInner(native, path, file, flags, outFlags), plainMethods);
}

int openTemporaryFile(sqlite3_vfs* native, char* path, sqlite3_file* file, int flags, int* outFlags) {
    ConfinedFile& temporary = startFile(file);
    temporary.temporaryName = path;
    // Made anew, never a file or a link already there, and removed as soon as it is open.
    flags = (flags & ~SQLITE_OPEN_READONLY) | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE |
            SQLITE_OPEN_DELETEONCLOSE;
    int result = SQLITE_OK;
    {
        const ScopedTemporaryFile making(path);
        result = openInner(native, path, file, flags, outFlags);
    }
    return finishOpening(file, result, temporaryMethods);
}

ScopedDatabaseReadHook::ScopedDatabaseReadHook(Hook hook, void* context) {
    readHook.store(new InstalledReadHook{hook, context});
}

ScopedDatabaseReadHook::~ScopedDatabaseReadHook() { delete readHook.exchange(nullptr); }

}  // namespace gishost::model::gdal
