// The command line of zqhost, read into one record; anything it cannot
// take is a UsageError (exit status 2).
#ifndef HOST_CLI_COMMAND_LINE_H
#define HOST_CLI_COMMAND_LINE_H

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sequences/save_request.h"

namespace zqcli {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Command { Convert, Info, About, Modules, Help, Version };

struct CommandLine {
    Command command = Command::Help;
    std::vector<std::string> files;
    zq::SaveRequest request;
    bool interactive = false;
    bool quiet = false;
    bool verbose = false;
    bool json = false;
    std::optional<std::string> moduleDir;
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
const char* helpText();

}  // namespace zqcli

#endif  // HOST_CLI_COMMAND_LINE_H
