// zqhost: the command line over the host library. Turns every outcome into
// one line on standard error and an exit status: 0 success, 1 failure,
// 2 usage error, 3 cancelled.
#include <cstdio>
#include <new>

#include "command_line.h"
#include "commands.h"
#include "terminal/interrupt.h"
#include "sequences/module_io.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

void printFailure(const std::string& path, const char* reason, int16_t code)
{
    std::string where = path.empty() ? "" : path + ": ";
    if (code != 0)
        std::fprintf(stderr, "zqhost: %s%s [%d]\n", where.c_str(), reason, (int)code);
    else
        std::fprintf(stderr, "zqhost: %s%s\n", where.c_str(), reason);
}

int run(const zqcli::CommandLine& line)
{
    switch (line.command) {
    case zqcli::Command::Help:
        std::fputs(zqcli::helpText(), stdout);
        return EXIT_OK;
    case zqcli::Command::Version:
        std::printf("zqhost %s\n", ZQHOST_VERSION);
        return EXIT_OK;
    case zqcli::Command::Convert:
        return zqcli::runConvert(line);
    case zqcli::Command::Info:
        return zqcli::runInfo(line);
    case zqcli::Command::About:
        return zqcli::runAbout(line);
    case zqcli::Command::Modules:
        return zqcli::runModules(line);
    }
    return EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv)
{
    zq::installInterruptHandler();
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        return run(zqcli::parseCommandLine(arguments));
    } catch (const zqcli::UsageError& error) {
        std::fprintf(stderr, "zqhost: %s\nTry 'zqhost --help'.\n", error.what());
        return EXIT_USAGE;
    } catch (const zq::OptionsRefused& error) {
        printFailure(error.path(), error.what(), 0);
        return EXIT_USAGE;
    } catch (const zq::FileError& error) {
        printFailure(error.path(), error.what(), error.code());
        return EXIT_FAILED;
    } catch (const zq::Cancelled&) {
        zq::restoreTerminal();
        std::fprintf(stderr, "zqhost: cancelled\n");
        return zq::EXIT_CANCELLED;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "zqhost: out of memory\n");
        return EXIT_FAILED;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zqhost: %s\n", error.what());
        return EXIT_FAILED;
    }
}
