// Finding the modules, and `zqhost modules`.
#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "files/file_kinds.h"

namespace zqcli {

const zq::ModuleCatalog& Modules::catalog()
{
    if (!catalog_) {
        catalog_ = zq::ModuleCatalog::scan(zq::moduleSearchFor(folder_, std::getenv(zq::MODULE_PATH_VARIABLE)));
        if (catalog_->modules().empty())
            throw zq::FileError("", "no format module found " + catalog_->whereLooked());
    }
    return *catalog_;
}

const zq::FormatModule& Modules::forFile(const std::string& path)
{
    std::string extension = zq::extensionOf(path);
    const zq::ModuleCatalog& found = catalog();
    if (const zq::FormatModule* module = extension.empty() ? nullptr : found.forExtension(extension))
        return *module;
    std::string known;
    for (const auto& module : found.modules())
        for (const std::string& kind : module->info().kinds)
            known += " ." + zq::extensionOf("x." + kind);
    throw UsageError(path + ": " +
                     (extension.empty() ? std::string("the name has no extension to tell its kind")
                                        : "no module handles ." + extension + " files") +
                     " (known: .png .pbm .pgm .ppm" + known + ")");
}

int runModules(const CommandLine& line)
{
    Modules modules(line.moduleDir);
    for (const auto& module : modules.catalog().modules()) {
        std::string kinds;
        for (const std::string& kind : module->info().kinds)
            kinds += (kinds.empty() ? "." : " .") + zq::extensionOf("x." + kind);
        std::printf("%-6s %-12s %s\n", module->info().formatName.c_str(), kinds.c_str(), module->path().c_str());
    }
    return 0;
}

}  // namespace zqcli
