/*
 * Builds the cases in which SQLite itself opens the file a layer reaches, and writes the real form
 * of each reached file. sqliteRoutes writes a one-point GeoPackage to read and two GeoPackages in
 * write-ahead-log mode. It calls makeReached for the four reached files once their databases
 * exist, then writes virtual layers over them. writeSqliteReachedFile chooses by suffix: a "-wal"
 * path rewrites its database with the second feature left in the log, a "-shm" path becomes an
 * empty file, and any other path becomes the one-point GeoPackage.
 */
#include "SqliteRoutes.h"

#include <filesystem>

#include "LayerFixtures.h"
#include "WritingLayers.h"
#include "support/TestFiles.h"

namespace testing_support {
namespace {

// A GeoPackage layer x with one point whose ID is 1; secondFeature copies it with ID 2.
const FixtureLayer onePoint{"gpkg", "x", wkbPoint, 0, {{"ID", OFTInteger}}, {{"POINT (1 2)", {"1"}}}};

// What a program that has not yet copied its log into the database leaves: a second
// feature, in the log.
const char* const secondFeature = "INSERT INTO x(geom, ID) SELECT geom, ID + 1 FROM x";

// inside goes after the source element within the layer, which is where the attaching case puts
// its open options.
std::string virtualLayer(const std::string& source, const std::string& inside = {}) {
    return "<OGRVRTDataSource><OGRVRTLayer name=\"x\"><SrcDataSource>" + source + "</SrcDataSource>" + inside +
           "</OGRVRTLayer></OGRVRTDataSource>";
}

bool endsWith(const std::string& text, const std::string& end) {
    // The size check comes first so that text.size() - end.size() cannot wrap around.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void writeSqliteReachedFile(const std::string& path) {
    if (endsWith(path, "-wal")) {
        // Dropping the four characters of -wal gives the database the log belongs to, so
        // logged.gpkg-wal gives logged.gpkg.
        writeLoggedDatabase(path.substr(0, path.size() - 4), secondFeature);
    } else if (endsWith(path, "-shm")) {
        // No program keeps it: SQLite reads the log without it, whatever it holds.
        writeFile(path, "");
    } else {
        writeLayer(path, onePoint);
    }
}

std::vector<SqliteRoute> sqliteRoutes(const std::string& folder,
                                      const std::function<void(const std::string& path)>& makeReached) {
    const auto in = [&](const std::string& name) { return folder + "/" + name; };
    const std::string source = writeLayer(in("src.gpkg"), onePoint);
    // A GeoPackage in write-ahead-log mode whose log is the reached file, and one whose log
    // is there, with its shared-memory file the reached one.
    const std::string logged = writeLayer(in("logged.gpkg"), onePoint);
    writeLoggedDatabase(logged);
    const std::string shared = writeLayer(in("shared.gpkg"), onePoint);
    writeLoggedDatabase(shared, secondFeature);
    // The shared-memory file is removed so that makeReached is the one to create it. The log still
    // holds the second feature, which is why these routes expect two features.
    std::filesystem::remove(shared + "-shm");

    const std::string addressed = in("addressed.gpkg");
    const std::string attached = in("attached.gpkg");
    // makeReached runs only after logged.gpkg and shared.gpkg are written, because the real -wal
    // file is made by rewriting its database.
    for (const std::string& reached : {addressed, attached, logged + "-wal", shared + "-shm"}) makeReached(reached);
    writeFile(in("attaching.vrt"),
              virtualLayer(source, "<OpenOptions><OOI key=\"PRELUDE_STATEMENTS\">ATTACH '" + attached +
                                       "' AS a</OOI></OpenOptions>"));
    writeFile(in("through-log.vrt"), virtualLayer(logged));
    writeFile(in("through-shared-memory.vrt"), virtualLayer(shared));
    // Sources that name a GeoPackage directly get the file-beside-it wording, and the others get
    // the it-reads wording, as SqliteRoute describes.
    const auto pipe = [](const std::string& path) { return "it reads " + path + ", which is a pipe"; };
    const auto besidePipe = [](const std::string& path) { return "the file beside it, " + path + ", which is a pipe"; };
    // The feature count is 1 where the reached file is a plain one-point GeoPackage, and 2 where a
    // log holding secondFeature is read.
    return {
        {"a GeoPackage named by a database address", "SQLite:file:" + addressed, addressed, pipe(addressed), 1},
        {"a database that a GeoPackage's statements at opening attach", in("attaching.vrt"), attached, pipe(attached),
         1},
        {"a GeoPackage's log", logged, logged + "-wal", besidePipe(logged + "-wal"), 2},
        {"a GeoPackage's log, read through a virtual layer", in("through-log.vrt"), logged + "-wal", pipe(logged + "-wal"),
         2},
        {"a GeoPackage's shared-memory file", shared, shared + "-shm", besidePipe(shared + "-shm"), 2},
        {"a GeoPackage's shared-memory file, read through a virtual layer", in("through-shared-memory.vrt"), shared + "-shm",
         pipe(shared + "-shm"), 2},
    };
}

}  // namespace testing_support
