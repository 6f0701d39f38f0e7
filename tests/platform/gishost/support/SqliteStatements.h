#pragma once
// What the test programs that write a database (write_logged_database,
// write_database_meanwhile) share: running statements and finding the triggers to drop,
// since those of a GeoPackage call functions that only GDAL defines.
#include <sqlite3.h>

#include <string>
#include <vector>

namespace testing_support {

// Runs `statements` on `database`: empty when they succeed, else why they failed.
inline std::string failureOf(sqlite3* database, const std::string& statements) {
    char* error = nullptr;
    if (sqlite3_exec(database, statements.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return {};
    std::string why = error != nullptr ? error : sqlite3_errmsg(database);
    sqlite3_free(error);
    return why.empty() ? "failed" : why;
}

// The statements that drop every trigger of `database`.
inline std::vector<std::string> droppingTriggers(sqlite3* database) {
    std::vector<std::string> statements;
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT name FROM sqlite_master WHERE type = 'trigger'", -1, &query, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(query) == SQLITE_ROW)
            statements.push_back("DROP TRIGGER \"" +
                                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(query, 0))) + "\"");
    sqlite3_finalize(query);
    return statements;
}

}  // namespace testing_support
