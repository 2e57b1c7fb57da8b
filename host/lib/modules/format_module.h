// One format module loaded through the platform's loader: its file, the
// plug-in information of its "PIMI" resource and its ENTRYPOINT1. The
// module stays loaded as long as the object lives.
#ifndef HOST_LIB_FORMAT_MODULE_H
#define HOST_LIB_FORMAT_MODULE_H

#include <memory>
#include <string>

#include <zqi/plugin.h>

#include "modules/platform_calls.h"
#include "modules/plugin_info.h"

namespace zq {

class FormatModule {
public:
    // Loads the file and checks that it is a format module. Null, with the
    // reason in whyNot, when it is not one.
    static std::unique_ptr<FormatModule> load(const std::string& path, std::string* whyNot = nullptr);
    ~FormatModule();
    FormatModule(const FormatModule&) = delete;
    FormatModule& operator=(const FormatModule&) = delete;

    const std::string& path() const { return path_; }
    const PluginInfo& info() const { return info_; }
    EntryPointProc entry() const { return entry_; }

private:
    FormatModule(HINSTANCE library, std::string path, PluginInfo info, EntryPointProc entry)
        : library_(library), path_(std::move(path)), info_(std::move(info)), entry_(entry)
    {
    }
    HINSTANCE library_;
    std::string path_;
    PluginInfo info_;
    EntryPointProc entry_;
};

}  // namespace zq

#endif  // HOST_LIB_FORMAT_MODULE_H
