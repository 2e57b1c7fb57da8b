// Parsing: the command word, then its files and options in any order;
// "--" ends the options, and "-" alone is a file (a standard stream).
#include "command_line.h"

#include <set>

namespace zqcli {
namespace {

struct CommandWord {
    const char* word;
    Command command;
    size_t files;
    std::set<std::string> options;
};

const CommandWord COMMANDS[] = {
    {"convert", Command::Convert, 2,
     {"--header", "--depth", "--rle", "--no-rle", "--interactive", "--quiet", "--verbose", "--module-dir"}},
    {"info", Command::Info, 1, {"--json", "--module-dir"}},
    {"about", Command::About, 0, {"--interactive", "--module-dir"}},
    {"modules", Command::Modules, 0, {"--module-dir"}},
};

std::string optionName(const std::string& argument)
{
    size_t equals = argument.find('=');
    std::string name = equals == std::string::npos ? argument : argument.substr(0, equals);
    if (name == "-q")
        return "--quiet";
    if (name == "-v")
        return "--verbose";
    if (name == "-h")
        return "--help";
    return name;
}

bool takesValue(const std::string& name)
{
    return name == "--header" || name == "--depth" || name == "--module-dir";
}

void setOnce(std::optional<bool>& field, bool value, const std::string& what)
{
    if (field && *field != value)
        throw UsageError(what);
    field = value;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            line.command = Command::Help;
            return line;
        }
        if (argument == "--version") {
            line.command = Command::Version;
            return line;
        }
    }
    if (arguments.empty())
        throw UsageError("no command given (convert, info, about or modules)");

    const CommandWord* chosen = nullptr;
    for (const CommandWord& word : COMMANDS)
        if (arguments[0] == word.word)
            chosen = &word;
    if (!chosen)
        throw UsageError("unknown command \"" + arguments[0] + "\" (convert, info, about or modules)");
    line.command = chosen->command;

    bool optionsEnded = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            line.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = optionName(argument);
        if (!chosen->options.count(name)) {
            bool known = false;
            for (const CommandWord& word : COMMANDS)
                known |= word.options.count(name) > 0;
            throw UsageError(known ? name + " is not an option of " + chosen->word
                                   : "unknown option " + argument);
        }
        std::string value;
        if (takesValue(name)) {
            size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                throw UsageError(name + " needs a value");
            }
        } else if (argument.find('=') != std::string::npos) {
            throw UsageError(name + " takes no value");
        }

        if (name == "--header") {
            if (value != "windows" && value != "os2")
                throw UsageError("--header takes windows or os2, not \"" + value + "\"");
            setOnce(line.request.os2, value == "os2", "--header given twice with different kinds");
        } else if (name == "--depth") {
            if (value != "1" && value != "4" && value != "8" && value != "24")
                throw UsageError("--depth takes 1, 4, 8 or 24, not \"" + value + "\"");
            int depth = std::stoi(value);
            if (line.request.depth && *line.request.depth != depth)
                throw UsageError("--depth given twice with different depths");
            line.request.depth = depth;
        } else if (name == "--rle" || name == "--no-rle") {
            setOnce(line.request.rle, name == "--rle", "--rle and --no-rle contradict each other");
        } else if (name == "--interactive") {
            line.interactive = true;
        } else if (name == "--quiet") {
            line.quiet = true;
        } else if (name == "--verbose") {
            line.verbose = true;
        } else if (name == "--json") {
            line.json = true;
        } else if (name == "--module-dir") {
            if (value.empty())
                throw UsageError("--module-dir needs a folder");
            line.moduleDir = value;
        }
    }

    if (line.files.size() != chosen->files) {
        static const char* const expected[] = {"no file", "one file", "an input and an output file"};
        throw UsageError(std::string(chosen->word) + " takes " + expected[chosen->files] + ", not " +
                         std::to_string(line.files.size()));
    }
    if (line.interactive && !line.request.empty())
        throw UsageError("--interactive leaves the choice to the dialog: drop --header, --depth, --rle and --no-rle");
    return line;
}

// The Windows build has no libpng (Debian packages none for the Windows
// toolchain), shows the dialogs in windows of the real dialog manager, and
// separates folders with ';'.
#if defined(_WIN32)
#define HELP_OWN_KINDS "netpbm support (PNG is not available\nin the Windows build, which has no libpng)."
#define HELP_PNG_EXTENSION "and"
#define HELP_DIALOG_PLACE "in a window"
#define HELP_PATH_SEPARATOR ";"
#else
#define HELP_OWN_KINDS "PNG and netpbm support."
#define HELP_PNG_EXTENSION ".png, and"
#define HELP_DIALOG_PLACE "on the terminal"
#define HELP_PATH_SEPARATOR ":"
#endif

const char* helpText()
{
    return R"(Usage:
  zqhost convert INPUT OUTPUT [--header windows|os2] [--depth 1|4|8|24]
                 [--rle | --no-rle] [--interactive] [--quiet] [--verbose]
  zqhost info [--json] FILE
  zqhost about [--interactive]
  zqhost modules
  zqhost --help | --version
  (--module-dir DIR may follow any command)

Reads and writes images through format modules (BMP files through the BMP
module) and through the program's own )" HELP_OWN_KINDS R"(

Commands:
  convert    read INPUT and save it as OUTPUT; the kinds follow the names'
             extensions: .bmp and .rle through the module, )" HELP_PNG_EXTENSION R"(
             binary .pbm, .pgm, .ppm; "-" is a netpbm stream on standard
             input or output
  info       describe FILE: size, colour mode, bits per pixel, compression,
             header kind, colour-table entries and resolution
  about      show the about box of every module found
  modules    list the modules found, their formats and file kinds

Saving through a module goes through the module's options dialog. Without
--interactive the options below are clicks in that dialog, so the dialog's
rules apply: what it does not offer for the image (RLE with the OS/2
header, 4 bits for an image of more than 16 colours) is an error. With no
options the dialog is confirmed as it opens: a BMP file saved again keeps
its header kind, depth and compression. A .rle name is saved like .bmp.

Options:
  --header windows|os2   header kind of the BMP file
  --depth 1|4|8|24       bits per pixel
  --rle, --no-rle        RLE compression on or off (4 or 8 bits, Windows only)
  --interactive          show the dialog )" HELP_DIALOG_PLACE R"( and let the user
                         choose; Escape cancels the save
  --quiet, -q            no progress bar
  --verbose, -v          after a save, print the module's estimate and the size
  --json                 info: one JSON object
  --module-dir DIR       look for modules in DIR only
  --help, -h             this text
  --version              the program's version

Modules are looked for in --module-dir DIR, else in the folders of the
environment variable ZQHOST_MODULE_PATH (separated by ')" HELP_PATH_SEPARATOR R"('), else in the
folder the build or the installation put the BMP module in.

Saving never loses data: the new file is written beside the target under a
temporary name and replaces it only when complete. Ctrl-C stops the work
and leaves an existing target untouched.

Exit status: 0 success, 1 failure, 2 usage error (including options the
dialog refuses), 3 cancelled.
)";
}

}  // namespace zqcli
