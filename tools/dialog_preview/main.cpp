// dialog_preview: shows the module's options dialog (or its about box) on
// the terminal for a small image of the colour mode and palette size given,
// and prints what the module stored once the dialog ends.
//
// It drives the statically linked module through ENTRYPOINT1 as a host
// does: the options sequence (prepare, start, continue, finish) on a
// document that may already hold a FormatInfo record, as one read from a
// BMP file would.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <platform/library_control.h>
#include <platform/terminal_frontend.h>

#include "bmp/format_info.h"
#include "dialogs/dialog_front_ends.h"
#include "entry/exports.h"
#include "sequences/host_services.h"
#include "images/image.h"
#include "support/linked_module.h"
#include "sequences/sequences.h"

namespace {

// The statuses named here are produced in separate places: fail exits with 2, showOptions returns
// 0 or 1, showAbout returns 0. The "stored:" and "cancelled:" lines come from the printf calls in
// showOptions, so a change there must be carried over to this text.
const char USAGE[] =
    "usage: dialog_preview [options]\n"
    "Shows the BMP module's options dialog on this terminal for a small image,\n"
    "then prints what the module stored in the document's FormatInfo record.\n"
    "\n"
    "  --mode MODE     the image's colour mode: bitmap, gray, indexed (default) or rgb\n"
    "  --palette N     palette entries an indexed image uses, 2 to 256 (default 16)\n"
    "  --os2           the document was read from an OS/2 BMP file ...\n"
    "  --bits N        ... of N bits per pixel (1, 4, 8 or 24) ...\n"
    "  --rle           ... and compressed; any of these three gives the document\n"
    "                  a FormatInfo record before the dialog opens\n"
    "  --about         show the about box instead\n"
    "  --help          this text\n"
    "\n"
    "Keys: Tab and Shift-Tab move between groups, arrows within one, Space\n"
    "presses, a letter (or Alt and the letter) presses the control it marks,\n"
    "Enter is OK, Escape is Cancel; the mouse clicks.\n"
    "\n"
    "Prints \"stored: isOs2=I bitCount=B compression=C\" after OK and\n"
    "\"cancelled: ...\" with the record as planning left it after Cancel.\n"
    "Exit status: 0 after OK or a closed about box, 1 after Cancel, 2 when the\n"
    "dialog cannot be shown (no terminal, bad options, a dialog that did not open).\n";

// The defaults describe an indexed image of 16 colours in a document without a record. The fields
// os2, bits and rle reach the document only when readBefore is set, and palette counts only in
// indexed mode.
struct Options {
    bool about = false;
    int16_t mode = MODE_INDEXED;
    int palette = 16;
    bool readBefore = false;  // a FormatInfo record exists before the dialog
    bool os2 = false;
    int bits = 8;
    bool rle = false;
};

// Ends the process through std::exit, which does not unwind the stack: locals of the callers, such
// as the loaded module and the front end in main, are not destroyed on this path.
[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "dialog_preview: %s\n", message.c_str());
    std::exit(2);
}

int numberArgument(const char* flag, const char* text, int low, int high)
{
    char* end = nullptr;
    long value = text ? std::strtol(text, &end, 10) : 0;
    // The order of the tests matters. With a null text, end is still null, so text must be checked
    // before *end is read. An empty text leaves *end at its terminator and needs its own test,
    // "12x" stops at the x, and a number too big for long is clamped by strtol and then fails the
    // range test.
    if (!text || *text == '\0' || *end != '\0' || value < low || value > high)
        fail(std::string(flag) + " takes a number from " + std::to_string(low) + " to " + std::to_string(high));
    return (int)value;
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Looks ahead without consuming: a flag that takes a value steps i past it itself. After
        // the last argument this is null, which numberArgument refuses and --mode turns into an
        // empty, unknown name.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (flag == "--help") {
            std::fputs(USAGE, stdout);
            std::exit(0);
        } else if (flag == "--about") {
            options.about = true;
        } else if (flag == "--mode") {
            std::string mode = value ? value : "";
            ++i;
            if (mode == "bitmap")
                options.mode = MODE_BITMAP;
            else if (mode == "gray")
                options.mode = MODE_GRAY;
            else if (mode == "indexed")
                options.mode = MODE_INDEXED;
            else if (mode == "rgb")
                options.mode = MODE_RGB;
            else
                fail("--mode takes bitmap, gray, indexed or rgb");
        } else if (flag == "--palette") {
            options.palette = numberArgument("--palette", value, 2, 256);
            ++i;
        } else if (flag == "--os2") {
            options.readBefore = options.os2 = true;
        } else if (flag == "--bits") {
            // The range test comes first and the exact set after it: 16 passes the first and is
            // refused by the second.
            options.bits = numberArgument("--bits", value, 1, 24);
            if (options.bits != 1 && options.bits != 4 && options.bits != 8 && options.bits != 24)
                fail("--bits takes 1, 4, 8 or 24");
            options.readBefore = true;
            ++i;
        } else if (flag == "--rle") {
            options.readBefore = options.rle = true;
        } else {
            fail("unknown option " + flag + " (see --help)");
        }
    }
    return options;
}

