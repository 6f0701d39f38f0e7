// SQLite's files, confined: every file SQLite opens for a layer (a database named by an
// address, one a GeoPackage's statements attach, a GeoPackage's log and shared-memory
// file) is read when it is a real one, refused naming it when it is a pipe or a kernel
// file, and read as the very file that was checked when its name is swapped for a pipe
// as SQLite opens it; a log that is there but cannot be read is refused with the reason;
// no other of SQLite's file layers can be named, nor a database be read without its
// locks, and temporary files stay where the host puts them. A GeoPackage that another program writes while the host reads it is read as
// one state of it, or refused naming the writer, never in part.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "DatabaseWriter.h"
#include "LayerFixtures.h"
#include "ModelRefusals.h"
#include "SqliteRoutes.h"
#include "WritingLayers.h"
#include "com/Error.h"
#include "gishost/model/ConfinedSqliteFiles.h"
#include "gishost/model/FeatureTable.h"
#include "gishost/model/HostModel.h"
#include "support/TestFiles.h"
#include "sysutils/NonRegularFiles.h"

namespace {

using namespace gishost;
using testing_support::refusalOf;
using testing_support::TemporaryFolder;

// The number of features the model reads from `source`, or -1.
int featuresOf(const std::string& source) {
    try {
        return static_cast<int>(model::FeatureTable::open(source, "")->records().size());
    } catch (const com::Error&) {
        return -1;
    }
}

std::string virtualLayerWithPrelude(const std::string& source, const std::string& statements) {
    return "<OGRVRTDataSource><OGRVRTLayer name=\"x\"><SrcDataSource>" + source +
           "</SrcDataSource><OpenOptions><OOI key=\"PRELUDE_STATEMENTS\">" + statements +
           "</OOI></OpenOptions></OGRVRTLayer></OGRVRTDataSource>";
}

const testing_support::FixtureLayer onePoint{"gpkg", "x", wkbPoint, 0, {{"ID", OFTInteger}}, {{"POINT (1 2)", {"1"}}}};

TEST(ConfinedSqliteFiles, ReadsEveryFileSqliteOpensForALayerWhenItIsARealOne) {
    TemporaryFolder folder;
    for (const auto& route : testing_support::sqliteRoutes(folder.path().string(),
                                                           testing_support::writeSqliteReachedFile)) {
        EXPECT_EQ(refusalOf(route.source), "opened") << route.kind;
        EXPECT_EQ(featuresOf(route.source), route.features) << route.kind;
    }
}

TEST(ConfinedSqliteFiles, RefusesAPipeInPlaceOfAFileSqliteOpensAndNamesIt) {
    TemporaryFolder folder;
    // Every reader finds a writer, so that a SQLite that opened a pipe would fail instead of waiting.
    std::vector<std::unique_ptr<testing_support::NamedPipe>> pipes;
    const auto routes = testing_support::sqliteRoutes(folder.path().string(), [&](const std::string& path) {
        pipes.push_back(std::make_unique<testing_support::NamedPipe>(path, "", /*everyReader=*/true));
    });
    for (const auto& route : routes) EXPECT_EQ(refusalOf(route.source), route.pipeRefusal) << route.kind;
}

// Exchanges the name `reached` with a pipe the first time a reader has checked what the
// name leads to and is about to open it: a reader that opened by the name would open the pipe.
struct SwapAtOpen {
    std::string reached;
    std::string pipe;
    int swaps = 0;

