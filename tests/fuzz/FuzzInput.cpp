#include "FuzzInput.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fuzzing {
namespace {

// The folder in which the process writes its inputs: "brelmark-fuzz-PROGRAM" in memory
// (/dev/shm) or in the temporary folder, the same path at every run, so that a run repeats
// itself: libFuzzer takes what the readers compare, the paths of their files among it, as
// material for new inputs. A lock on the folder keeps a second process of the same program
// (a run of another checkout at the same time) out of it; that one takes a folder of a
// random name instead.
class ProcessFolder {
public:
    ProcessFolder() {
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base = access(memory.c_str(), W_OK) == 0 ? memory
                                                                              : std::filesystem::temp_directory_path();
        const std::filesystem::path fixed = base / ("brelmark-fuzz-" + std::string(program_invocation_short_name));
        // A folder that its owner removed between this process's opening and locking it is
        // made anew.
        for (int attempt = 0; attempt < 3 && lock_ < 0; ++attempt) take(fixed);
        if (lock_ >= 0) return;
        std::string pattern = (base / "brelmark-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder in " + base.string());
        path_ = pattern;
    }
    ~ProcessFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        if (lock_ >= 0) close(lock_);
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    // Locks the folder, made when missing, and empties it of what a killed run left. Only a
    // folder of this user's, not a link, is taken: the base folder is shared by every user.
    void take(const std::filesystem::path& folder) {
        mkdir(folder.c_str(), 0700);
        const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0) return;
        struct stat locked {};
        struct stat named {};
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 || fstat(descriptor, &locked) != 0 ||
            locked.st_uid != geteuid() || lstat(folder.c_str(), &named) != 0 || locked.st_dev != named.st_dev ||
            locked.st_ino != named.st_ino) {
            close(descriptor);
            return;
        }
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error))
            std::filesystem::remove_all(entry->path(), error);
        lock_ = descriptor;
        path_ = folder;
    }

    std::filesystem::path path_;
    int lock_ = -1;
};

const ProcessFolder& processFolder() {
    static const ProcessFolder folder;
    return folder;
}

}  // namespace

std::string writeInputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = (processFolder().path() / name).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string writeInputFile(const std::string& name, const std::string& contents) {
    return writeInputFile(name, reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
}

bool looksLikeGeoJson(const std::uint8_t* data, std::size_t size) {
    std::size_t first = 0;
    while (first < size && std::isspace(data[first])) ++first;
    return first < size && data[first] == '{' && std::find(data, data + size, '<') == data + size;
}

}  // namespace fuzzing
