// centerWindow: placement over the parent's outer rectangle or client
// area, at half or a third of the free height, pulled back onto the screen
// at the right and bottom only, in 16-bit coordinates.
#include <gtest/gtest.h>

#include <optional>

#include "ui/center_window.h"
#include "ui/ui_fixture.h"

namespace zqtest {
namespace {

struct CenterCase {
    const char* what;
    std::optional<RECT> parentOuter;  // none: the window has no parent
    RECT parentClient;                // screen pixels; ignored without a parent
    uint16_t flags;
    int16_t boxWidth, boxHeight;      // the window's outer size in pixels
    LONG x, y;                        // where it lands
};

// Places a bare dialog of the case's size with centerWindow while it opens
// and returns its outer rectangle.
RECT placed(const CenterCase& c)
{
    std::optional<HostWindow> parent;
    if (c.parentOuter)
        parent.emplace(*c.parentOuter, c.parentClient);
    static uint16_t flags;
    static RECT result;
    flags = c.flags;
    result = RECT{};
    // 2 pixels per unit plus a 4-pixel frame on each side.
    std::vector<uint8_t> bytes = bareDialogTemplate((int16_t)((c.boxWidth - 8) / 2), (int16_t)((c.boxHeight - 8) / 2));
    DLGPROC proc = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message != WM_INITDIALOG)
            return 0;
        centerWindow(dialog, flags);
        GetWindowRect(dialog, &result);
        EndDialog(dialog, 0);
        return 0;
    };
    EXPECT_EQ(dialogBoxFromTemplate(bytes.data(), bytes.size(), parent ? parent->handle() : nullptr, proc), 0)
        << c.what << ": " << lastDialogFailure();
    return result;
}

TEST(CenterWindow, PlacesAsTheFlagsSay)
{
    const RECT parent{100, 100, 500, 400};  // 400 by 300, no frame
    const CenterCase cases[] = {
        {"centred over the parent", parent, parent, 0x103, 200, 150, 200, 175},
        {"a parent smaller than the box: the parent's top-left", RECT{50, 60, 150, 140}, RECT{50, 60, 150, 140},
         0x103, 200, 150, 50, 60},
        {"right and bottom pulled back onto the screen", RECT{500, 400, 800, 600}, RECT{500, 400, 800, 600},
         0x103, 200, 150, 440, 330},
        {"a box wider than the screen lands at 0", parent, parent, 0x103, 700, 150, 0, 175},
        {"0x013: a third of the free height", parent, parent, 0x013, 200, 150, 200, 150},
        {"0x003: centred in the client area, below the caption and menu bar", parent, RECT{104, 142, 496, 396},
         0x003, 200, 150, 200, 194},
        {"0x103 with the same parent: over the outer rectangle", parent, RECT{104, 142, 496, 396}, 0x103, 200, 150,
         200, 175},
        {"no parent: centred on the desktop", std::nullopt, RECT{}, 0x103, 200, 150, 220, 165},
        // Without an owner the template puts the client area at 0, 0: the
        // window's outer rectangle starts 4 pixels further up and left.
        {"0x000: the window stays where it was", std::nullopt, RECT{}, 0x000, 200, 150, -4, -4},
        {"0x001: only across", parent, parent, 0x001, 200, 150, 200, 96},
        {"0x002: only down", parent, parent, 0x002, 200, 150, 96, 175},
        {"other bits are ignored", parent, RECT{104, 142, 496, 396}, 0x7E0F & ~0x010, 200, 150, 200, 194},
        {"a left edge off the screen stays off it", RECT{-300, 50, 100, 350}, RECT{-300, 50, 100, 350}, 0x103,
         200, 150, -200, 125},
        // 32700 + 100 is past 32767: the sum wraps to -32736, which is not
        // beyond the screen's right edge, so it stays there.
        {"coordinates are 16-bit and wrap", RECT{32700, 100, 33100, 400}, RECT{32700, 100, 33100, 400}, 0x103, 200,
         150, -32736, 175},
    };
    for (const CenterCase& c : cases) {
        RECT r = placed(c);
        EXPECT_EQ(r.left, c.x) << c.what;
        EXPECT_EQ(r.top, c.y) << c.what;
        EXPECT_EQ(r.right - r.left, c.boxWidth) << c.what << ": the size never changes";
        EXPECT_EQ(r.bottom - r.top, c.boxHeight) << c.what;
    }
}

}  // namespace
}  // namespace zqtest
