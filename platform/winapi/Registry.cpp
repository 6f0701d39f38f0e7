/*
 * Emulates the Windows registry calls over two text hive files, one for the current user and one
 * for the local machine, and adds plain string helpers in registry. Each call resolves a handle
 * and sub-key to a root and path, and locate() turns that into the hives to read, in order, and
 * the one to write. Readers go through a cache that reads a file again only when its size, inode
 * or modification time changed. Writes go through modify(), which takes a per-hive lock file,
 * reads the hive afresh, changes a copy and saves it. Every public call that touches the hives
 * locks registryMutex exactly once.
 */
#include "winapi/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include "sysutils/SafeFile.h"
#include "sysutils/NonRegularFiles.h"

// A non-predefined HKEY points to one of these: newHandle() allocates one for each successful open
// or create, and RegCloseKey() deletes it. The predefined keys are told apart by value before any
// dereference.
struct winapi::RegistryKeyHandle {
    HKEY root;         // one of the three predefined keys
    std::string path;  // below the root
};

namespace winapi {
namespace {

enum class Hive { CurrentUser, LocalMachine };

constexpr const char* classesKey = "Software\\Classes";

bool isPredefined(HKEY key) {
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
}

// An absolute value of the variable wins. An empty or relative one falls back to HOME plus the
// given folder, or to /tmp when HOME is unset. Example: XDG_CONFIG_HOME=config with HOME=/home/u
// gives /home/u/.config.
std::string folderFromEnvironment(const char* variable, const char* fallbackBelowHome) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "/tmp") + "/" + fallbackBelowHome;
}

// A non-empty PLATFORM_REGISTRY_DIR holds both hive files directly. Otherwise the current user's
// hive lies under the configuration folder and the local machine's under the data folder, each in
// a platform-registry subfolder.
std::string hiveFile(Hive hive) {
    const char* name = hive == Hive::CurrentUser ? "current_user.reg" : "local_machine.reg";
    if (const char* folder = std::getenv("PLATFORM_REGISTRY_DIR"); folder != nullptr && folder[0] != '\0')
        return std::string(folder) + "/" + name;
    const std::string base = hive == Hive::CurrentUser ? folderFromEnvironment("XDG_CONFIG_HOME", ".config")
                                                       : folderFromEnvironment("XDG_DATA_HOME", ".local/share");
    return base + "/platform-registry/" + name;
}

// A path below a root without "\" at either end.
std::string trimmed(std::string_view path) {
    while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
    while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    return std::string(path);
}

// Joins with one backslash and drops an empty side, so a root's empty path joined with "A" gives
// "A", not "\A".
std::string joined(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + '\\' + b;
}

// Where a key lies: the hives to read, in order, and the one to write.
struct Location {
    std::vector<std::pair<Hive, std::string>> reads;
    std::pair<Hive, std::string> write;
};

// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE each read and write their own hive. Any other root,
// HKEY_CLASSES_ROOT among them, reads Software\Classes\<path> from the current user first, so that
// hive's values shadow the machine's, and writes only to the local machine.
Location locate(HKEY root, const std::string& path) {
    if (root == HKEY_CURRENT_USER) return {{{Hive::CurrentUser, path}}, {Hive::CurrentUser, path}};
    if (root == HKEY_LOCAL_MACHINE) return {{{Hive::LocalMachine, path}}, {Hive::LocalMachine, path}};
    const std::string below = joined(classesKey, path);
    return {{{Hive::CurrentUser, below}, {Hive::LocalMachine, below}}, {Hive::LocalMachine, below}};
}

// The hives as last read from their files, one entry per file.
struct CachedHive {
    // False for a hive file that is missing or could not be opened. sameStamp() never matches such
    // an entry, so the next call looks at the file again.
    bool present = false;
    // All three stamp fields must equal a fresh fstat() for the cached hive to be reused.
    struct timespec modified {};
    off_t size = 0;
    ino_t inode = 0;
    RegistryHive hive;
    std::optional<DamagedHive> damage;  // a hive that could not be read in full is never written
};

// Serializes all cache use inside this process, while the lock files serialize processes. The
// mutex is not recursive, so helpers marked "Caller holds the mutex" must not lock it again, and
// the registry helpers that call Reg*A functions call them without holding it.
std::mutex registryMutex;
// std::map keeps references to its entries stable across inserts, which readHive() and findValue()
// rely on while the lock is held.
std::map<std::string, CachedHive>& cache() {
    static std::map<std::string, CachedHive> hives;
    return hives;
}

