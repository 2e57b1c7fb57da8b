// The about box: a modal box naming the module; a click or Enter closes it.
// Reads only the platform field of the AboutParams block.
#include "ui/about.h"

#include "entry/handlers.h"
#include "entry/library.h"
#include "resources/resource_ids.h"
#include "ui/center_window.h"
#include "ui/parent_window.h"

int16_t showAboutBox(AboutParams* about)
{
    HWND parent = parentWindowOf(about->platform);
    return (int16_t)DialogBox(moduleInstance, MAKEINTRESOURCE(DLG_ABOUT), parent, aboutDialogProc);
}

void onAbout(InstanceState* inst)
{
    // The box's own result is not the call's result.
    showAboutBox(reinterpret_cast<AboutParams*>(inst->params));
}

INT_PTR CALLBACK aboutDialogProc(HWND dialog, UINT message, WPARAM wordParam, LPARAM longParam)
{
    (void)longParam;
    switch (message) {
    case WM_INITDIALOG:
        centerWindow(dialog, CENTER_DIALOG);
        return 0;  // the box has no control that takes the focus
    case WM_COMMAND:
        // Enter gives IDOK; Escape's IDCANCEL leaves the box open.
        if (LOWORD(wordParam) != IDOK)
            return 0;
        EndDialog(dialog, 0);
        return 1;
    case WM_LBUTTONDOWN:
        // The static texts let clicks through, so a click anywhere lands here.
        EndDialog(dialog, 0);
        return 1;
    default:
        return 0;
    }
}
