// Finding format modules: the folders to look in, and every module found
// there, loaded and ready to hand its entry point out by file kind.
//
// Folders: --module-dir DIR; else the variable ZQHOST_MODULE_PATH (folders
// separated by ':', ';' on Windows); else, for an installed program,
// lib/zqhost/modules beside its bin folder; else the folder the build put
// the module in.
#ifndef HOST_LIB_MODULE_CATALOG_H
#define HOST_LIB_MODULE_CATALOG_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modules/format_module.h"

namespace zq {

constexpr char MODULE_PATH_VARIABLE[] = "ZQHOST_MODULE_PATH";

struct ModuleSearch {
    std::vector<std::string> folders;
    std::string origin;  // "--module-dir", the variable's name, or "the default folder"
};

// variableValue is the environment variable's value, null when unset.
ModuleSearch moduleSearchFor(const std::optional<std::string>& flagFolder, const char* variableValue);

class ModuleCatalog {
public:
    // Loads every module in the folders. Files that are not modules are
    // skipped and listed in skipped().
    static ModuleCatalog scan(const ModuleSearch& search);

    const std::vector<std::unique_ptr<FormatModule>>& modules() const { return modules_; }
    const std::vector<std::string>& skipped() const { return skipped_; }
    // The first module whose file kinds hold the extension; null if none.
    const FormatModule* forExtension(const std::string& extension) const;
    // "in DIR" or "in DIR1, DIR2 (from ZQHOST_MODULE_PATH)", for messages.
    std::string whereLooked() const;

private:
    ModuleSearch search_;
    std::vector<std::unique_ptr<FormatModule>> modules_;
    std::vector<std::string> skipped_;
};

// Regular files directly in a folder, sorted by name; empty when the folder
// cannot be read.
std::vector<std::string> filesInFolder(const std::string& folder);
// The folder of the running program; empty when unknown.
std::string programFolder();

}  // namespace zq

#endif  // HOST_LIB_MODULE_CATALOG_H
