#pragma once
// Starts a thread as std::thread does, raising std::system_error when the system cannot
// create one (too many threads, no memory for a stack). Every thread of the program
// starts here, so that tests can make the n-th start fail (ScopedThreadStartFailure).
//
// Under an address-space limit (RLIMIT_AS, `ulimit -v`) the threads started here take no
// allocator arena of their own. The C library reserves 64 MiB of address space for each
// arena that a new thread makes at its first allocation: untouched, but counted against
// the limit, and made after the memory checks have compared what a run needs with what
// the limit leaves (sysutils/AvailableMemory.h). Eight workers reserved half a gigabyte
// that way, and a run that the check let through could find the address space gone and
// end in the C library ("failed to register TLS destructor"). With such a limit in force
// the arenas are bounded to one before a thread starts, so that the threads allocate from
// the arena there is and the address space grows by what the run allocates, which the
// checks count. Without the limit nothing changes.
#include <system_error>
#include <thread>
#include <utility>

namespace sysutils {

namespace detail {
// False when a test makes this start fail.
bool threadStartMayProceed();
// Bounds the allocator's arenas to one when the address space is limited.
void shareArenaUnderAddressSpaceLimit();
}  // namespace detail

template <class Function>
std::thread startThread(Function&& function) {
    if (!detail::threadStartMayProceed())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "cannot start a thread");
    detail::shareArenaUnderAddressSpaceLimit();
    return std::thread(std::forward<Function>(function));
}

// Lets `starts` more thread starts succeed, then makes every further one fail, until the
// object goes out of scope.
class ScopedThreadStartFailure {
public:
    explicit ScopedThreadStartFailure(long starts);
    ~ScopedThreadStartFailure();
    ScopedThreadStartFailure(const ScopedThreadStartFailure&) = delete;
    ScopedThreadStartFailure& operator=(const ScopedThreadStartFailure&) = delete;
};

}  // namespace sysutils
