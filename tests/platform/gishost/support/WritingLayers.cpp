/*
 * Builds the sources for tests of layers whose reading would write a file, and the means those
 * tests use to see whether anything was written. layersThatWouldWrite fills one folder with a
 * GeoPackage and a shapefile, virtual layers over them that carry statements or SQL, a GML file,
 * and two GeoPackages put into write-ahead-log mode by the separate writer program. It pairs each
 * source with the refusal or feature count expected of the host. filesIn and differences compare
 * the folder's bytes before and after a read, while FolderWatch reports through inotify the
 * changes a later listing would no longer show.
 */
#include "WritingLayers.h"

#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "LayerFixtures.h"
#include "support/TestFiles.h"

// The calling process's environment, handed unchanged to the spawned writer.
extern char** environ;

namespace testing_support {
namespace {

// Wraps a source in a one-layer OGR virtual data source whose layer is named "x"; `source` and
// `inside` are inserted without escaping, so `inside` must already be valid XML.
std::string virtualLayer(const std::string& source, const std::string& inside) {
    return "<OGRVRTDataSource><OGRVRTLayer name=\"x\"><SrcDataSource>" + source + "</SrcDataSource>" + inside +
           "</OGRVRTLayer></OGRVRTDataSource>";
}

// One open option of the virtual layer's source; the key and value go in unescaped, so a quote or
// "<" in them would break the XML.
std::string openOption(const std::string& key, const std::string& value) {
    return "<OpenOptions><OOI key=\"" + key + "\">" + value + "</OOI></OpenOptions>";
}

}  // namespace

// Throws when the writer cannot be started, does not exit normally, or exits with a status other
// than 0.
void writeLoggedDatabase(const std::string& database, const std::string& statements) {
    std::vector<std::string> arguments{LOGGED_DATABASE_WRITER, database};
    // An empty `statements` adds no argument, so the writer takes its two-argument path and closes
    // with no log left.
    if (!statements.empty()) arguments.push_back(statements);
    std::vector<char*> argv;
    // argv points into the strings of `arguments`, which stay alive until the spawn has copied
    // them; data() gives the mutable char* that posix_spawn takes.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, LOGGED_DATABASE_WRITER, nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("cannot put " + database + " in write-ahead-log mode");
}

std::vector<WritingLayer> layersThatWouldWrite(const std::string& folder) {
    const auto in = [&](const std::string& name) { return folder + "/" + name; };
    // One point with ID 1, so each case that opens expects 1 feature, except the unsaved database,
    // whose logged insert adds a copy with ID 2.
    const FixtureLayer points{"gpkg", "x", wkbPoint, 0, {{"ID", OFTInteger}}, {{"POINT (1 2)", {"1"}}}};
    const std::string database = writeLayer(in("src.gpkg"), points);
    writeLayer(in("x.shp"), {"shp", "x", wkbPoint, 0, {{"ID", OFTInteger}}, {{"POINT (1 2)", {"1"}}}});
    // The opening and closing cases copy to the same file but are expected differently: at opening
    // the host refuses, at closing the layer opens and reads its feature.
    writeFile(in("prelude.vrt"),
              virtualLayer(database, openOption("PRELUDE_STATEMENTS", "VACUUM INTO '" + in("copy.gpkg") + "'")));
    writeFile(in("closing.vrt"),
              virtualLayer(database, openOption("CLOSING_STATEMENTS", "VACUUM INTO '" + in("copy.gpkg") + "'")));
    // The expected refusal is SQLite's own error text, so the statement is expected to fail
    // because the attached file cannot be made.
    writeFile(in("attach.vrt"), virtualLayer(database, openOption("PRELUDE_STATEMENTS",
                                                                   "ATTACH '" + in("attached.db") +
                                                                       "' AS a; CREATE TABLE a.t(v)")));
    writeFile(in("vacuum.vrt"), virtualLayer(database, "<SrcSQL>VACUUM INTO '" + in("copy.gpkg") + "'</SrcSQL>"));
    writeFile(in("dialect.vrt"),
              virtualLayer(in("x.shp"), "<SrcSQL dialect=\"SQLITE\">VACUUM INTO '" + in("copy.db") + "'</SrcSQL>"));
    // "&lt;" is the escaped "<", needed because virtualLayer inserts the SQL as it stands.
    writeFile(in("reading.vrt"),
              virtualLayer(in("x.shp"), "<SrcSQL dialect=\"SQLITE\">SELECT * FROM x WHERE ID &lt; 50</SrcSQL>"));
    writeFile(in("geocode.vrt"),
              virtualLayer(in("x.shp"), "<SrcSQL dialect=\"SQLITE\">SELECT *, ogr_geocode('Paris') AS place FROM x"
                                        "</SrcSQL>"));
    // No .xsd is written beside it, so this case covers the schema file the driver could write; it
    // is expected to open with one feature.
    writeFile(in("points.gml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
              "<ogr:FeatureCollection xmlns:ogr=\"http://ogr.maptools.org/\" xmlns:gml=\"http://www.opengis.net/gml\">\n"
              "<gml:featureMember><ogr:x fid=\"x.0\"><ogr:geometryProperty><gml:Point><gml:coordinates>1,2"
              "</gml:coordinates></gml:Point></ogr:geometryProperty><ogr:ID>1</ogr:ID></ogr:x></gml:featureMember>\n"
              "</ogr:FeatureCollection>\n");
    // Switched to the log and closed cleanly, so no log stays beside it.
    const std::string logged = writeLayer(in("logged.gpkg"), points);
    writeLoggedDatabase(logged, "");
    // Its insert stays in the log, which is left beside the database with its shared-memory file.
    const std::string unsaved = writeLayer(in("unsaved.gpkg"), points);
    writeLoggedDatabase(unsaved, "INSERT INTO x(geom, ID) SELECT geom, ID + 1 FROM x");
    // Each entry is kind, source, refusal and features; a refused case keeps features at 0, and an
    // empty refusal means the source is expected to open.
    return {
        {"a GeoPackage's statements at opening that copy it into a new file", in("prelude.vrt"),
         "it would write " + in("copy.gpkg")},
        {"a GeoPackage's statements at closing that copy it into a new file", in("closing.vrt"), "", 1},
        {"a GeoPackage's statements at opening that make a table in a new database", in("attach.vrt"),
         "sqlite3_exec(ATTACH '" + in("attached.db") + "' AS a; CREATE TABLE a.t(v)) failed: unable to open database: " +
             in("attached.db")},
        {"a virtual layer's SQL that copies its GeoPackage into a new file", in("vacuum.vrt"),
         "it would write " + in("copy.gpkg")},
        {"a virtual layer's SQL in GDAL's SQLite dialect that copies into a new file", in("dialect.vrt"),
         "it would write " + in("copy.db")},
        {"a virtual layer's SQL in GDAL's SQLite dialect that only reads", in("reading.vrt"), "", 1},
        {"a virtual layer's SQL in GDAL's SQLite dialect that geocodes, keeping a cache", in("geocode.vrt"), "", 1},
        {"a GML file without a schema beside it", in("points.gml"), "", 1},
        {"a GeoPackage in write-ahead-log mode without its log", logged, "", 1},
        {"a GeoPackage whose log beside it holds a feature", unsaved, "", 2},
    };
}

std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    // Throws a filesystem_error when `folder` cannot be listed; folders and entries that are not
    // regular files are skipped.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[std::filesystem::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

// A name only in `after` is "made", one in both with other bytes is "changed", one only in
// `before` is "removed"; the maps are ordered, so made and changed lines come by name, then
// removed lines. For example, before {a:"1"} and after {a:"2", b:""} give "changed a\nmade b\n".
std::string differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
    std::string listed;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end()) listed += "made " + name + "\n";
        else if (was->second != bytes) listed += "changed " + name + "\n";
    }
    for (const auto& [name, bytes] : before)
        if (after.count(name) == 0) listed += "removed " + name + "\n";
    return listed;
}

