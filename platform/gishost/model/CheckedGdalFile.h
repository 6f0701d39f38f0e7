#pragma once
// A file that GDAL reads through a descriptor the host opened and checked
// (sysutils::openForReading), instead of through a name that GDAL would open again: what
// GDAL reads is the file that was checked, whatever the name leads to meanwhile, and
// the descriptor is closed on exec, so that no program the host starts inherits it.
#include <cpl_vsi_virtual.h>

#include <cstdio>

namespace gishost::model::gdal {

class CheckedGdalFile final : public VSIVirtualHandle {
public:
    // Takes over `descriptor`, open for reading; nothing when it cannot be read as a stream.
    static CheckedGdalFile* adopt(int descriptor);
    ~CheckedGdalFile() override;
    CheckedGdalFile(const CheckedGdalFile&) = delete;
    CheckedGdalFile& operator=(const CheckedGdalFile&) = delete;

    int Seek(vsi_l_offset offset, int whence) override;
    vsi_l_offset Tell() override;
    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void* buffer, size_t size, size_t count) override;
    int Eof() override;
    int Close() override;
    int Truncate(vsi_l_offset size) override;
    void* GetNativeFileDescriptor() override;
    bool HasPRead() const override;
    size_t PRead(void* buffer, size_t size, vsi_l_offset offset) const override;

private:
    explicit CheckedGdalFile(std::FILE* stream) : stream_(stream) {}

    std::FILE* stream_;
    vsi_l_offset offset_ = 0;  // where the next read starts
    bool atEnd_ = false;       // a read stopped at the end, and nothing moved since
};

}  // namespace gishost::model::gdal
