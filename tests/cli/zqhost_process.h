// Runs the built zqhost binary as a child process and collects what it
// printed and how it ended.
#ifndef TESTS_CLI_ZQHOST_PROCESS_H
#define TESTS_CLI_ZQHOST_PROCESS_H

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace clitest {

struct RunOptions {
    std::map<std::string, std::string> environment;  // set in the child, on top of the parent's
    std::vector<std::string> unsetEnvironment;
    std::string standardInput;
    std::optional<long> fileSizeLimit;               // bytes; writes beyond fail as on a full disk
    bool dropToNobody = false;                       // run as uid/gid 65534 when started as root
    std::filesystem::path workingDirectory;          // empty: the parent's
};

struct RunResult {
    int status = -1;      // exit status; -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

std::filesystem::path zqhostBinary();

RunResult runZqhost(const std::vector<std::string>& arguments, const RunOptions& options = {});

// A child left running; the test decides when to interrupt it.
class RunningZqhost {
public:
    RunningZqhost(const std::vector<std::string>& arguments, const RunOptions& options = {});
    ~RunningZqhost();
    pid_t pid() const { return pid_; }
    void interrupt();
    // Waits for the end and collects the output.
    RunResult wait();

private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    bool waited_ = false;
};

// Whether the test runs as root (which may write to read-only folders).
bool runningAsRoot();

}  // namespace clitest

#endif  // TESTS_CLI_ZQHOST_PROCESS_H