bool sameStamp(const CachedHive& cached, const struct stat& status) {
    return cached.present && cached.size == status.st_size && cached.inode == status.st_ino &&
           cached.modified.tv_sec == status.st_mtim.tv_sec && cached.modified.tv_nsec == status.st_mtim.tv_nsec;
}

// Reads the file anew unless it is unchanged since the last read. What the name leads to
// is opened once, checked and read: a hive swapped for a pipe meanwhile is never waited on.
// Caller holds the mutex.
CachedHive& current(const std::string& file) {
    // operator[] adds an empty entry for a file seen for the first time. Its present flag is
    // false, so the stamp comparison below cannot match it.
    CachedHive& cached = cache()[file];
    const sysutils::FileForReading opened = sysutils::openForReading(file.c_str());
    // A missing file is an empty hive, not damage: reads find nothing and the first write creates
    // the file.
    if (opened.descriptor < 0 && opened.error == ENOENT) {
        cached = CachedHive{};  // no hive yet: the first change makes it
        return cached;
    }
    if (opened.descriptor < 0) {
        // Anything but a file is left alone: a pipe would not answer, and what cannot be
        // read is never written over.
        cached = CachedHive{};
        // The message names the cause: a refusal ("it is a pipe"), a folder, or the strerror text
        // of any other open error.
        const std::string why = opened.refusedAs    ? "it is " + *opened.refusedAs
                                : opened.error == EISDIR ? std::string("it is a folder")
                                                         : std::string("it cannot be read: ") + std::strerror(opened.error);
        cached.damage = DamagedHive{file, {0, why}};
        return cached;
    }
    struct stat status {};
    // Reuse needs both a successful fstat and an identical stamp. If fstat fails, status stays
    // zeroed and the file is read again.
    if (::fstat(opened.descriptor, &status) == 0 && sameStamp(cached, status)) {
        ::close(opened.descriptor);
        return cached;
    }
    // The entry is rebuilt from scratch, so no key or damage from an earlier read lingers.
    cached = CachedHive{};
    cached.present = true;
    cached.size = status.st_size;
    cached.inode = status.st_ino;
    cached.modified = status.st_mtim;
    std::string text;
    // A limit of SIZE_MAX reads to end of file whatever its size.
    const int error = sysutils::readUpTo(opened.descriptor, static_cast<std::size_t>(-1), text);
    ::close(opened.descriptor);
    // A read error keeps present and the new stamp but leaves the hive empty with damage set.
    // Readers keep seeing the damage until the file changes; modify() reads the file again
    // regardless.
    if (error != 0) {
        cached.damage = DamagedHive{file, {0, std::string("it cannot be read: ") + std::strerror(error)}};
    } else if (!text.empty()) {
        RegistryHive::Reading reading = RegistryHive::read(text);
        cached.hive = std::move(reading.hive);
        if (reading.damage) cached.damage = DamagedHive{file, *reading.damage};
    }
    return cached;
}

// The reference points into the cache entry and stays valid only until current() rebuilds that
// entry, so callers use it at once under the lock.
const RegistryHive& readHive(Hive hive) { return current(hiveFile(hive)).hive; }

