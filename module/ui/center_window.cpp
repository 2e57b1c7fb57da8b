// centerWindow: places a window over its parent and keeps it on the screen.
// Coordinates are signed 16-bit, as the platform's window coordinates are;
// every sum is taken back to 16 bits before it is compared.
#include "ui/center_window.h"

static int16_t placeOnAxis(int16_t low, int16_t high, int16_t size, int16_t divisor, int16_t screen);

void centerWindow(HWND window, uint16_t flags)
{
    HWND reference = GetParent(window);
    if (reference == nullptr)
        reference = GetDesktopWindow();

    RECT area = {0, 0, 0, 0};
    if (flags & CENTER_ON_OUTER) {
        GetWindowRect(reference, &area);
    } else {
        RECT client = {0, 0, 0, 0};
        GetClientRect(reference, &client);
        POINT topLeft = {client.left, client.top};
        POINT bottomRight = {client.right, client.bottom};
        ClientToScreen(reference, &topLeft);
        ClientToScreen(reference, &bottomRight);
        area.left = topLeft.x;
        area.top = topLeft.y;
        area.right = bottomRight.x;
        area.bottom = bottomRight.y;
    }

    RECT own = {0, 0, 0, 0};
    GetWindowRect(window, &own);
    int16_t width = (int16_t)(own.right - own.left);
    int16_t height = (int16_t)(own.bottom - own.top);

    int16_t x = (int16_t)own.left;
    if (flags & CENTER_HORIZONTAL)
        x = placeOnAxis((int16_t)area.left, (int16_t)area.right, width, 2,
                        (int16_t)GetSystemMetrics(SM_CXSCREEN));
    int16_t y = (int16_t)own.top;
    if (flags & CENTER_VERTICAL)
        y = placeOnAxis((int16_t)area.top, (int16_t)area.bottom, height, (flags & CENTER_AT_THIRD) ? 3 : 2,
                        (int16_t)GetSystemMetrics(SM_CYSCREEN));

    SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER);
}

// The free length of the reference span (none when the window is larger)
// divided as asked, from the span's start; only the far edge is pulled back
// onto the screen, so a start that comes out negative stays negative.
static int16_t placeOnAxis(int16_t low, int16_t high, int16_t size, int16_t divisor, int16_t screen)
{
    int16_t freeLength = (int16_t)((int16_t)(high - low) - size);
    if (freeLength < 0)
        freeLength = 0;
    int16_t place = (int16_t)(freeLength / divisor + low);
    if ((int16_t)(place + size) > screen) {
        place = (int16_t)(screen - size);
        if (place < 0)
            place = 0;
    }
    return place;
}
