#include "sysutils/NonRegularFiles.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

namespace sysutils {
namespace {

// The kernel's own file systems: their files are the kernel's interfaces (its log, its
// settings, its tracing, its devices' controls), not data, and a read may wait or never
// end. Every other file system holds files to read.
const char* kernelFileSystemName(long type) {
    switch (static_cast<unsigned long>(type)) {
        case 0x9fa0: return "proc";
        case 0x62656572: return "sysfs";
        case 0x64626720: return "debugfs";
        case 0x74726163: return "tracefs";
        case 0x62656570: return "configfs";
        case 0x73636673: return "securityfs";
        case 0x27e0eb: return "cgroup";
        case 0x63677270: return "cgroup2";
        case 0xcafe4a11: return "bpf";
        case 0x6165676c: return "pstore";
        case 0xde5e81e4: return "efivarfs";
        case 0x42494e4d: return "binfmt_misc";
        case 0xf97cff8c: return "selinuxfs";
        case 0x43415d53: return "smackfs";
        case 0x5a3c69f0: return "apparmorfs";
        case 0x1cd1: return "devpts";
        case 0x65735543: return "fusectl";
        case 0x67596969: return "rpc_pipefs";
        case 0x6e667364: return "nfsd";
        case 0x19800202: return "mqueue";
        case 0x6e736673: return "nsfs";
        case 0x09041934: return "anon_inode";
        case 0x9fa2: return "usbfs";
        case 0x9fa1: return "openprom";
        case 0xa647361: return "functionfs";
        case 0xaee71ee7: return "gadgetfs";
        case 0xabba1974: return "xenfs";
        case 0x454d444d: return "devmem";
        case 0x5345434d: return "secretmem";
        default: return nullptr;
    }
}

std::optional<std::string> kindOf(const struct stat& status, long fileSystemType) {
    if (S_ISFIFO(status.st_mode)) return "a pipe";
    if (S_ISCHR(status.st_mode)) return "a character device";
    if (S_ISBLK(status.st_mode)) return "a block device";
    if (S_ISSOCK(status.st_mode)) return "a socket";
    if (S_ISDIR(status.st_mode) || S_ISLNK(status.st_mode)) return std::nullopt;
    if (!S_ISREG(status.st_mode)) return "a special file";
    if (const char* kernel = kernelFileSystemName(fileSystemType))
        return std::string("a file of the kernel's ") + kernel + " file system";
    return std::nullopt;
}

struct InstalledHook {
    ScopedOpenForReadingHook::Hook call = nullptr;
    void* context = nullptr;
};
std::atomic<InstalledHook*> openHook{nullptr};

int closeKeepingErrno(int descriptor) {
    const int saved = errno;
    ::close(descriptor);
    errno = saved;
    return -1;
}

FileForReading failed(int error) { return FileForReading{-1, error, std::nullopt}; }

// Opens for reading the very file that `located` (a descriptor that only locates it, of
// O_PATH) stands for: through the process's own link to it when /proc is there, so that
// no name is resolved again; else by `path`, taken only when it still leads to the same
// file. Without waiting: a lease another program holds on it fails the open at once.
int reopen(int located, const char* path, const struct stat& checked) {
    const std::string own = "/proc/self/fd/" + std::to_string(located);
    int descriptor = ::open(own.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor >= 0 || errno != ENOENT || ::access("/proc/self/fd", F_OK) == 0) return descriptor;
    descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (descriptor < 0) return descriptor;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return closeKeepingErrno(descriptor);
    if (status.st_dev != checked.st_dev || status.st_ino != checked.st_ino) {
        ::close(descriptor);
        errno = EAGAIN;  // the name was changed under the reader: try again
        return -1;
    }
    return descriptor;
}

void callHook(const char* path, ScopedOpenForReadingHook::Moment moment) {
    if (const InstalledHook* hook = openHook.load()) hook->call(path, moment, hook->context);
}

}  // namespace

std::optional<std::string> nonRegularFileKind(const std::string& path) {
    struct stat status {};
    struct statfs fileSystem {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    if (::statfs(path.c_str(), &fileSystem) != 0) fileSystem.f_type = 0;
    std::optional<std::string> kind = kindOf(status, static_cast<long>(fileSystem.f_type));
    if (!kind) callHook(path.c_str(), ScopedOpenForReadingHook::Moment::Looked);
    return kind;
}

std::optional<std::string> nonRegularFileReason(const std::string& path) {
    const std::optional<std::string> kind = nonRegularFileKind(path);
    if (!kind) return std::nullopt;
    return "it is " + *kind;
}

std::optional<std::string> refusedKindOf(int descriptor) {
    struct stat status {};
    struct statfs fileSystem {};
    if (::fstat(descriptor, &status) != 0) return std::nullopt;
    if (::fstatfs(descriptor, &fileSystem) != 0) fileSystem.f_type = 0;
    return kindOf(status, static_cast<long>(fileSystem.f_type));
}

FileForReading openForReading(const char* path, OpenForReadingOptions options) {
    if (path == nullptr) return failed(EFAULT);
    const int located = ::open(path, O_PATH | O_CLOEXEC | (options.noFollow ? O_NOFOLLOW : 0));
    if (located < 0) return failed(errno);
    struct stat status {};
    if (::fstat(located, &status) != 0) {
        const int error = errno;
        ::close(located);
        return failed(error);
    }
    if (S_ISLNK(status.st_mode) || (S_ISDIR(status.st_mode) && !options.folder)) {
        ::close(located);
        return failed(S_ISLNK(status.st_mode) ? ELOOP : EISDIR);
    }
    if (std::optional<std::string> kind = refusedKindOf(located)) {
        ::close(located);
        return FileForReading{-1, 0, std::move(kind)};
    }
    callHook(path, ScopedOpenForReadingHook::Moment::Checked);
    const int descriptor = reopen(located, path, status);
    const int error = errno;
    ::close(located);
    if (descriptor < 0) return failed(error);
    // Blocking again, as the readers that are handed the descriptor expect of a file. Were
    // that refused, the descriptor is handed on all the same, never closed: a regular file
    // reads alike either way, and closing a file's descriptor would drop the locks the
    // process holds on it through others (a database's).
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return FileForReading{descriptor, 0, std::nullopt};
}

int readUpTo(int descriptor, std::size_t most, std::string& text) {
    text.clear();
    char buffer[65536];
    while (text.size() < most) {
        const ssize_t read = ::read(descriptor, buffer, std::min(sizeof buffer, most - text.size()));
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return errno;
        if (read == 0) break;
        text.append(buffer, static_cast<std::size_t>(read));
    }
    return 0;
}

ScopedOpenForReadingHook::ScopedOpenForReadingHook(Hook hook, void* context) {
    openHook.store(new InstalledHook{hook, context});
}

ScopedOpenForReadingHook::~ScopedOpenForReadingHook() { delete openHook.exchange(nullptr); }

}  // namespace sysutils
