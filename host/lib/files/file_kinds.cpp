// Extension lookup, and loading and saving of PNG and netpbm files.
#include "files/file_kinds.h"

#include <cctype>
#include <filesystem>

#include "images/image_convert.h"
#include "files/png_file.h"
#include "files/pnm_file.h"
#include "files/safe_save.h"

namespace zq {
namespace {

constexpr char STANDARD_STREAM[] = "-";

// Bytes collected into large writes: netpbm rows are small.
class BufferedSink final : public ByteSink {
public:
    // Reserving the full capacity once means the inserts below do not reallocate.
    explicit BufferedSink(ByteSink& sink) : sink_(sink) { buffer_.reserve(CAPACITY); }
    void write(const void* bytes, size_t count) override
    {
        // Flushing before the new bytes are added keeps them in order: with 65,000 bytes held, 600
        // more would pass 65,536, so the 65,000 go out first.
        if (buffer_.size() + count > CAPACITY)
            flush();
        // A block this large skips the buffer. Nothing is pending at this point, because the test
        // above has flushed whatever was held.
        if (count >= CAPACITY) {
            sink_.write(bytes, count);
            return;
        }
        const auto* in = static_cast<const uint8_t*>(bytes);
        buffer_.insert(buffer_.end(), in, in + count);
    }
    // There is no flush on destruction, so whoever fills the buffer must call this at the end or
    // lose the last bytes.
    void flush()
    {
        if (!buffer_.empty())
            sink_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    const std::string& name() const override { return sink_.name(); }

private:
    static constexpr size_t CAPACITY = 1 << 16;
    ByteSink& sink_;
    std::vector<uint8_t> buffer_;
};

void encode(FileKind kind, ByteSink& sink, const Image& image, const CodecHooks& hooks)
{
    BufferedSink buffered(sink);
    if (kind == FileKind::Png)
        writePng(buffered, image, hooks);
    else
        writePnm(buffered, image, hooks);
    // Reached only when the writer did not throw; after an error or a cancel the bytes still held
    // are dropped.
    buffered.flush();
}

}  // namespace

// "a/Photo.PNG" gives "png"; a name such as ".png" is all stem to std::filesystem and gives "".
std::string extensionOf(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty() && extension[0] == '.')
        extension.erase(0, 1);
    // The cast to unsigned char matters for bytes above 127, since std::tolower has undefined
    // behaviour for negative values other than EOF.
    for (char& c : extension)
        c = (char)std::tolower((unsigned char)c);
    return extension;
}

std::optional<FileKind> hostKindOf(const std::string& path)
{
    // Compared as a whole name before the extension is looked at, because "-" has none and would
    // otherwise fall to the modules.
    if (path == STANDARD_STREAM)
        return FileKind::NetpbmStream;
    std::string extension = extensionOf(path);
    if (extension == "png")
        return FileKind::Png;
    if (extension == "pbm")
        return FileKind::Pbm;
    if (extension == "pgm")
        return FileKind::Pgm;
    if (extension == "ppm")
        return FileKind::Ppm;
    return std::nullopt;
}

const char* kindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Png:
        return "PNG";
    case FileKind::Pbm:
        return "PBM";
    case FileKind::Pgm:
        return "PGM";
    case FileKind::Ppm:
        return "PPM";
    default:
        return "netpbm";
    }
}

LoadedImage loadHostImage(FileKind kind, const std::string& path, const CodecHooks& hooks)
{
    LoadedImage loaded;
    if (kind == FileKind::NetpbmStream) {
        MemorySource source(readStandardInput(), "standard input");
        loaded.image = readPnm(source, hooks);
        return loaded;
    }
    HostFile file = HostFile::openForReading(path);
    FileSource source(file);
    if (kind == FileKind::Png) {
        loaded.image = readPng(source, loaded.warnings, hooks, &loaded.gaveResolution);
        return loaded;
    }
    // The three netpbm extensions share one reader, which is not told which of them the name had.
    loaded.image = readPnm(source, hooks);
    return loaded;
}

Image imageForKind(FileKind kind, const Image& image, const std::string& path)
{
    std::string whyNot;
    switch (kind) {
    case FileKind::Png:
        return image;
    // A failed conversion leaves its reason in whyNot, which completes the message thrown below.
    case FileKind::Pbm:
        if (auto bitmap = toBitmap(image, &whyNot))
            return *bitmap;
        throw FileError(path, "a PBM file holds black and white only, and " + whyNot);
    case FileKind::Pgm:
        if (auto gray = toGray(image, &whyNot))
            return *gray;
        throw FileError(path, "a PGM file holds gray levels only, and " + whyNot);
    case FileKind::Ppm:
        return image.mode == MODE_RGB ? image : toRgb(image);
    case FileKind::NetpbmStream:
        // The stream takes the netpbm kind that holds the image as it is.
        return image.mode == MODE_INDEXED ? toRgb(image) : image;
    }
    return image;
}

// The conversion comes first, so an image the kind cannot hold throws before standard output or a
// temporary file is touched.
int64_t saveHostImage(FileKind kind, const std::string& path, const Image& image, const CodecHooks& hooks)
{
    Image stored = imageForKind(kind, image, path);
    if (kind == FileKind::NetpbmStream) {
        StandardOutputSink out;
        encode(kind, out, stored, hooks);
        // Standard output has no file whose length could be returned, so -1 stands in for the byte
        // count.
        return -1;
    }
    SafeSave save(path);
    // The bytes go to the temporary file, but errors carry the path the user asked for.
    FileSink sink(save.file(), path);
    encode(kind, sink, stored, hooks);
    // An exception from encode skips this call, so a partly written file is not committed.
    return save.commit();
}

}  // namespace zq
