// Puts a SQLite database (a GeoPackage) in write-ahead-log mode, as a program that writes
// it would, for tests of reading such a database. In a process of its own, since a test
// process that has read a layer lets SQLite write no file.
//
//     write_logged_database DATABASE [STATEMENTS]
//
// Without STATEMENTS the database is switched to the log and closed cleanly: no log is
// left beside it. With STATEMENTS they are run after the switch and left in the log: the
// log and its shared-memory index stay beside the database, as a writer that has not yet
// copied its log into the database leaves them. The database's triggers are dropped
// first, since those of a GeoPackage call functions that only GDAL defines.
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "SqliteStatements.h"

namespace {

bool run(sqlite3* database, const std::string& statements) {
    const std::string failure = testing_support::failureOf(database, statements);
    if (failure.empty()) return true;
    std::fprintf(stderr, "write_logged_database: %s: %s\n", statements.c_str(), failure.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: write_logged_database DATABASE [STATEMENTS]\n");
        return 2;
    }
    sqlite3* database = nullptr;
    if (sqlite3_open(argv[1], &database) != SQLITE_OK) {
        std::fprintf(stderr, "write_logged_database: cannot open %s\n", argv[1]);
        return 1;
    }
    bool done = run(database, "PRAGMA journal_mode=WAL");
    if (done && argc == 3) {
        int off = 0;
        sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &off);
        done = run(database, "PRAGMA wal_autocheckpoint=0");
        for (const std::string& drop : testing_support::droppingTriggers(database)) done = done && run(database, drop);
        done = done && run(database, argv[2]);
    }
    sqlite3_close(database);
    return done ? 0 : 1;
}
