// Folder listing through std::filesystem.
#include <algorithm>
#include <filesystem>

#include "modules/module_catalog.h"

namespace zq {

// Lists one folder without descending into subfolders; an entry whose type cannot be read is left
// out.
std::vector<std::string> filesInFolder(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return files;
    for (const auto& entry : entries) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored))
            files.push_back(entry.path().string());
    }
    // Directory order is unspecified; ModuleCatalog::forExtension takes the first match, so
    // sorting keeps its choice repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace zq