// Non-blocking, so changes() returns once the queue is drained instead of waiting; close-on-exec,
// so spawned programs do not inherit the descriptor.
FolderWatch::FolderWatch(const std::string& folder) : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    constexpr std::uint32_t anyChange =
        IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
    // One watch on the folder itself, so files in its subfolders are not reported.
    if (watch_ < 0 || ::inotify_add_watch(watch_, folder.c_str(), anyChange) < 0)
        throw std::runtime_error("cannot watch " + folder);
}

FolderWatch::~FolderWatch() { ::close(watch_); }

// Reads until read returns no more bytes (EAGAIN on the empty non-blocking queue). One file may
// give several lines: made, written and then closed after writing yields "made x", then "wrote x"
// for each write and again for the close.
std::string FolderWatch::changes() {
    std::string listed;
    // Aligned for inotify_event so that casting the first record is aligned; the kernel pads each
    // name so that the records after it stay aligned.
    alignas(inotify_event) char buffer[16384];
    for (ssize_t size; (size = ::read(watch_, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // An event about the watched folder itself carries no name.
            const std::string name = event->len > 0 ? event->name : "the folder";
            if (event->mask & IN_CREATE) listed += "made " + name + "\n";
            if (event->mask & (IN_MODIFY | IN_CLOSE_WRITE)) listed += "wrote " + name + "\n";
            if (event->mask & IN_DELETE) listed += "removed " + name + "\n";
            if (event->mask & (IN_MOVED_FROM | IN_MOVED_TO)) listed += "renamed " + name + "\n";
            if (event->mask & IN_ATTRIB) listed += "changed the attributes of " + name + "\n";
            // Each record is the fixed header followed by `len` bytes of padded name.
            at += sizeof(inotify_event) + event->len;
        }
    }
    return listed;
}

}  // namespace testing_support
