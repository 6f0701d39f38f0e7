#pragma once
// Another program that writes a database while a test reads it, as a program that has a
// GeoPackage open for editing would (write_database_meanwhile): the test says what it
// writes, and when.
#include <sys/types.h>

#include <string>

namespace testing_support {

class DatabaseWriter {
public:
    // Starts the program on the database (a GeoPackage in write-ahead-log mode) at
    // `database`, whose table `table` has a column "generation", and waits until it has
    // the database open. Throws when it cannot.
    DatabaseWriter(const std::string& database, const std::string& table);
    // Tells the program to quit and waits for it.
    ~DatabaseWriter();
    DatabaseWriter(const DatabaseWriter&) = delete;
    DatabaseWriter& operator=(const DatabaseWriter&) = delete;

    // Has the program do `command` ("update 3", "restart", "truncate"), and returns its
    // answer once it is done: "ok", "busy" (a checkpoint that readers kept from
    // finishing) or "failed: why".
    std::string ask(const std::string& command);

private:
    std::string answer();
    void stop();

    pid_t child_ = -1;
    int commands_ = -1;
    int answers_ = -1;
    std::string pending_;
};

}  // namespace testing_support
