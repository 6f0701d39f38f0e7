/*
 * Runs the helper program named by DATABASE_WRITER_MEANWHILE as a child, with its standard input
 * and output on two pipes: one command line goes in and one answer line comes out per request. The
 * constructor spawns it with the database and table as arguments and waits for its first line,
 * which must be "ok". ask() writes a command and reads the next answer through answer(), which
 * keeps any bytes read past a newline in pending_ for the next call. stop() closes both pipe ends,
 * which ends the child's input, then reaps the child; the destructor and a failed start both go
 * through it.
 */
#include "DatabaseWriter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace testing_support {

DatabaseWriter::DatabaseWriter(const std::string& database, const std::string& table) {
    // A writer that ended fails what is asked of it instead of ending the test.
    std::signal(SIGPIPE, SIG_IGN);
    int toChild[2];
    int fromChild[2];
    // O_CLOEXEC keeps these ends out of the child, except the two that dup2 puts on its standard
    // input and output. Without it, the child's own copy of the write end would keep its input
    // open after stop().
    if (::pipe2(toChild, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        throw std::runtime_error("cannot make a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::vector<std::string> arguments{DATABASE_WRITER_MEANWHILE, database, table};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&child_, DATABASE_WRITER_MEANWHILE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    commands_ = toChild[1];
    answers_ = fromChild[0];
    // A failed spawn leaves no child to wait for, so stop() skips waitpid.
    if (spawned != 0) child_ = -1;
    // The first line the program writes reports whether it has the database open.
    const std::string started = spawned == 0 ? answer() : "cannot start it";
    if (started != "ok") {
        stop();
        throw std::runtime_error("cannot write " + database + " meanwhile: " + started);
    }
}

DatabaseWriter::~DatabaseWriter() { stop(); }

// The end of its commands has the program close the database and quit.
void DatabaseWriter::stop() {
    if (commands_ >= 0) ::close(commands_);
    commands_ = -1;
    if (answers_ >= 0) ::close(answers_);
    answers_ = -1;
    int status = 0;
    if (child_ > 0) ::waitpid(child_, &status, 0);
    child_ = -1;
}

std::string DatabaseWriter::ask(const std::string& command) {
    const std::string line = command + "\n";
    // A short write counts as failure. With SIGPIPE ignored, writing after the program ended
    // returns an error here instead of ending the test.
    if (::write(commands_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        throw std::runtime_error("cannot tell the writer to " + command);
    return answer();
}

std::string DatabaseWriter::answer() {
    for (;;) {
        // Lines already read are served first: if one read brought two answers, the second waits
        // in pending_ for the next call.
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        char buffer[256];
        const ssize_t read = ::read(answers_, buffer, sizeof buffer);
        if (read < 0 && errno == EINTR) continue;
        // End of file or a read error means the program is gone, and this is returned as an answer
        // rather than thrown.
        if (read <= 0) return "failed: the writer ended";
        pending_.append(buffer, static_cast<std::size_t>(read));
    }
}

}  // namespace testing_support
