// The plug-in information a module file carries in its "PIMI" resource,
// as far as the host uses it.
//
//   offset  bytes  content
//   0       2      version word
//   2       4      format name, zero-terminated ("BMP")
//   64      2      largest image height the module reads
//   66      2      largest image width
//   76      4      first file kind, blank-padded ("BMP ")
//   80      4      second file kind ("RLE "), blanks or zeros when none
//
// The file kinds double as the file-name extensions the module handles.
#ifndef HOST_LIB_PLUGIN_INFO_H
#define HOST_LIB_PLUGIN_INFO_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq {

struct PluginInfo {
    uint16_t version = 0;
    std::string formatName;          // "BMP"
    std::vector<std::string> kinds;  // "BMP", "RLE": trimmed, upper case
    uint16_t maxHeight = 0;
    uint16_t maxWidth = 0;

    // Whether a file name extension (with or without the dot, any case)
    // names one of the kinds.
    bool handlesExtension(const std::string& extension) const;
};

constexpr size_t PLUGIN_INFO_BYTES = 128;

// Null when the block is too short or names no format.
std::optional<PluginInfo> parsePluginInfo(const uint8_t* bytes, size_t count);

}  // namespace zq

#endif  // HOST_LIB_PLUGIN_INFO_H