    static void swap(const char* path, sysutils::ScopedOpenForReadingHook::Moment moment, void* context) {
        auto* self = static_cast<SwapAtOpen*>(context);
        if (self->swaps > 0 || self->reached != path || moment != sysutils::ScopedOpenForReadingHook::Moment::Checked)
            return;
        if (::renameat2(AT_FDCWD, self->reached.c_str(), AT_FDCWD, self->pipe.c_str(), RENAME_EXCHANGE) == 0)
            ++self->swaps;
    }
    void undo() const {
        if (swaps > 0) ::renameat2(AT_FDCWD, reached.c_str(), AT_FDCWD, pipe.c_str(), RENAME_EXCHANGE);
    }
};

TEST(ConfinedSqliteFiles, ReadsTheFileItCheckedWhenItsNameIsSwappedForAPipeAsSqliteOpensIt) {
    TemporaryFolder folder;
    // The pipes wait in a folder of their own, where the host looks at nothing.
    const std::string waiting = folder.pathOf("waiting");
    std::filesystem::create_directory(waiting);
    const auto pipeFor = [&](const std::string& path) {
        return waiting + "/" + std::filesystem::path(path).filename().string();
    };
    std::vector<std::unique_ptr<testing_support::NamedPipe>> pipes;
    const auto routes = testing_support::sqliteRoutes(folder.path().string(), [&](const std::string& path) {
        testing_support::writeSqliteReachedFile(path);
        // The writer opens the pipe by a name that is never exchanged, lest it write into the file.
        pipes.push_back(
            std::make_unique<testing_support::NamedPipe>(pipeFor(path) + ".writer", "", /*everyReader=*/true));
        std::filesystem::create_hard_link(pipes.back()->path(), pipeFor(path));
    });
    for (const auto& route : routes) {
        SwapAtOpen swap{route.reached, pipeFor(route.reached)};
        {
            const sysutils::ScopedOpenForReadingHook hook(&SwapAtOpen::swap, &swap);
            EXPECT_EQ(refusalOf(route.source), "opened") << route.kind;
        }
        EXPECT_EQ(swap.swaps, 1) << route.kind;
        struct stat status {};
        EXPECT_TRUE(::stat(route.reached.c_str(), &status) == 0 && S_ISFIFO(status.st_mode)) << route.kind;
        swap.undo();
    }
}

TEST(ConfinedSqliteFiles, RefusesAKernelFileThatWouldHoldTheReadAndALogThatIsALinkToOne) {
    const std::string kernelLog = "/proc/kmsg";
    if (!std::filesystem::exists(kernelLog)) GTEST_SKIP() << "no " << kernelLog;
    TemporaryFolder folder;
    const std::string source = testing_support::writeLayer(folder.pathOf("src.gpkg"), onePoint);
    const std::string logged = testing_support::writeLayer(folder.pathOf("logged.gpkg"), onePoint);
    testing_support::writeLoggedDatabase(logged);
    std::filesystem::create_symlink(kernelLog, logged + "-wal");
    const std::string attaching =
        folder.write("attaching.vrt", virtualLayerWithPrelude(source, "ATTACH '" + kernelLog + "' AS k"));
    const std::string throughLog = folder.write(
        "through-log.vrt", "<OGRVRTDataSource><OGRVRTLayer name=\"x\"><SrcDataSource>" + logged +
                          "</SrcDataSource></OGRVRTLayer></OGRVRTDataSource>");
    const std::string kernelFile = "it reads " + kernelLog + ", which is a file of the kernel's proc file system";
    const struct Case {
        const char* kind;
        std::string source;
        std::string refusal;
    } cases[] = {
        {"a kernel file named by a database address", "SQLite:file:" + kernelLog, kernelFile},
        {"a kernel file that a GeoPackage's statements attach", attaching, kernelFile},
        {"a GeoPackage's log that is a link to a kernel file", throughLog,
         "it reads " + logged + "-wal, which is a symbolic link"},
    };
    for (const Case& test : cases) EXPECT_EQ(refusalOf(test.source), test.refusal) << test.kind;
}

TEST(ConfinedSqliteFiles, SaysWhyALogBesideAGeoPackageCannotBeRead) {
    TemporaryFolder folder;
    const std::string other = testing_support::writeLayer(folder.pathOf("other.gpkg"), onePoint);
    testing_support::writeLoggedDatabase(other, "INSERT INTO x(geom, ID) SELECT geom, ID + 1 FROM x");
    const struct Case {
        const char* kind;
        std::string name;
        std::function<void(const std::string& log)> make;
        std::string why;
    } cases[] = {
        {"a link to a real log", "linked.gpkg",
         [&](const std::string& log) { std::filesystem::create_symlink(other + "-wal", log); }, "is a symbolic link"},
        {"a link to nothing", "dangling.gpkg",
         [&](const std::string& log) { std::filesystem::create_symlink(folder.pathOf("nothing"), log); },
         "is a symbolic link"},
        {"a folder", "folder.gpkg", [](const std::string& log) { std::filesystem::create_directory(log); },
         "cannot be read: is a directory"},
    };
    for (const Case& test : cases) {
        const std::string database = testing_support::writeLayer(folder.pathOf(test.name), onePoint);
        testing_support::writeLoggedDatabase(database);
        test.make(database + "-wal");
        EXPECT_EQ(refusalOf(database), "it reads " + database + "-wal, which " + test.why) << test.kind;
    }
}

TEST(ConfinedSqliteFiles, OpensNothingWithAnotherOfSqlitesFileLayersOrWithoutLocksAndMakesNothingForOne) {
    TemporaryFolder folder;
    const std::string path = folder.path().string();
    const std::string source = testing_support::writeLayer(folder.pathOf("src.gpkg"), onePoint);
    const std::string other = testing_support::writeLayer(folder.pathOf("other.gpkg"), onePoint);
    const auto attaching = [&](const std::string& name, const std::string& address) {
        return folder.write(name, virtualLayerWithPrelude(source, "ATTACH '" + address + "' AS b"));
    };
    const auto refused = [&](const std::string& layer) {
        return "it would open " + other + " with SQLite's file layer " + layer + ", which the host does not use";
    };
    const std::string unlocked = "it would read " + other + " without locking it against another program that writes it";
    const struct Case {
        const char* kind;
        std::string source;
        std::string refusal;  // empty: it opens
    } cases[] = {
        {"a database address naming the layer that locks with a folder", "SQLite:file:" + other + "?vfs=unix-dotfile",
         refused("unix-dotfile")},
        {"a database address naming the layer that locks for one program", "SQLite:file:" + other + "?vfs=unix-excl",
         refused("unix-excl")},
        {"a database address naming the layer that never locks", "SQLite:file:" + other + "?vfs=unix-none",
         refused("unix-none")},
        {"a database that a GeoPackage's statements attach with the layer that locks with a folder",
         attaching("dotfile.vrt", "file:" + other + "?vfs=unix-dotfile&amp;mode=ro"), refused("unix-dotfile")},
        {"a database in memory that a GeoPackage's statements attach", attaching("memory.vrt", "file:b?vfs=memdb"),
         ""},
        {"a database address naming the host's own layer", "SQLite:file:" + other + "?vfs=unix", ""},
        {"a database address asking SQLite to take no lock", "SQLite:file:" + other + "?nolock=1", unlocked},
        {"a database address asking SQLite to take the database for unchanging",
         "SQLite:file:" + other + "?immutable=1", unlocked},
        {"a GeoPackage opened with GDAL's option to take it for unchanging",
         folder.write("immutable.vrt", "<OGRVRTDataSource><OGRVRTLayer name=\"x\"><SrcDataSource>" + other +
                                           "</SrcDataSource><OpenOptions><OOI key=\"IMMUTABLE\">YES</OOI>"
                                           "</OpenOptions></OGRVRTLayer></OGRVRTDataSource>"),
         unlocked},
    };
    const auto files = testing_support::filesIn(path);
    testing_support::FolderWatch watch(path);
    for (const Case& test : cases) {
        EXPECT_EQ(refusalOf(test.source), test.refusal.empty() ? "opened" : test.refusal) << test.kind;
        EXPECT_EQ(watch.changes(), "") << test.kind;
    }
    EXPECT_EQ(testing_support::differences(files, testing_support::filesIn(path)), "");
}

// The folder SQLite would put its temporary files in, as the host chooses it at start.
std::string temporaryFolder() {
    const char* const candidates[] = {std::getenv("SQLITE_TMPDIR"), std::getenv("TMPDIR"), "/var/tmp", "/usr/tmp",
                                      "/tmp"};
    for (const char* folder : candidates)
        if (folder != nullptr && folder[0] == '/' && std::filesystem::is_directory(folder) &&
            ::access(folder, W_OK | X_OK) == 0)
            return folder;
    return {};
}

TEST(ConfinedSqliteFiles, KeepsSqlitesTemporaryFilesWhereTheHostPutsThemWhateverALayerSays) {
    TemporaryFolder folder;
    const std::string elsewhere = folder.pathOf("elsewhere");
    std::filesystem::create_directory(elsewhere);
    const std::string source = testing_support::writeLayer(folder.pathOf("src.gpkg"), onePoint);
    // A temporary table too large for the little memory SQLite may keep it in: a temporary file.
    const std::string layer = folder.write(
        "temporary.vrt",
        virtualLayerWithPrelude(source, "PRAGMA temp_store_directory = '" + elsewhere +
                                            "'; PRAGMA temp.cache_size = 2; CREATE TEMP TABLE t AS WITH RECURSIVE "
                                            "c(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM c WHERE k &lt; 100) "
                                            "SELECT k, zeroblob(4000) AS b FROM c"));
    testing_support::FolderWatch watchElsewhere(elsewhere);
    testing_support::FolderWatch watchTemporary(temporaryFolder());
    EXPECT_EQ(refusalOf(layer), "opened");
    EXPECT_EQ(watchElsewhere.changes(), "");
    const std::string temporaryChanges = watchTemporary.changes();
    EXPECT_NE(temporaryChanges.find("made etilqs_"), std::string::npos);
    EXPECT_NE(temporaryChanges.find("removed etilqs_"), std::string::npos);
}

// A GeoPackage of 3,000 points whose column "generation" each transaction of a writer
// sets to one value for all of them.
std::string writeGenerations(const std::string& path) {
    testing_support::FixtureLayer layer{"gpkg", "x", wkbPoint, 0, {{"ID", OFTInteger}, {"generation", OFTInteger}}, {}};
    for (int k = 0; k < 3000; ++k) layer.features.push_back({"POINT (" + std::to_string(k) + " 0)", {std::to_string(k), "0"}});
    testing_support::writeLayer(path, layer);
    return path;
}

// What the model reads of `source`: the generation of every feature, or why it refuses
// it. `whileRead` is made once the layer's fields are read, and lives while its features are.
template <typename WhileRead>
std::variant<std::vector<int>, std::string> generationsOf(const std::string& source, WhileRead whileRead) {
    try {
        const auto table = model::FeatureTable::open(source, "");
        std::vector<int> generations;
        [[maybe_unused]] const auto meanwhile = whileRead();
        for (const model::FeatureRecord& record : table->records())
            generations.push_back(com::toLong(record.attributes.at(1)));
        return generations;
    } catch (const com::Error& error) {
        const std::string start = "The data source " + source + " cannot be read: ";
        return error.Description.rfind(start, 0) == 0 ? error.Description.substr(start.size()) : error.Description;
    }
}

// Has a writer write the database every `every` reads of it: starts it at the first, then
// updates every row and copies the log into the database, restarting or emptying the log,
// by turns.
struct WriteWhileRead {
    WriteWhileRead(std::string path, std::unique_ptr<testing_support::DatabaseWriter>& kept)
        : database(std::move(path)), writer(&kept) {}

