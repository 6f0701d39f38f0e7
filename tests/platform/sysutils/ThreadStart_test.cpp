// The threads that the program starts under an address-space limit reserve no allocator
// arena of their own (64 MiB of address space each), so that the address space a run
// takes is the memory it allocates, which the memory checks count. Measured in a program
// of its own, built without the sanitizers, whose allocators reserve address space in
// their own way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What the program prints: the KiB its address space grew beyond the threads' stacks.
long long reservedBesideStacks(const std::string& arguments) {
    FILE* output = popen((std::string(THREAD_ARENAS_PROGRAM) + " " + arguments).c_str(), "r");
    if (output == nullptr) return -1;
    long long kibibytes = -1;
    if (std::fscanf(output, "%lld", &kibibytes) != 1) kibibytes = -1;
    return pclose(output) == 0 ? kibibytes : -1;
}

constexpr long long arenaKiB = 64 * 1024;

TEST(ThreadStart, ThreadsUnderAnAddressSpaceLimitReserveNoAllocatorArenaOfTheirOwn) {
    // Without a limit each of the eight threads makes an arena of its own: the measure sees them.
    EXPECT_GE(reservedBesideStacks(""), 4 * arenaKiB);
    const long long limited = reservedBesideStacks("limited");
    EXPECT_GE(limited, 0);
    EXPECT_LT(limited, arenaKiB / 8);
}

}  // namespace
