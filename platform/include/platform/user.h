// USER side of the platform stand-in: windows with rectangles, and the
// dialog manager that runs a module's dialog templates modally.
#ifndef PLATFORM_USER_H
#define PLATFORM_USER_H

#include "platform/types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef INT_PTR(CALLBACK* DLGPROC)(HWND dialog, UINT message, WPARAM wordParam, LPARAM longParam);

typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT;

#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_LBUTTONDOWN 0x0201

#define IDOK 1
#define IDCANCEL 2

#define BST_UNCHECKED 0
#define BST_CHECKED 1

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004

// Dialogs. DialogBox returns the value given to EndDialog, or -1 when the
// dialog could not be created.
PLATFORM_API INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND parent,
                               DLGPROC dialogProc);
PLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result);
PLATFORM_API BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
PLATFORM_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
PLATFORM_API BOOL EnableWindow(HWND window, BOOL enable);

// Windows.
PLATFORM_API HWND GetParent(HWND window);
PLATFORM_API HWND GetDesktopWindow(void);
PLATFORM_API BOOL GetWindowRect(HWND window, RECT* rect);
PLATFORM_API BOOL GetClientRect(HWND window, RECT* rect);
PLATFORM_API BOOL ClientToScreen(HWND window, POINT* point);
PLATFORM_API int GetSystemMetrics(int index);
PLATFORM_API BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height,
                               UINT flags);

#ifdef __cplusplus
}
#endif

#endif  // PLATFORM_USER_H
