// Windows with rectangles: the desktop the size of the screen, host
// windows with a frame, moving, enabling, and handles that outlive their
// windows.
#include <gtest/gtest.h>

#include "dialog/dialog_fixture.h"

namespace zqtest {
namespace {

// Checks the window functions on the desktop and on host windows: rectangles, moving, enabling and
// dead handles. The screen size is shared by the tests, so ScreenScope puts the default back when
// a test that changes it ends, even if an ASSERT leaves early. HostWindow does the same for a
// window's lifetime. Tests that examine destruction or refused creation call createHostWindow
// directly.
struct ScreenScope {
    ~ScreenScope() { setScreenSize(PLATFORM_DEFAULT_SCREEN_WIDTH, PLATFORM_DEFAULT_SCREEN_HEIGHT); }
};

// Owns the window: the destructor destroys it on every way out of a test. A copy would destroy the
// same handle a second time, so keep it as a local object.
struct HostWindow {
    HWND handle;
    HostWindow(RECT outer, RECT client) : handle(createHostWindow(&outer, &client)) {}
    ~HostWindow() { destroyHostWindow(handle); }
};

TEST(Windows, TheDesktopIsTheScreen)
{
    ScreenScope restore;
    HWND desktop = GetDesktopWindow();
    RECT r{};
    ASSERT_TRUE(GetWindowRect(desktop, &r));
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
    EXPECT_EQ(GetParent(desktop), nullptr);

    // The desktop follows the new size at once: the handle fetched before the change reports 1024
    // by 768 below.
    ASSERT_TRUE(setScreenSize(1024, 768));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    ASSERT_TRUE(GetClientRect(desktop, &r));
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.bottom, 768);
    EXPECT_FALSE(setScreenSize(0, 100));
    EXPECT_FALSE(setScreenSize(100, -1));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024) << "a refused size changes nothing";
}

TEST(Windows, HostWindowHasItsOuterAndClientRectangles)
{
    // A frame of 4 pixels, caption and menu bar 38 pixels high.
    HostWindow host({100, 100, 500, 400}, {104, 142, 496, 396});
    ASSERT_NE(host.handle, nullptr);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(host.handle, &r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 400);
    ASSERT_TRUE(GetClientRect(host.handle, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    // Client rectangles start at 0, 0, so right and bottom are sizes: 496 - 104 = 392 and 396 -
    // 142 = 254.
    EXPECT_EQ(r.right, 392);
    EXPECT_EQ(r.bottom, 254);
    POINT p{10, 20};
    ASSERT_TRUE(ClientToScreen(host.handle, &p));
    // The client area's place on the screen is added: 104 + 10 = 114 and 142 + 20 = 162.
    EXPECT_EQ(p.x, 114);
    EXPECT_EQ(p.y, 162);
    EXPECT_EQ(GetParent(host.handle), nullptr);
    EXPECT_TRUE(windowIsEnabled(host.handle));
}

TEST(Windows, RefusesAClientAreaOutsideTheWindow)
{
    RECT outer{0, 0, 100, 100};
    // The first sticks out on the left by 1, the second on the right by 1, and the third lies
    // inside but has its top, 60, below its bottom, 50.
    const RECT clients[] = {{-1, 0, 50, 50}, {0, 0, 101, 50}, {10, 60, 50, 50}};
    for (const RECT& client : clients)
        EXPECT_EQ(createHostWindow(&outer, &client), nullptr);
    EXPECT_EQ(createHostWindow(nullptr, &outer), nullptr);
}

TEST(Windows, SetWindowPosMovesAndSizesKeepingTheFrame)
{
    struct Case {
        const char* what;
        int x, y, width, height;
        UINT flags;
        RECT expected;
    };
    // The window starts at 100, 100 and is 400 by 300. With SWP_NOSIZE the 1 by 1 must be ignored,
    // giving 10 + 400 = 410 and 20 + 300 = 320. With SWP_NOMOVE the 10, 20 is ignored, giving 100
    // + 300 = 400 and 100 + 200 = 300.
    const Case cases[] = {
        {"move and size", 10, 20, 300, 200, SWP_NOZORDER, {10, 20, 310, 220}},
        {"SWP_NOSIZE keeps the size", 10, 20, 1, 1, SWP_NOSIZE | SWP_NOZORDER, {10, 20, 410, 320}},
        {"SWP_NOMOVE keeps the place", 10, 20, 300, 200, SWP_NOMOVE, {100, 100, 400, 300}},
    };
    for (const Case& c : cases) {
        // A new window for each row, as the expected values count from the starting rectangle.
        HostWindow host({100, 100, 500, 400}, {104, 142, 496, 396});
        ASSERT_TRUE(SetWindowPos(host.handle, nullptr, c.x, c.y, c.width, c.height, c.flags)) << c.what;
        RECT r{};
        GetWindowRect(host.handle, &r);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
        POINT origin{0, 0};
        ClientToScreen(host.handle, &origin);
        // The offsets are the frame's: 104 - 100 = 4 across and 142 - 100 = 42 down.
        EXPECT_EQ(origin.x, c.expected.left + 4) << c.what << ": the client area moves along";
        EXPECT_EQ(origin.y, c.expected.top + 42) << c.what;
    }
    EXPECT_FALSE(SetWindowPos(GetDesktopWindow(), nullptr, 0, 0, 1, 1, 0)) << "the desktop stays";
}

TEST(Windows, EnableWindowAnswersWhetherTheWindowWasDisabled)
{
    HostWindow host({0, 0, 100, 100}, {0, 0, 100, 100});
    // The answer is the state before the call: false here because the window was enabled, then
    // true twice because it was disabled each time.
    EXPECT_FALSE(EnableWindow(host.handle, FALSE));
    EXPECT_FALSE(windowIsEnabled(host.handle));
    EXPECT_TRUE(EnableWindow(host.handle, FALSE));
    EXPECT_TRUE(EnableWindow(host.handle, TRUE));
    EXPECT_TRUE(windowIsEnabled(host.handle));
}

TEST(Windows, AHandleOutlivingItsWindowNamesNothing)
{
    RECT outer{0, 0, 100, 100};
    HWND first = createHostWindow(&outer, &outer);
    ASSERT_TRUE(destroyHostWindow(first));
    // Created right after the first is destroyed, when a reused handle would show up.
    HWND second = createHostWindow(&outer, &outer);
    EXPECT_NE(first, second) << "handles are not reused";
    RECT r{};
    POINT p{};
    EXPECT_FALSE(GetWindowRect(first, &r));
    EXPECT_FALSE(GetClientRect(first, &r));
    EXPECT_FALSE(ClientToScreen(first, &p));
    EXPECT_FALSE(SetWindowPos(first, nullptr, 0, 0, 1, 1, 0));
    // False is also the answer for a window that was enabled, so the next line checks the dead
    // handle's state separately.
    EXPECT_FALSE(EnableWindow(first, TRUE));
    EXPECT_FALSE(windowIsEnabled(first));
    EXPECT_EQ(GetParent(first), nullptr);
    EXPECT_FALSE(destroyHostWindow(first));
    EXPECT_FALSE(destroyHostWindow(GetDesktopWindow())) << "only host windows are destroyed";
    // The second window is still there, so the calls on the first handle did not reach it.
    EXPECT_TRUE(destroyHostWindow(second));
}

}  // namespace
}  // namespace zqtest
