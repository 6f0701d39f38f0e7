// The memory a process can still take, read from a /proc folder that the test writes:
// the system's available memory and free swap, and the limits of the control groups
// (v2 and the v1 memory controller) along the process's hierarchy, wherever mounted,
// less their working sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "support/TestFiles.h"
#include "sysutils/AvailableMemory.h"

namespace {

using sysutils::AvailableMemory;
using sysutils::unlimitedMemory;

// A /proc folder and the cgroup folders it names, all inside the test's folder.
class FakeProc {
public:
    // Makes proc/self in advance; meminfo and the control-group folders are written by each test.
    FakeProc() { std::filesystem::create_directories(folder.pathOf("proc/self")); }

    // The path given to AvailableMemory in place of /proc.
    std::string proc() const { return folder.pathOf("proc"); }
    std::string mounted(const std::string& name) const { return folder.pathOf(name); }

    // Makes the parent folders first, since folder.write is given only the relative path.
    void write(const std::string& relative, const std::string& contents) const {
        const std::filesystem::path path = folder.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        folder.write(relative, contents);
    }
    // Control-group files: folder relative to the test's folder -> {file -> contents}.
    void groups(const std::map<std::string, std::map<std::string, std::string>>& folders) const {
        for (const auto& [group, files] : folders)
            for (const auto& [file, contents] : files) write(group + "/" + file, contents + "\n");
    }

