// Writes a SQLite database (a GeoPackage) in write-ahead-log mode while a test reads it,
// as another program that has the database open for editing would: one command a line
// on its standard input, each answered on its standard output once it is done.
//
//     write_database_meanwhile DATABASE TABLE
//
//     update N      sets the column "generation" of every row of TABLE to N, in one transaction
//     restart       copies the log into the database and starts it anew (a RESTART checkpoint)
//     truncate      the same, then empties the log (a TRUNCATE checkpoint)
//     quit
//
// The answer is "ok" or "busy" (a checkpoint that readers kept from finishing, as they
// may), or "failed: why". It opens the database at once, and so keeps its shared-memory
// file in use, and the log's checkpoints wait for no reader. The database's triggers are
// dropped first, since those of a GeoPackage call functions that only GDAL defines.
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "SqliteStatements.h"

namespace {

std::string run(sqlite3* database, const std::string& statements) {
    const std::string failure = testing_support::failureOf(database, statements);
    return failure.empty() ? "ok" : "failed: " + failure;
}

std::string checkpoint(sqlite3* database, int mode) {
    const int result = sqlite3_wal_checkpoint_v2(database, nullptr, mode, nullptr, nullptr);
    if (result == SQLITE_OK) return "ok";
    if (result == SQLITE_BUSY) return "busy";
    return std::string("failed: ") + sqlite3_errmsg(database);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_database_meanwhile DATABASE TABLE\n");
        return 2;
    }
    sqlite3* database = nullptr;
    if (sqlite3_open(argv[1], &database) != SQLITE_OK) {
        std::fprintf(stderr, "write_database_meanwhile: cannot open %s\n", argv[1]);
        return 1;
    }
    const std::string table = argv[2];
    std::string started = run(database, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0");
    for (const std::string& drop : testing_support::droppingTriggers(database))
        if (started == "ok") started = run(database, drop);
    std::cout << started << std::endl;
    for (std::string command; started == "ok" && std::getline(std::cin, command);) {
        std::string answer;
        if (command.rfind("update ", 0) == 0)
            answer = run(database, "UPDATE \"" + table + "\" SET generation = " + command.substr(7));
        else if (command == "restart") answer = checkpoint(database, SQLITE_CHECKPOINT_RESTART);
        else if (command == "truncate") answer = checkpoint(database, SQLITE_CHECKPOINT_TRUNCATE);
        else if (command == "quit") break;
        else answer = "failed: no such command: " + command;
        std::cout << answer << std::endl;
    }
    sqlite3_close(database);
    return started == "ok" ? 0 : 1;
}
