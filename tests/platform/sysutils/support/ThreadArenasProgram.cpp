// A program that starts eight threads through sysutils::startThread, lets each allocate a
// little while all of them are alive (so that none can take over the arena of one that
// ended), and prints by how many KiB its address space (VmSize) then exceeds what it was
// before, less the threads' stacks: what the allocator reserved for them.
//
//   thread_arenas_program [limited]
//
// With "limited" it first sets an address-space limit (RLIMIT_AS) of its size plus 1 GiB.
// It is built without the sanitizers, whose allocators are not the C library's.
#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "sysutils/ThreadStart.h"

namespace {

long long addressSpaceKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::atoll(line.c_str() + 7);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int threads = 8;
    const long long before = addressSpaceKiB();
    if (argc > 1 && std::strcmp(argv[1], "limited") == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = static_cast<rlim_t>(before + (1 << 20)) * 1024;
        if (setrlimit(RLIMIT_AS, &limit) != 0) return 1;
    }
    pthread_attr_t defaults;
    std::size_t stackBytes = 0;
    if (pthread_getattr_default_np(&defaults) != 0 || pthread_attr_getstacksize(&defaults, &stackBytes) != 0) return 1;

    std::latch allocated(threads + 1);
    std::latch measured(1);
    std::vector<std::thread> started;
    for (int k = 0; k < threads; ++k)
        started.push_back(sysutils::startThread([&] {
            char* block = static_cast<char*>(std::malloc(1000));
            if (block != nullptr) std::memset(block, 1, 1000);
            allocated.count_down();
            measured.wait();
            std::free(block);
        }));
    allocated.arrive_and_wait();
    const long long during = addressSpaceKiB();
    measured.count_down();
    for (std::thread& thread : started) thread.join();
    std::printf("%lld\n", during - before - threads * static_cast<long long>(stackBytes / 1024));
    return 0;
}
