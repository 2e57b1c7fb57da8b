// The peers, called as their users call them.
#include "peers.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <stb/stb_image.h>

namespace zqbench {
namespace {

// Both directions go in pieces of this size: 1,000,000 bytes make 15 full pieces and one of
// 16,960.
constexpr size_t PIECE_BYTES = 64 * 1024;

// The compiler may not drop a result nobody reads.
void keep(const void* pointer)
{
    // The empty asm emits no instruction, but it takes the pointer and claims to touch memory, so
    // the stores behind the pointer have to be carried out.
    asm volatile("" : : "r"(pointer) : "memory");
}

}  // namespace

PeerRun streamedRead(const std::string& path, size_t imageBytes)
{
    PeerRun run;
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return run;
    // new[] leaves the bytes unset. A zero-filling allocation would add a second pass over the
    // image to the measured time.
    std::unique_ptr<uint8_t[]> image(new uint8_t[imageBytes]);
    static thread_local uint8_t piece[PIECE_BYTES];
    size_t filled = 0;
    // Counts the open. A file of 100,000 bytes read in full pieces then costs reads of 65,536,
    // 34,464 and 0 bytes and a close, 5 calls in all.
    run.systemCalls = 1;
    for (;;) {
        ++run.systemCalls;
        ssize_t got = read(descriptor, piece, PIECE_BYTES);
        if (got <= 0) {
            run.ok = got == 0;
            break;
        }
        // Once the image is full this is 0, yet the loop reads on to the end of the file. filled
        // never passes imageBytes, so the subtraction cannot wrap.
        size_t copy = std::min((size_t)got, imageBytes - filled);
        std::memcpy(image.get() + filled, piece, copy);
        filled += copy;
    }
    close(descriptor);
    ++run.systemCalls;
    keep(image.get());
    return run;
}

PeerRun plainWrite(const std::string& path, const std::vector<uint8_t>& bytes)
{
    PeerRun run;
    int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return run;
    // Open and close are counted ahead; the loop adds one for each write, so empty input costs 2.
    run.systemCalls = 2;
    run.ok = true;
    for (size_t done = 0; done < bytes.size() && run.ok;) {
        ++run.systemCalls;
        ssize_t put = write(descriptor, bytes.data() + done, std::min(PIECE_BYTES, bytes.size() - done));
        run.ok = put > 0;
        // A short write moves done by what was taken, and the next turn sends the rest.
        done += put > 0 ? (size_t)put : 0;
    }
    // close stands first in the condition so that it also runs after a failed write.
    run.ok = close(descriptor) == 0 && run.ok;
    return run;
}

PeerRun stbLoad(const std::string& path)
{
    PeerRun run;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 0);
    run.ok = pixels != nullptr;
    keep(pixels);
    stbi_image_free(pixels);
    return run;
}

PeerRun gdkPixbufLoad(const std::string& path)
{
    PeerRun run;
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &error);
    run.ok = pixbuf != nullptr;
    if (error)
        g_error_free(error);
    if (pixbuf) {
        // The pixels belong to the pixbuf, so they must be used before the unref below.
        keep(gdk_pixbuf_read_pixels(pixbuf));
        g_object_unref(pixbuf);
    }
    return run;
}

}  // namespace zqbench
