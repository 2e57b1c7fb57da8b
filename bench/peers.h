// What the module is measured against, each producing fresh output the way
// a program opening an image does: the physical limits (a streamed read()
// into a buffer of the image's size at the file's depth, a plain write()),
// stb_image and gdk-pixbuf.
#ifndef BENCH_PEERS_H
#define BENCH_PEERS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zqbench {

struct PeerRun {
    bool ok = false;
    int64_t systemCalls = -1;  // -1 where the peer's calls are not counted
};

// read() in 64 KiB pieces, each copied once into a fresh buffer of
// imageBytes (the file beyond that, headers included, lands there too, cut
// to fit): the least any reader of the file can do.
PeerRun streamedRead(const std::string& path, size_t imageBytes);
// write() of the bytes in 64 KiB pieces to a new file, then close.
PeerRun plainWrite(const std::string& path, const std::vector<uint8_t>& bytes);
// stbi_load into its own fresh buffer, at the file's channels.
PeerRun stbLoad(const std::string& path);
// gdk_pixbuf_new_from_file.
PeerRun gdkPixbufLoad(const std::string& path);

}  // namespace zqbench

#endif  // BENCH_PEERS_H
