/*
 * Turns a descriptor into a read-only GDAL file over a stdio stream, which it owns from adopt
 * onward. Seek and Read keep offset_ equal to the stream's position, so Tell makes no call; Read
 * sets atEnd_, which Eof reports until the next Seek. PRead reads through the descriptor and moves
 * neither the stream nor offset_.
 */
#include "gishost/model/CheckedGdalFile.h"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace gishost::model::gdal {

CheckedGdalFile* CheckedGdalFile::adopt(int descriptor) {
    std::FILE* stream = ::fdopen(descriptor, "rb");
    if (stream == nullptr) {
        const int error = errno;
        ::close(descriptor);
        // close may change errno, so fdopen's error is put back for the caller.
        errno = error;
        return nullptr;
    }
    return new CheckedGdalFile(stream);
}

CheckedGdalFile::~CheckedGdalFile() {
    if (stream_ != nullptr) std::fclose(stream_);
}

int CheckedGdalFile::Seek(vsi_l_offset offset, int whence) {
    atEnd_ = false;
    // Readers seek to where they already are before most reads: no call for that.
    if (whence == SEEK_SET && offset == offset_) return 0;
    if (::fseeko(stream_, static_cast<off_t>(offset), whence) != 0) return -1;
    const off_t now = ::ftello(stream_);
    // If ftello fails, offset_ keeps its old value.
    if (now >= 0) offset_ = static_cast<vsi_l_offset>(now);
    return 0;
}

vsi_l_offset CheckedGdalFile::Tell() { return offset_; }

size_t CheckedGdalFile::Read(void* buffer, size_t size, size_t count) {
    const size_t read = std::fread(buffer, size, count, stream_);
    // With size 4 and count 10, a read of 7 items moves offset_ by 28.
    offset_ += size * read;
    if (read != count) {
        const off_t now = ::ftello(stream_);
        // A short read may have consumed part of an item, so the position is taken from the
        // stream.
        if (now >= 0) offset_ = static_cast<vsi_l_offset>(now);
        atEnd_ = std::feof(stream_) != 0;
    }
    return read;
}

// Opened for reading only: nothing is written.
size_t CheckedGdalFile::Write(const void*, size_t, size_t) {
    errno = EBADF;
    return 0;
}

int CheckedGdalFile::Eof() { return atEnd_ ? 1 : 0; }

int CheckedGdalFile::Close() {
    const int result = std::fclose(stream_);
    stream_ = nullptr;
    return result;
}

int CheckedGdalFile::Truncate(vsi_l_offset) {
    errno = EBADF;
    return -1;
}

void* CheckedGdalFile::GetNativeFileDescriptor() {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(::fileno(stream_)));
}

bool CheckedGdalFile::HasPRead() const { return true; }

// A read at `offset` that moves nothing, so that threads may share the file.
size_t CheckedGdalFile::PRead(void* buffer, size_t size, vsi_l_offset offset) const {
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t read =
            ::pread(::fileno(stream_), bytes + done, size - done, static_cast<off_t>(offset + done));
        // A read cut short by a signal is tried again; end of file or an error ends the loop, and
        // the caller gets the bytes already read.
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        done += static_cast<size_t>(read);
    }
    return done;
}

}  // namespace gishost::model::gdal
