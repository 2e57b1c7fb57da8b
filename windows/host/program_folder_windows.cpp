// The running program's folder, from the platform's module file name.
#include <windows.h>

#include <filesystem>

#include "modules/module_catalog.h"

namespace zq {

std::string programFolder()
{
    char path[MAX_PATH * 4];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return std::string();
    return std::filesystem::path(std::string(path, length)).parent_path().string();
}

}  // namespace zq
