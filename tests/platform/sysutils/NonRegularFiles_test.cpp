// What readers refuse to read: pipes (through a link too), devices, sockets and the
// kernel's own files; files, folders and paths that name nothing are the opener's. The
// open for reading checks what it opened, not the name: a name swapped for a pipe
// between the look and the open neither holds the reader nor is read.
#include "sysutils/NonRegularFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "support/TestFiles.h"

namespace {

using testing_support::TemporaryFolder;

// A listening socket at `path`, closed with the object.
class ListeningSocket {
public:
    // Binding alone makes the socket's file at `path`, which is all the tests need.
    explicit ListeningSocket(const std::string& path) : descriptor_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The zeroed address keeps sun_path terminated; a path too long to fit leaves bound_ false
        // rather than binding a cut-short name.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bound_ = descriptor_ >= 0 && path.size() < sizeof address.sun_path &&
                 ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~ListeningSocket() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;
    bool bound() const { return bound_; }

private:
    int descriptor_;
    bool bound_ = false;
};

// Reads until end of file; a failed read ends the loop the same way.
std::string readAll(int descriptor) {
    std::string text;
    char buffer[256];
    ssize_t read = 0;
    while ((read = ::read(descriptor, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(read));
    return text;
}

TEST(NonRegularFiles, ArePipesDevicesSocketsAndKernelFilesButNotFilesOrFolders) {
    TemporaryFolder folder;
    const testing_support::NamedPipe pipe(folder.pathOf("layer.shp"), "");
    // A link to the pipe must be refused as a pipe, so the check looks at what the link leads to.
    std::filesystem::create_symlink(pipe.path(), folder.pathOf("link.shp"));
    std::filesystem::create_directory(folder.pathOf("shapefiles"));
    const ListeningSocket socket(folder.pathOf("socket"));
    ASSERT_TRUE(socket.bound());

    const struct Case {
        std::string path;
        std::optional<std::string> reason;
    } cases[] = {
        {pipe.path(), "it is a pipe"},
        {folder.pathOf("link.shp"), "it is a pipe"},
        {"/dev/null", "it is a character device"},
        {folder.pathOf("socket"), "it is a socket"},
        {"/proc/self/status", "it is a file of the kernel's proc file system"},
        {"/sys/kernel/mm/transparent_hugepage/enabled", "it is a file of the kernel's sysfs file system"},
        {folder.write("patches.shp", "a file"), std::nullopt},
        {folder.pathOf("shapefiles"), std::nullopt},
        {folder.pathOf("missing.shp"), std::nullopt},
    };
    for (const Case& test : cases) {
        // Only cases that expect a refusal are skipped when missing, so missing.shp is always
        // checked.
        if (!std::filesystem::exists(test.path) && test.reason) continue;  // a kernel file this machine lacks
        EXPECT_EQ(sysutils::nonRegularFileReason(test.path), test.reason) << test.path;
        const sysutils::FileForReading opened = sysutils::openForReading(test.path.c_str());
        if (test.reason) {
            // refusedAs lacks the leading "it is "; a case that opened gives "it is opened", which
            // matches no reason, so opening a kind that should be refused fails here.
            EXPECT_EQ("it is " + opened.refusedAs.value_or("opened"), *test.reason) << test.path;
        }
        // Cases with no reason open or fail, and any descriptor they got is closed.
        if (opened.descriptor >= 0) ::close(opened.descriptor);
    }
}

TEST(NonRegularFiles, OpenForReadingGivesABlockingReadOnlyDescriptorOrWhyNot) {
    TemporaryFolder folder;
    const std::string file = folder.write("patches.shp", "the patches");
    std::filesystem::create_symlink(file, folder.pathOf("link.shp"));
    std::filesystem::create_directory(folder.pathOf("shapefiles"));

    // By default the link is followed to the file.
    const sysutils::FileForReading opened = sysutils::openForReading(folder.pathOf("link.shp").c_str());
    ASSERT_GE(opened.descriptor, 0);
    const int flags = ::fcntl(opened.descriptor, F_GETFL);
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    // Close-on-exec, so programs the reader starts do not inherit the descriptor.
    EXPECT_NE(::fcntl(opened.descriptor, F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(readAll(opened.descriptor), "the patches");
    ::close(opened.descriptor);
    const sysutils::FileForReading shapefiles =
        sysutils::openForReading(folder.pathOf("shapefiles").c_str(), {.folder = true});
    ASSERT_GE(shapefiles.descriptor, 0);
    ::close(shapefiles.descriptor);

    // Each failure gives no descriptor, the open's errno, and no refusal: failing to open is not
    // refusing.
    const struct Case {
        const char* what;
        std::string path;
        bool noFollow;
        int error;
    } failures[] = {
        {"a name that names nothing", folder.pathOf("missing.shp"), false, ENOENT},
        {"a folder", folder.pathOf("shapefiles"), false, EISDIR},
        {"a link where none is followed", folder.pathOf("link.shp"), true, ELOOP},
    };
    for (const Case& test : failures) {
        const sysutils::FileForReading failed = sysutils::openForReading(test.path.c_str(), {.noFollow = test.noFollow});
        EXPECT_EQ(failed.descriptor, -1) << test.what;
        EXPECT_EQ(failed.error, test.error) << test.what;
        EXPECT_FALSE(failed.refusedAs) << test.what;
    }
}

// Swaps the file at the hook's path with the pipe beside it, once.
struct Swap {
    std::string pipe;
    bool done = false;
    // Called at each moment of an open; it acts only at Checked, after the look and before the
    // open, and only once.
    static void exchange(const char* path, sysutils::ScopedOpenForReadingHook::Moment moment, void* context) {
        auto* swap = static_cast<Swap*>(context);
        if (swap->done || moment != sysutils::ScopedOpenForReadingHook::Moment::Checked) return;
        swap->done = true;
        // RENAME_EXCHANGE swaps both names at once: the checked file now has the name "pipe", and
        // the pipe has the file's name.
        ASSERT_EQ(::renameat2(AT_FDCWD, path, AT_FDCWD, swap->pipe.c_str(), RENAME_EXCHANGE), 0);
    }
};

TEST(NonRegularFiles, OpenForReadingReadsTheFileItCheckedWhenTheNameBecomesAPipeMeanwhile) {
    TemporaryFolder folder;
    const std::string file = folder.write("zone.init", "<1> +proj=longlat");
    // No writer: a reader that opened the pipe would wait for ever.
    ASSERT_EQ(::mkfifo(folder.pathOf("pipe").c_str(), 0600), 0);
    Swap swap{folder.pathOf("pipe")};
    // The hook stays installed while `hook` lives, so the second open below runs it too, but Swap
    // does nothing more.
    const sysutils::ScopedOpenForReadingHook hook(Swap::exchange, &swap);

    // The open must use what it checked, not the name: the content read is the file's, and the
    // open does not wait on the pipe.
    const sysutils::FileForReading opened = sysutils::openForReading(file.c_str());
    ASSERT_TRUE(swap.done);
    ASSERT_GE(opened.descriptor, 0);
    EXPECT_EQ(readAll(opened.descriptor), "<1> +proj=longlat");
    ::close(opened.descriptor);
    // The name now leads to the pipe, which is refused without being opened.
    EXPECT_EQ(sysutils::openForReading(file.c_str()).refusedAs, "a pipe");
}

}  // namespace