// An indexed palette of exactly `entries` colour-table entries: black and
// white first (the table must reach both), distinct grays after them, and
// black fill to the end, which save planning leaves out.
void fillPalette(zq::Image& image, int entries)
{
    for (int i = 0; i < 256; ++i) {
        // Index 0 and the indexes from entries upward keep this 0. With 16 entries, index 2 gets 1
        // + 506 / 256 = 2, index 15 gets 1 + 3795 / 256 = 15, and 16 to 255 stay black. With 2
        // entries there are no grays at all.
        uint8_t level = 0;
        if (i == 1)
            level = 255;
        else if (i >= 2 && i < entries)
            level = (uint8_t)(1 + (i * 253) / 256);  // never 0 or 255
        image.red[(size_t)i] = image.green[(size_t)i] = image.blue[(size_t)i] = level;
    }
    if (entries == 256)
        image.red[255] = image.green[255] = image.blue[255] = 128;
}

// The codes are those of the BMP header's compression field, and showOptions writes the same ones
// into the record it prepares.
const char* compressionName(uint32_t compression)
{
    switch (compression) {
    case 0: return "none";
    case 1: return "RLE8";
    case 2: return "RLE4";
    default: return "unknown";
    }
}

// Holds the module loaded for as long as the object lives. Copying is deleted because two owners
// would free the same instance. A failed load ends the process in the constructor, so the
// destructor does not meet a null instance.
class LinkedModule {
public:
    LinkedModule()
    {
        instance_ = zqtest::loadLinkedModule();
        if (!instance_)
            fail(std::string("the module did not load: ") + libraryLastError());
    }
    ~LinkedModule() { FreeLibrary(instance_); }
    LinkedModule(const LinkedModule&) = delete;
    LinkedModule& operator=(const LinkedModule&) = delete;

private:
    HINSTANCE instance_ = nullptr;
};

int showAbout()
{
    zq::HostServices services;
    AboutParams about{zq::hostPlatformData()};
    HostHandle instance = nullptr;
    int16_t result = 0;
    int16_t shown = 0;
    {
        zq::ActiveServices scope(services);
        shown = ENTRYPOINT1(SEL_ABOUT, &about, &instance, &result);
    }
    // Without a document the entry point answers with the box's own result.
    if (shown == -1)
        fail("the about box did not open: " + zq::lastDialogFailureReason());
    std::printf("about: closed\n");
    return 0;
}

int showOptions(const Options& options)
{
    zq::Image image = zq::makeImage(options.mode, 8, 8);
    // The other modes take no palette from here, so --palette has no effect on them.
    if (options.mode == MODE_INDEXED)
        fillPalette(image, options.palette);

    zq::HostServices services;
    zq::Document document;
    if (options.readBefore) {
        zq::ActiveServices scope(services);
        document.formatInfo = services.newHandle((int32_t)sizeof(FormatInfo));
        if (!document.formatInfo)
            fail("no memory for the FormatInfo record");
        // A handle points to the block's pointer, so one dereference gives the record. It is
        // cleared first so that whatever is not set below reads as zero.
        auto* info = static_cast<FormatInfo*>(*document.formatInfo);
        std::memset(info, 0, sizeof *info);
        info->isOs2 = options.os2 ? 1 : 0;
        info->bitCount = (uint16_t)options.bits;
        // Compression follows the depth: --bits 4 --rle stores 2 (RLE4), while --rle alone keeps
        // the default 8 bits and stores 1 (RLE8).
        info->compression = options.rle ? (options.bits == 4 ? 2u : 1u) : 0u;
    }

    zq::SequenceSettings settings;
    settings.platform = zq::hostPlatformData();
    zq::SaveReport report = zq::runSaveOptions(ENTRYPOINT1, services, document, image, settings);

    // Looked up again after the sequence, because the record may have been created during it. It
    // can also still be missing, which the last branch of the printing handles.
    const FormatInfo* info = document.formatInfo ? static_cast<const FormatInfo*>(*document.formatInfo) : nullptr;
    // Cancel is a normal ending with its own exit status; other results besides OK go through
    // fail. The reason may be empty and is then left out of the message.
    if (report.result != RESULT_OK && report.result != RESULT_CANCELED) {
        std::string failure = zq::lastDialogFailureReason();
        fail("the options sequence failed with result " + std::to_string(report.result) +
             (failure.empty() ? "" : ": " + failure));
    }
    const char* verdict = report.result == RESULT_OK ? "stored" : "cancelled";
    if (info)
        std::printf("%s: isOs2=%u bitCount=%u compression=%u (%s header, %u bits, %s)\n", verdict,
                    (unsigned)info->isOs2, (unsigned)info->bitCount, (unsigned)info->compression,
                    info->isOs2 ? "OS/2" : "Windows", (unsigned)info->bitCount, compressionName(info->compression));
    else
        std::printf("%s: no FormatInfo record\n", verdict);
    // Released only after printing, since info points into this block.
    if (document.formatInfo)
        services.releaseHandle(document.formatInfo);
    if (document.instance)
        services.releaseHandle(document.instance);
    return report.result == RESULT_OK ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Parsed before the terminal is opened, so --help and complaints about options work without
    // one.
    Options options = parseOptions(argc, argv);
    std::string whyNot;
    std::unique_ptr<platform::DialogFrontEnd> terminal = platform::makeTerminalFrontEnd(&whyNot);
    if (!terminal)
        fail("cannot show a dialog here: " + whyNot);
    // Only the raw pointer is handed over; ownership stays with terminal, which must outlive its
    // use by the dialogs.
    platform::setDialogFrontEnd(terminal.get());
    LinkedModule module;
    int status = options.about ? showAbout() : showOptions(options);
    // Withdrawn before terminal is destroyed on return, so no dangling front end stays registered.
    platform::setDialogFrontEnd(nullptr);
    return status;
}
