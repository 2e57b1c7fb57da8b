// Files through a format module, with the program's progress bar and
// Ctrl-C: read a file into an image, describe a file, save an image. Every
// failure throws: FileError naming the file with the module's result code,
// Cancelled when the user stopped the work, OptionsRefused when the
// module's options dialog did not take what the command line asked.
#ifndef HOST_LIB_MODULE_IO_H
#define HOST_LIB_MODULE_IO_H

#include <memory>
#include <stdexcept>
#include <string>

#include "files/byte_stream.h"
#include "dialogs/dialog_front_ends.h"
#include "sequences/document.h"
#include "sequences/format_details.h"
#include "modules/format_module.h"
#include "terminal/progress_bar.h"
#include "sequences/save_request.h"

namespace zq {

class OptionsRefused : public std::runtime_error {
public:
    OptionsRefused(std::string path, const std::string& reason) : std::runtime_error(reason), path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The services of one program run, wired to Ctrl-C and a progress bar.
struct ModuleHost {
    explicit ModuleHost(ProgressBar& bar);
    HostServices services;
    ProgressBar& progress;
    // In debug builds, misuse of the services is reported on standard error.
    void checkServices(const std::string& after);
};

Image readThroughModule(ModuleHost& host, const FormatModule& module, OwnedDocument& document,
                        const std::string& path);

struct FileDescription {
    FormatDetails details;
    int32_t resolutionH = 0;  // what the module gives the host, 16.16 dots per inch
    int32_t resolutionV = 0;
};
FileDescription describeThroughModule(ModuleHost& host, const FormatModule& module, OwnedDocument& document,
                                      const std::string& path);

struct SaveOutcome {
    int32_t estimate = -1;  // the module's estimate, bytes
    int64_t written = 0;    // the size of the file written, bytes
};

enum class DialogMode { Clicks, Terminal };

SaveOutcome saveThroughModule(ModuleHost& host, const FormatModule& module, OwnedDocument& document,
                              const Image& image, const std::string& path, const SaveRequest& request,
                              DialogMode dialogs);

}  // namespace zq

#endif  // HOST_LIB_MODULE_IO_H