// Holds the lock file beside a hive file for the lifetime of the object.
class HiveLock {
public:
    // Creates the hive's folder first so that the lock file, and later the hive, can be made on
    // the first write; a failure there shows up as a failed open. flock is retried when a signal
    // interrupts it, and any other failure leaves the lock not held.
    explicit HiveLock(const std::string& file) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
        // The lock is taken on a separate .lock file, not on the hive, so holding it does not
        // depend on what saving does to the hive file.
        descriptor_ = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (descriptor_ < 0) return;
        while (::flock(descriptor_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(descriptor_);
                descriptor_ = -1;
                return;
            }
        }
    }
    ~HiveLock() {
        if (descriptor_ >= 0) ::close(descriptor_);  // closing releases the lock
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;
    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

// Applies `change` to a fresh read of the hive under its lock and writes the hive back
// when the change reports that it changed something. Caller holds the mutex.
LONG modify(Hive hive, const std::function<bool(RegistryHive&)>& change) {
    const std::string file = hiveFile(hive);
    HiveLock lock(file);
    if (!lock.held()) return ERROR_CANTWRITE;
    // Erasing clears present, so the stamp check cannot match and current() reads the whole file
    // even when another writer left size, inode and time unchanged.
    cache().erase(file);  // another process may have written since our last read
    CachedHive& cached = current(file);
    // A damaged hive is never written, since saving would drop whatever the partial read did not
    // show.
    if (cached.damage) return ERROR_BADDB;
    // The change works on a copy, so a failed save leaves the cached hive as it was read.
    RegistryHive changed = cached.hive;
    // A change that reports nothing changed costs no write, so the file's stamp stays the same and
    // other processes keep their caches.
    if (!change(changed)) return ERROR_SUCCESS;
    if (!sysutils::SaveFileSafely(file, changed.write())) return ERROR_CANTWRITE;
    // Reading the file again while the lock file is still held makes the cache hold exactly what
    // was written, together with its new stamp.
    cache().erase(file);
    current(file);
    return ERROR_SUCCESS;
}

// The root and path that a handle and a sub-key name; nothing for a bad handle.
std::optional<std::pair<HKEY, std::string>> resolve(HKEY key, LPCSTR subKey) {
    // A null sub-key means the key itself. Backslashes at either end are dropped, so "\Software\"
    // and "Software" name the same key.
    const std::string below = trimmed(subKey != nullptr ? subKey : "");
    if (isPredefined(key)) return std::make_pair(key, below);
    // Any other non-null value is taken as a handle from newHandle(): its path already lies below
    // its root, and the sub-key is appended to it.
    if (key == nullptr) return std::nullopt;
    return std::make_pair(key->root, joined(key->path, below));
}

// True when a hive that the location reads could not be read in full: what it does not
// show may still be in its file.
bool anyDamaged(const Location& location) {
    for (const auto& [hive, path] : location.reads)
        if (current(hiveFile(hive)).damage) return true;
    return false;
}

// An empty path is a root, which exists even when no hive file does.
bool exists(const Location& location) {
    for (const auto& [hive, path] : location.reads)
        if (path.empty() || readHive(hive).hasKey(path)) return true;
    return false;
}

// The first hive in read order that holds the value wins, so under classes root a current-user
// value hides the machine's value of the same name.
const RegistryValue* findValue(const Location& location, const std::string& name) {
    for (const auto& [hive, path] : location.reads)
        if (const RegistryValue* value = readHive(hive).value(path, name)) return value;
    return nullptr;
}

// Names are keyed by their folded form, so a key present in both hives appears once, spelled as
// the first hive has it. The list comes back sorted by folded name.
std::vector<std::string> mergedSubKeys(const Location& location) {
    std::map<std::string, std::string> names;
    for (const auto& [hive, path] : location.reads)
        for (std::string& name : readHive(hive).subKeys(path)) names.emplace(RegistryHive::folded(name), name);
    std::vector<std::string> result;
    for (auto& [folded, name] : names) result.push_back(std::move(name));
    return result;
}

HKEY newHandle(HKEY root, std::string path) { return new RegistryKeyHandle{root, std::move(path)}; }

}  // namespace

// The key must already exist in a read hive. On success the caller owns the new handle and frees
// it with RegCloseKey(); *result is null on every failure after the parameter check.
LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto resolved = resolve(key, subKey);
    if (!resolved) return ERROR_INVALID_HANDLE;
    std::lock_guard lock(registryMutex);
    if (!exists(locate(resolved->first, resolved->second))) return ERROR_FILE_NOT_FOUND;
    *result = newHandle(resolved->first, resolved->second);
    return ERROR_SUCCESS;
}

// The key is created in the write hive only when no read hive shows it. Otherwise created stays
// false, so the disposition is REG_OPENED_EXISTING_KEY even for a classes key found only in the
// current user's hive.
LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result, LPDWORD disposition) {
    if (result == nullptr) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto resolved = resolve(key, subKey);
    if (!resolved) return ERROR_INVALID_HANDLE;
    std::lock_guard lock(registryMutex);
    const Location location = locate(resolved->first, resolved->second);
    bool created = false;
    if (!exists(location)) {
        const std::string& path = location.write.second;
        // The path is checked before modify() runs, so an invalid name never makes the folder or
        // the lock file.
        if (!RegistryHive::validPath(path)) return ERROR_INVALID_PARAMETER;
        const LONG written =
            modify(location.write.first, [&](RegistryHive& changed) { return created = changed.createKey(path); });
        if (written != ERROR_SUCCESS) return written;
    }
    if (disposition != nullptr) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = newHandle(resolved->first, resolved->second);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    // Predefined keys were never allocated, so closing them does nothing.
    if (isPredefined(key)) return ERROR_SUCCESS;
    if (key == nullptr) return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}

