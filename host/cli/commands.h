// The commands of zqhost. Each returns the exit status of a success and
// throws for everything else (main turns the exceptions into messages and
// exit statuses).
#ifndef HOST_CLI_COMMANDS_H
#define HOST_CLI_COMMANDS_H

#include <memory>
#include <optional>
#include <string>

#include "command_line.h"
#include "modules/module_catalog.h"

namespace zqcli {

// The modules, found the first time one is needed.
class Modules {
public:
    explicit Modules(std::optional<std::string> folder) : folder_(std::move(folder)) {}
    const zq::ModuleCatalog& catalog();
    // The module for a file name's extension. Throws FileError when no
    // module was found at all, UsageError when none handles the extension.
    const zq::FormatModule& forFile(const std::string& path);

private:
    std::optional<std::string> folder_;
    std::optional<zq::ModuleCatalog> catalog_;
};

int runConvert(const CommandLine& line);
int runInfo(const CommandLine& line);
int runAbout(const CommandLine& line);
int runModules(const CommandLine& line);

}  // namespace zqcli

#endif  // HOST_CLI_COMMANDS_H