    std::string database;
    std::unique_ptr<testing_support::DatabaseWriter>* writer;
    int every = 8;
    int reads = 0;
    int generation = 1;
    std::vector<std::string> answers;

    static void write(const char* path, void* context) {
        auto* self = static_cast<WriteWhileRead*>(context);
        if (self->database != path || ++self->reads % self->every != 0) return;
        if (!*self->writer) *self->writer = std::make_unique<testing_support::DatabaseWriter>(self->database, "x");
        self->answers.push_back((*self->writer)->ask("update " + std::to_string(++self->generation)));
        self->answers.push_back((*self->writer)->ask(self->generation % 2 == 0 ? "restart" : "truncate"));
    }
};

TEST(ConfinedSqliteFiles, ReadsOneStateOfAGeoPackageThatAnotherProgramWritesMeanwhileOrRefusesIt) {
    const struct Case {
        const char* kind;
        bool writerFirst;              // the writer has the database open before the host reads it
        bool logLeftBeside;            // a log holding generation 1, and its shared-memory file, are beside it
        bool refused;                  // the host refuses it, naming the writer
    } cases[] = {
        {"another program has it open and writes it", true, false, false},
        {"its shared-memory file is there, no program has it open, and one starts to write it", false, true, false},
        {"it has no shared-memory file and a program starts to write it", false, false, true},
    };
    for (const Case& test : cases) {
        TemporaryFolder folder;
        const std::string database = writeGenerations(folder.pathOf("generations.gpkg"));
        testing_support::writeLoggedDatabase(database, test.logLeftBeside ? "UPDATE x SET generation = 1" : "");
        std::unique_ptr<testing_support::DatabaseWriter> writer;
        if (test.writerFirst) {
            writer = std::make_unique<testing_support::DatabaseWriter>(database, "x");
            ASSERT_EQ(writer->ask("update 1"), "ok") << test.kind;
        }
        WriteWhileRead meanwhile(database, writer);
        const auto read = generationsOf(database, [&] {
            return std::make_unique<model::gdal::ScopedDatabaseReadHook>(&WriteWhileRead::write, &meanwhile);
        });
        EXPECT_GE(meanwhile.generation, test.refused ? 2 : 4) << test.kind << ": the writer wrote too little meanwhile";
        for (const std::string& answer : meanwhile.answers)
            EXPECT_TRUE(answer == "ok" || answer == "busy") << test.kind << ": " << answer;
        if (test.refused) {
            EXPECT_EQ(std::get_if<std::string>(&read) != nullptr ? std::get<std::string>(read) : "read",
                      "another program is writing " + database)
                << test.kind;
            continue;
        }
        // A checkpoint the host's read kept from finishing: the writer wrote while the host read.
        EXPECT_NE(std::find(meanwhile.answers.begin(), meanwhile.answers.end(), "busy"), meanwhile.answers.end())
            << test.kind;
        ASSERT_TRUE(std::holds_alternative<std::vector<int>>(read)) << test.kind << ": " << std::get<std::string>(read);
        const std::vector<int>& generations = std::get<std::vector<int>>(read);
        ASSERT_EQ(generations.size(), 3000u) << test.kind;
        EXPECT_EQ(std::count(generations.begin(), generations.end(), generations.front()), 3000) << test.kind;
        EXPECT_GE(generations.front(), 1) << test.kind;
    }
}

TEST(ConfinedSqliteFiles, ReadsAGeoPackageThatAnotherProgramHasOpenWithoutChangingAByteOfItsFiles) {
    TemporaryFolder folder;
    const std::string path = folder.path().string();
    const std::string database = writeGenerations(folder.pathOf("generations.gpkg"));
    testing_support::writeLoggedDatabase(database);
    testing_support::DatabaseWriter writer(database, "x");
    ASSERT_EQ(writer.ask("update 1"), "ok");
    // The writer keeps the database, its log and its shared-memory file open, and is idle.
    const auto files = testing_support::filesIn(path);
    ASSERT_EQ(files.count("generations.gpkg-shm"), 1u);
    testing_support::FolderWatch watch(path);
    const auto read = generationsOf(database, [] { return 0; });
    ASSERT_TRUE(std::holds_alternative<std::vector<int>>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<std::vector<int>>(read).front(), 1);
    EXPECT_EQ(watch.changes(), "");
    EXPECT_EQ(testing_support::differences(files, testing_support::filesIn(path)), "");
}

// The same, with the writer writing without pause, at whatever moments it comes to.
TEST(ConfinedSqliteFiles, ReadsOneStateOfAGeoPackageEachTimeWhileAnotherProgramWritesItWithoutPause) {
    TemporaryFolder folder;
    const std::string database = writeGenerations(folder.pathOf("generations.gpkg"));
    testing_support::writeLoggedDatabase(database);
    testing_support::DatabaseWriter writer(database, "x");
    std::atomic<bool> reading{true};
    std::atomic<int> generation{0};
    std::thread writing([&] {
        while (reading) {
            const int next = generation + 1;
            const std::string updated = writer.ask("update " + std::to_string(next));
            const std::string copied = writer.ask(next % 2 == 0 ? "restart" : "truncate");
            if (updated != "ok" || (copied != "ok" && copied != "busy")) ADD_FAILURE() << updated << ", " << copied;
            generation = next;
        }
    });
    for (int k = 0; k < 20; ++k) {
        const int before = generation;
        const auto read = generationsOf(database, [] { return 0; });
        ASSERT_TRUE(std::holds_alternative<std::vector<int>>(read)) << std::get<std::string>(read);
        const std::vector<int>& generations = std::get<std::vector<int>>(read);
        ASSERT_EQ(generations.size(), 3000u);
        EXPECT_EQ(std::count(generations.begin(), generations.end(), generations.front()), 3000);
        EXPECT_GE(generations.front(), before);
    }
    reading = false;
    writing.join();
    EXPECT_GE(generation, 20);
}

}  // namespace
