// The running program's folder, from /proc/self/exe.
#include <filesystem>

#include "modules/module_catalog.h"

namespace zq {

std::string programFolder()
{
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

}  // namespace zq
