// The module search order and the catalog of loaded modules.
#include "modules/module_catalog.h"

#include <filesystem>

namespace zq {
namespace {

#if defined(_WIN32)
constexpr char LIST_SEPARATOR = ';';
#else
constexpr char LIST_SEPARATOR = ':';
#endif

std::vector<std::string> splitList(const std::string& list)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(LIST_SEPARATOR, start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> defaultFolders()
{
    // An installed program keeps its module in lib/zqhost/modules beside
    // its bin folder; a program in the build tree uses the folder the build
    // put the module in. The installed folder wins when both exist, so an
    // installed copy never picks up a module from a build tree.
    std::vector<std::string> folders;
    std::string program = programFolder();
    std::filesystem::path installed;
    if (!program.empty()) {
        installed = (std::filesystem::path(program).parent_path() / "lib" / "zqhost" / "modules").lexically_normal();
        if (std::filesystem::is_directory(installed))
            return {installed.string()};
    }
#ifdef ZQHOST_BUILD_MODULE_DIR
    if (std::filesystem::is_directory(ZQHOST_BUILD_MODULE_DIR))
        return {ZQHOST_BUILD_MODULE_DIR};
#endif
    if (!installed.empty())
        folders.push_back(installed.string());
    return folders;
}

}  // namespace

ModuleSearch moduleSearchFor(const std::optional<std::string>& flagFolder, const char* variableValue)
{
    if (flagFolder)
        return {{*flagFolder}, "--module-dir"};
    if (variableValue && *variableValue)
        return {splitList(variableValue), MODULE_PATH_VARIABLE};
    return {defaultFolders(), "the default folder"};
}

ModuleCatalog ModuleCatalog::scan(const ModuleSearch& search)
{
    ModuleCatalog catalog;
    catalog.search_ = search;
    for (const std::string& folder : search.folders) {
        for (const std::string& file : filesInFolder(folder)) {
            std::string whyNot;
            if (auto module = FormatModule::load(file, &whyNot))
                catalog.modules_.push_back(std::move(module));
            else
                catalog.skipped_.push_back(file + ": " + whyNot);
        }
    }
    return catalog;
}

const FormatModule* ModuleCatalog::forExtension(const std::string& extension) const
{
    for (const auto& module : modules_)
        if (module->info().handlesExtension(extension))
            return module.get();
    return nullptr;
}

std::string ModuleCatalog::whereLooked() const
{
    if (search_.folders.empty())
        return "nowhere (" + search_.origin + " names no folder)";
    std::string folders;
    for (const std::string& folder : search_.folders)
        folders += (folders.empty() ? "" : ", ") + folder;
    return "in " + folders + " (" + search_.origin + ")";
}

}  // namespace zq