// *dataSize holds the buffer size on entry and the value's size on return. A DWORD gives 4 bytes
// in host order, and a string gives its bytes plus a NUL. Example: "abc" needs 4. With data null
// the call only reports 4; with a 3-byte buffer it reports 4 and returns ERROR_MORE_DATA without
// copying.
LONG RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    const auto resolved = resolve(key, nullptr);
    if (!resolved) return ERROR_INVALID_HANDLE;
    // A buffer without a size cannot be bounded, so it is refused. A null type or size only skips
    // that output.
    if (data != nullptr && dataSize == nullptr) return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(registryMutex);
    const RegistryValue* value =
        findValue(locate(resolved->first, resolved->second), valueName != nullptr ? valueName : "");
    if (value == nullptr) return ERROR_FILE_NOT_FOUND;
    std::string bytes;
    DWORD valueType = REG_SZ;
    if (const auto* number = std::get_if<std::uint32_t>(&value->data)) {
        valueType = REG_DWORD;
        bytes.assign(reinterpret_cast<const char*>(number), sizeof *number);
    } else {
        bytes = std::get<std::string>(value->data);
        bytes += '\0';
    }
    if (type != nullptr) *type = valueType;
    if (dataSize == nullptr) return ERROR_SUCCESS;
    const DWORD available = *dataSize;
    *dataSize = static_cast<DWORD>(bytes.size());
    if (data == nullptr) return ERROR_SUCCESS;
    if (available < bytes.size()) return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

// Only REG_DWORD, of exactly 4 bytes, and REG_SZ are stored. A string is cut at its first NUL
// within dataSize, so "ab\0" with size 3 stores "ab". The key must exist in some read hive, and
// the value always goes to the write hive.
LONG RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    const auto resolved = resolve(key, nullptr);
    if (!resolved) return ERROR_INVALID_HANDLE;
    if (data == nullptr && dataSize > 0) return ERROR_INVALID_PARAMETER;
    RegistryValue value{valueName != nullptr ? valueName : "", std::string()};
    if (type == REG_DWORD) {
        if (dataSize != sizeof(std::uint32_t)) return ERROR_INVALID_PARAMETER;
        std::uint32_t number = 0;
        std::memcpy(&number, data, sizeof number);
        value.data = number;
    } else if (type == REG_SZ) {
        const char* text = reinterpret_cast<const char*>(data);
        std::string_view bytes(text != nullptr ? text : "", dataSize);
        value.data = std::string(bytes.substr(0, bytes.find('\0')));
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard lock(registryMutex);
    const Location location = locate(resolved->first, resolved->second);
    if (!exists(location)) return ERROR_FILE_NOT_FOUND;
    const std::string& path = location.write.second;
    return modify(location.write.first, [&](RegistryHive& changed) {
        changed.createKey(path);  // the key may so far exist only in the other hive
        const RegistryValue* existing = changed.value(path, value.name);
        // An equal value already present means no write, so the file's stamp does not change.
        if (existing != nullptr && existing->data == value.data) return false;
        return changed.setValue(path, value);
    });
}