    testing_support::TemporaryFolder folder;
};

// MemTotal and MemFree differ from MemAvailable, so only a reader that takes MemAvailable plus
// SwapFree gets the expected figure.
const std::string meminfo = "MemTotal:       8000000 kB\nMemFree:         100000 kB\nMemAvailable:    1000000 kB\n"
                            "SwapTotal:        50000 kB\nSwapFree:           24 kB\n";
// (1000000 + 24) kB are 1000024 × 1024 = 1024024576 bytes.
constexpr std::uint64_t systemAvailable = (1000000 + 24) * std::uint64_t{1024};

TEST(AvailableMemory, IsTheSystemsAvailableMemoryAndFreeSwapWithoutControlGroups) {
    FakeProc fake;
    fake.write("proc/meminfo", meminfo);
    EXPECT_EQ(AvailableMemory(fake.proc()), systemAvailable);
}

// With neither meminfo nor any group file the result is unlimitedMemory, not zero.
TEST(AvailableMemory, NothingReadableLimitsNothing) {
    FakeProc fake;
    EXPECT_EQ(AvailableMemory(fake.proc()), unlimitedMemory);
}

struct GroupCase {
    const char* name;
    std::string cgroup;     // /proc/self/cgroup
    // Mount points in mountinfo are absolute, so '@' stands for the test's folder and is replaced
    // before writing.
    std::string mountinfo;  // with @ for the test's folder
    std::map<std::string, std::map<std::string, std::string>> groups;
    // The expected bytes: the smallest of systemAvailable and each level's limit less its working
    // set, floored at zero. For example, app/run with limit 10000000 and 4000000 used leaves
    // 6000000, and an unlimited level above it does not lower that.
    std::uint64_t expected;
};

class ControlGroups : public ::testing::TestWithParam<GroupCase> {};

// The process's group path comes from proc/self/cgroup, the mount point from mountinfo, and the
// limit and use from the folder under that mount point that matches the group path.
TEST_P(ControlGroups, LimitWhatTheProcessCanTakeByTheTightestGroupAlongItsHierarchy) {
    const GroupCase& c = GetParam();
    FakeProc fake;
    fake.write("proc/meminfo", meminfo);
    fake.write("proc/self/cgroup", c.cgroup);
    std::string mountinfo = c.mountinfo;
    // The search starts again from the beginning after each replacement, so the test folder's path
    // must not contain '@'.
    for (std::size_t at = mountinfo.find('@'); at != std::string::npos; at = mountinfo.find('@'))
        mountinfo.replace(at, 1, fake.folder.path().string());
    fake.write("proc/self/mountinfo", mountinfo);
    fake.groups(c.groups);
    EXPECT_EQ(AvailableMemory(fake.proc()), c.expected);
}

// The cgroup2 hierarchy is mounted at @/cgroup with root /, so group /app/run is read from
// cgroup/app/run.
const std::string v2Mount = "25 1 0:22 / @/cgroup rw,nosuid - cgroup2 cgroup2 rw\n";
// The memory controller's mount root is /process_api/run7, the process's own group, so its files
// lie directly in "memory"; the cpu line is a controller the memory reading must pass over.
const std::string v1Mounts =
    "26 1 0:23 / @/cpu rw - cgroup cgroup rw,cpu\n"
    "27 1 0:24 /process_api/run7 @/memory rw,nosuid shared:9 - cgroup cgroup rw,memory\n";

// Limit above: the own level leaves max, the level above 5000000 − 4500000 = 500000, the tighter.
// Working sets: app/run uses 9000000 − 6000000 inactive = 3000000, leaving 7000000; app uses
// 3500000, leaving 6500000. Version 1 subtracts total_inactive_file: 48000000 − 30000000 =
// 18000000 used, leaving 32000000, where its own inactive_file would leave 2001000. Inactive pages
// above the use count it as 0, leaving the whole 5000000; an unreadable "x" leaves the use at
// 3000000, so 2000000. A limit of 99000000000 exceeds systemAvailable, which stands.
INSTANTIATE_TEST_SUITE_P(
    AvailableMemory, ControlGroups,
    ::testing::Values(
        GroupCase{"Version2LimitOfTheOwnGroup", "0::/app/run\n", v2Mount,
                  {{"cgroup/app/run", {{"memory.max", "10000000"}, {"memory.current", "4000000"}}},
                   {"cgroup/app", {{"memory.max", "max"}, {"memory.current", "4000000"}}}},
                  6000000},
        GroupCase{"Version2LimitOfAGroupAbove", "0::/app/run\n", v2Mount,
                  {{"cgroup/app/run", {{"memory.max", "max"}, {"memory.current", "100"}}},
                   {"cgroup/app", {{"memory.max", "5000000"}, {"memory.current", "4500000"}}}},
                  500000},
        GroupCase{"Version2GroupOverItsLimitLeavesNothing", "0::/app\n", v2Mount,
                  {{"cgroup/app", {{"memory.max", "1000"}, {"memory.current", "2000"}}}},
                  0},
        GroupCase{"Version2WithoutLimitsLeavesTheSystemFigure", "0::/app\n", v2Mount,
                  {{"cgroup/app", {{"memory.max", "max"}, {"memory.current", "2000"}}}},
                  systemAvailable},
        GroupCase{"Version1MemoryControllerMountedAtItsGroup", "5:cpu:/\n4:memory:/process_api/run7\n0::/\n", v1Mounts,
                  {{"memory", {{"memory.limit_in_bytes", "3000000"}, {"memory.usage_in_bytes", "1000000"}}}},
                  2000000},
        GroupCase{"Version1UnlimitedGroup", "4:memory:/process_api/run7\n", v1Mounts,
                  {{"memory",
                    {{"memory.limit_in_bytes", "9223372036854771712"}, {"memory.usage_in_bytes", "1000000"}}}},
                  systemAvailable},
        GroupCase{"AGroupLargerThanTheSystemLeavesTheSystemFigure", "0::/app\n", v2Mount,
                  {{"cgroup/app", {{"memory.max", "99000000000"}, {"memory.current", "0"}}}},
                  systemAvailable},
        // The page cache on the inactive list is given back before the kernel kills: only
        // the working set counts as used, at every level.
        GroupCase{"Version2InactiveFilePagesCountAsAvailable", "0::/app/run\n", v2Mount,
                  {{"cgroup/app/run",
                    {{"memory.max", "10000000"},
                     {"memory.current", "9000000"},
                     {"memory.stat", "anon 1000000\nfile 8000000\nactive_file 2000000\ninactive_file 6000000"}}},
                   {"cgroup/app",
                    {{"memory.max", "10000000"},
                     {"memory.current", "9500000"},
                     {"memory.stat", "anon 1500000\nactive_file 2000000\ninactive_file 6000000"}}}},
                  6500000},
        GroupCase{"Version1TotalInactiveFilePagesCountAsAvailableNotTheGroupsOwnAlone",
                  "4:memory:/process_api/run7\n", v1Mounts,
                  {{"memory",
                    {{"memory.limit_in_bytes", "50000000"},
                     {"memory.usage_in_bytes", "48000000"},
                     {"memory.stat", "cache 40000000\nrss 8000000\ninactive_file 1000\nactive_file 2000\n"
                                     "total_cache 40000000\ntotal_inactive_file 30000000\ntotal_active_file 10000000"}}}},
                  32000000},
        GroupCase{"InactiveFilePagesBeyondTheUseLeaveTheWholeLimit", "0::/app\n", v2Mount,
                  {{"cgroup/app",
                    {{"memory.max", "5000000"}, {"memory.current", "3000000"}, {"memory.stat", "inactive_file 3000100"}}}},
                  5000000},
        GroupCase{"AStatThatDoesNotTellItsInactiveFilePagesCountsTheWholeUse", "0::/app\n", v2Mount,
                  {{"cgroup/app",
                    {{"memory.max", "5000000"}, {"memory.current", "3000000"}, {"memory.stat", "anon 10\ninactive_file x"}}}},
                  2000000}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Reads the real process; the test relies on the real figure not being exactly 12345.
TEST(AvailableMemory, OfThisProcessIsSomeMemoryAndATestCanSetIt) {
    EXPECT_GT(AvailableMemory(), 0u);
    {
        // The override holds only while `set` lives.
        sysutils::ScopedAvailableMemory set(12345);
        EXPECT_EQ(AvailableMemory(), 12345u);
    }
    // The override ended with its scope.
    EXPECT_NE(AvailableMemory(), 12345u);
}

}  // namespace
