#pragma once
// Data sources whose layer makes SQLite itself open a file: a GeoPackage named by a
// database address, a GeoPackage's write-ahead log and shared-memory file (named directly
// and through a virtual layer), and a database that a GeoPackage's statements at opening
// attach. Each reaches one file that only SQLite opens, so that a test can put something
// else in its place, or swap it at the moment SQLite opens it.
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct SqliteRoute {
    std::string kind;     // what the case shows
    std::string source;   // the data source to open
    std::string reached;  // the file SQLite opens through it
    // Why the host refuses the source when `reached` is a pipe: "it reads <reached>, which is
    // a pipe", or, for a file beside a GeoPackage named directly, "the file beside it,
    // <reached>, which is a pipe", as the host looks at those before GDAL opens anything.
    std::string pipeRefusal;
    int features = 0;  // the features the layer has when `reached` is the real file
};

// Every route, in `folder`; `makeReached` makes the file each one reaches (the real one,
// with writeSqliteReachedFile, or something in its place), once for each, after the files
// the routes read on the way are written.
std::vector<SqliteRoute> sqliteRoutes(const std::string& folder,
                                      const std::function<void(const std::string& path)>& makeReached);

// Writes the real file at `path`, one that sqliteRoutes() reaches.
void writeSqliteReachedFile(const std::string& path);

}  // namespace testing_support
