/*
 * Implements the test helpers: a temporary folder made with mkdtemp and removed recursively on
 * destruction, byte-exact file writes and reads, named pipes served by a background writer thread,
 * and checks that read /proc/self/fd. NamedPipe's constructor makes the FIFO and starts the
 * writer, which blocks in open until a reader comes. Its destructor sets stopping_ and opens a
 * reader itself, so that the writer can finish before the join.
 */
#include "support/TestFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <stdlib.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brelmark-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so the pattern must be a writable buffer. When it
    // fails, no folder is made and the constructor throws.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload keeps remove_all from throwing out of the destructor, so a folder
    // that cannot be removed is simply left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::write(const std::string& name, const std::string& contents) const {
    const std::string file = pathOf(name);
    std::ofstream out(file, std::ios::binary);
    // Unlike writeFile, this does not check whether the open or the write succeeded.
    out << contents;
    return file;
}

void writeFile(const std::string& path, std::string_view contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // flush returns the stream, whose failbit reflects both a failed open and a failed write.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string TemporaryFolder::pathOf(const std::string& name) const { return (path_ / name).string(); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

NamedPipe::NamedPipe(std::string path, std::string contents, bool everyReader) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("cannot create the pipe " + path_);
    writer_ = std::thread([this, contents = std::move(contents), everyReader] {
        // A reader that only looks (and refuses the pipe) may close it before the write:
        // that write then fails instead of ending the process with SIGPIPE.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        // With everyReader false the loop runs once. Otherwise it serves one reader per pass until
        // the destructor sets stopping_.
        do {
            const int descriptor = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
            // A failed open ends the writer without writing anything.
            if (descriptor < 0) return;
            [[maybe_unused]] const ssize_t written = ::write(descriptor, contents.data(), contents.size());
            ::close(descriptor);
        } while (everyReader && !stopping_);
    });
}

NamedPipe::~NamedPipe() {
    // A reader that never came: be one, so that the writer's open returns; it stays open
    // until the writer has gone, so that a writer going round again finds it too.
    stopping_ = true;
    // O_NONBLOCK lets this open return at once, so the destructor cannot block here.
    const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_.join();
    if (reader >= 0) ::close(reader);
}

std::unique_ptr<NamedPipe> replaceByFolderOrPipe(const std::string& path, bool pipe, const std::string& contents) {
    // The old file is removed first because mkfifo and create_directory do not replace an existing
    // name.
    std::filesystem::remove(path);
    if (pipe) return std::make_unique<NamedPipe>(path, contents);
    std::filesystem::create_directory(path);
    return nullptr;
}

std::size_t openDescriptors() {
    // The count includes the descriptor that the directory_iterator itself holds open while it
    // lists.
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

std::vector<bool> descriptorsOn(const std::string& path) {
    std::vector<bool> closedOnExec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // An entry whose link cannot be read gives an empty path through error, so it is skipped.
        if (std::filesystem::read_symlink(entry.path(), error) != path) continue;
        const int descriptor = std::stoi(entry.path().filename().string());
        closedOnExec.push_back((::fcntl(descriptor, F_GETFD) & FD_CLOEXEC) != 0);
    }
    return closedOnExec;
}

std::set<std::string> everythingIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.insert(entry.path().lexically_relative(folder).string());
    return names;
}

}  // namespace testing_support