// The value is removed from every hive the key reads, so a classes value cannot survive in one
// hive and keep showing. A hive where nothing was removed is not rewritten, and the first failing
// hive stops the loop, keeping earlier removals.
LONG RegDeleteValueA(HKEY key, LPCSTR valueName) {
    const auto resolved = resolve(key, nullptr);
    if (!resolved) return ERROR_INVALID_HANDLE;
    std::lock_guard lock(registryMutex);
    const Location location = locate(resolved->first, resolved->second);
    bool found = false;
    for (const auto& [hive, readPath] : location.reads) {
        const std::string& path = readPath;
        const LONG result = modify(hive, [&](RegistryHive& changed) {
            const bool removed = changed.deleteValue(path, valueName != nullptr ? valueName : "");
            found = found || removed;
            return removed;
        });
        if (result != ERROR_SUCCESS) return result;
    }
    return found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegDeleteTreeA(HKEY key, LPCSTR subKey) {
    const auto resolved = resolve(key, subKey);
    if (!resolved) return ERROR_INVALID_HANDLE;
    if (resolved->second.empty()) return ERROR_ACCESS_DENIED;  // a root is never removed
    std::lock_guard lock(registryMutex);
    const Location location = locate(resolved->first, resolved->second);
    // A key that a damaged hive does not show is not known to be gone.
    if (!exists(location)) return anyDamaged(location) ? ERROR_BADDB : ERROR_FILE_NOT_FOUND;
    // The tree is deleted from every read hive; modify() writes only the hives where deleteTree()
    // reports a change.
    for (const auto& [hive, readPath] : location.reads) {
        const std::string& path = readPath;
        const LONG result = modify(hive, [&](RegistryHive& changed) { return changed.deleteTree(path); });
        if (result != ERROR_SUCCESS) return result;
    }
    return ERROR_SUCCESS;
}

// The list is rebuilt on each call, so an index means the same key only while the hives are
// unchanged. *nameLength must leave room for the NUL. For "Foo", a length of 3 gets
// ERROR_MORE_DATA and 4 back, while 4 or more gets the name and 3.
LONG RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD, LPSTR, LPDWORD, void*) {
    const auto resolved = resolve(key, nullptr);
    if (!resolved) return ERROR_INVALID_HANDLE;
    if (name == nullptr || nameLength == nullptr) return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(registryMutex);
    const std::vector<std::string> names = mergedSubKeys(locate(resolved->first, resolved->second));
    if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
    const std::string& found = names[index];
    if (*nameLength <= found.size()) {
        *nameLength = static_cast<DWORD>(found.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(name, found.c_str(), found.size() + 1);
    *nameLength = static_cast<DWORD>(found.size());
    return ERROR_SUCCESS;
}

namespace registry {

// A DWORD value comes back as decimal text, so 42 reads as "42". The key is trimmed, but root goes
// straight to locate().
std::optional<std::string> readString(HKEY root, const std::string& key, const std::string& valueName) {
    std::lock_guard lock(registryMutex);
    const RegistryValue* value = findValue(locate(root, trimmed(key)), valueName);
    if (value == nullptr) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&value->data)) return *text;
    return std::to_string(std::get<std::uint32_t>(value->data));
}

bool keyExists(HKEY root, const std::string& key) {
    std::lock_guard lock(registryMutex);
    return exists(locate(root, trimmed(key)));
}

std::vector<std::string> subKeys(HKEY root, const std::string& key) {
    std::lock_guard lock(registryMutex);
    return mergedSubKeys(locate(root, trimmed(key)));
}

bool createKey(HKEY root, const std::string& key) {
    HKEY opened = nullptr;
    // RegCreateKeyExA takes the mutex itself, so this helper must not hold it. The handle only
    // confirms success and is closed at once.
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

bool writeString(HKEY root, const std::string& key, const std::string& valueName, const std::string& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return false;
    // The size counts the terminating NUL, where RegSetValueExA cuts the text, so a value with an
    // embedded NUL is stored only up to that NUL.
    const LONG result = RegSetValueExA(opened, valueName.c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(opened);
    return result == ERROR_SUCCESS;
}

bool deleteTree(HKEY root, const std::string& key) {
    const LONG result = RegDeleteTreeA(root, key.c_str());
    // A key that is already absent counts as deleted; a damaged hive (ERROR_BADDB) or a failed
    // write does not.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

std::vector<DamagedHive> damagedHives() {
    std::lock_guard lock(registryMutex);
    std::vector<DamagedHive> damaged;
    // Both hive files are checked through current(), so the result reflects the files as they are
    // now, not only damage met by earlier calls.
    for (const Hive hive : {Hive::CurrentUser, Hive::LocalMachine})
        if (const CachedHive& cached = current(hiveFile(hive)); cached.damage) damaged.push_back(*cached.damage);
    return damaged;
}

std::string hiveFilePath(HKEY root) {
    // Every root other than HKEY_CURRENT_USER, HKEY_CLASSES_ROOT included, gives the local machine
    // file, which is where classes keys are written.
    return hiveFile(root == HKEY_CURRENT_USER ? Hive::CurrentUser : Hive::LocalMachine);
}

}  // namespace registry

}  // namespace winapi
