// File kinds the program knows by the name's extension, and the files of
// the host's own kinds (PNG, netpbm): loading them into an image and saving
// an image as one. "-" stands for standard input or output, as a netpbm
// stream. Other extensions belong to format modules.
#ifndef HOST_LIB_FILE_KINDS_H
#define HOST_LIB_FILE_KINDS_H

#include <optional>
#include <string>
#include <vector>

#include "files/byte_stream.h"
#include "images/image.h"

namespace zq {

enum class FileKind { Png, Pbm, Pgm, Ppm, NetpbmStream };

// The extension, lower case, without the dot; "" when there is none.
std::string extensionOf(const std::string& path);
// The host's own kind of the name, or null for a name left to the modules.
std::optional<FileKind> hostKindOf(const std::string& path);
const char* kindName(FileKind kind);

struct LoadedImage {
    Image image;
    std::vector<std::string> warnings;
    bool gaveResolution = false;
};

// Throws FileError or Cancelled.
LoadedImage loadHostImage(FileKind kind, const std::string& path, const CodecHooks& hooks);
// The image in the mode the kind stores (netpbm holds bitmap, gray or RGB),
// changed without loss; throws FileError naming the path with the reason
// when the change would lose colours.
Image imageForKind(FileKind kind, const Image& image, const std::string& path);
// Saves through a temporary file (standard output for "-"). Throws
// FileError or Cancelled; returns the bytes written.
int64_t saveHostImage(FileKind kind, const std::string& path, const Image& image, const CodecHooks& hooks);

}  // namespace zq

#endif  // HOST_LIB_FILE_KINDS_H
