// The options dialog's procedure BMPPROC and runOptionsDialog, which opens
// it. BMPPROC reads the parameter block and FormatInfo through
// dialogInstance to set the dialog up, keeps compression to the Windows
// header with 4 or 8 bits as the user clicks, and on OK stores the choice
// in the InstanceState's chosen fields.
#include "ui/options_dialog.h"

#include "bmp/format_info.h"
#include "entry/exports.h"
#include "entry/library.h"
#include "resources/resource_ids.h"
#include "ui/center_window.h"
#include "ui/parent_window.h"

InstanceState* dialogInstance = nullptr;

static void setUpOptions(HWND dialog, InstanceState* inst, FormatInfo* info);
static INT_PTR onOptionsCommand(HWND dialog, InstanceState* inst, int id);
static void storeChoice(HWND dialog, InstanceState* inst);
static bool isChecked(HWND dialog, int id);
static void disableCompress(HWND dialog);

bool runOptionsDialog(InstanceState* inst)
{
    dialogInstance = inst;
    HWND parent = parentWindowOf(inst->params->platform);
    INT_PTR result = DialogBox(moduleInstance, MAKEINTRESOURCE(DLG_OPTIONS), parent, BMPPROC);
    // A dialog that failed to open gives -1 and so counts as not confirmed.
    return result == IDOK && inst->chosenDepth > 0;
}

extern "C" INT_PTR ZQI_EXPORT_CALL BMPPROC(HWND dialog, UINT message, WPARAM wordParam, LPARAM longParam)
{
    (void)longParam;
    InstanceState* inst = dialogInstance;
    // BMPPROC is exported; called when no options dialog ever ran, it has
    // no record to work on and handles nothing.
    if (inst == nullptr)
        return 0;
    FormatInfo* info = formatInfoOf(inst->params);
    switch (message) {
    case WM_INITDIALOG:
        setUpOptions(dialog, inst, info);
        return 1;  // the platform gives the focus to the first control that takes it
    case WM_COMMAND:
        // The notification code in the high word is not looked at.
        return onOptionsCommand(dialog, inst, LOWORD(wordParam));
    default:
        return 0;
    }
}

static void setUpOptions(HWND dialog, InstanceState* inst, FormatInfo* info)
{
    CheckRadioButton(dialog, ID_WINDOWS, ID_OS2, info->isOs2 ? ID_OS2 : ID_WINDOWS);
    CheckDlgButton(dialog, ID_COMPRESS, info->compression != 0 ? BST_CHECKED : BST_UNCHECKED);

    int depth;
    switch (inst->params->colorMode) {
    case MODE_BITMAP:
        depth = ID_DEPTH1;
        EnableWindow(GetDlgItem(dialog, ID_DEPTH4), FALSE);
        EnableWindow(GetDlgItem(dialog, ID_DEPTH8), FALSE);
        EnableWindow(GetDlgItem(dialog, ID_DEPTH24), FALSE);
        disableCompress(dialog);
        break;
    case MODE_RGB:
        depth = ID_DEPTH24;
        EnableWindow(GetDlgItem(dialog, ID_DEPTH1), FALSE);
        EnableWindow(GetDlgItem(dialog, ID_DEPTH4), FALSE);
        EnableWindow(GetDlgItem(dialog, ID_DEPTH8), FALSE);
        disableCompress(dialog);
        break;
    default:
        // Gray and indexed images, and any mode planning refused. A gray
        // image keeps "&4 bit": its 4-bit choice is saved as 16 gray levels.
        // Compression stays enabled whichever header kind is selected.
        depth = info->bitCount == 4 ? ID_DEPTH4 : ID_DEPTH8;
        if (inst->paletteCount > 16) {
            depth = ID_DEPTH8;
            EnableWindow(GetDlgItem(dialog, ID_DEPTH4), FALSE);
        }
        EnableWindow(GetDlgItem(dialog, ID_DEPTH1), FALSE);
        EnableWindow(GetDlgItem(dialog, ID_DEPTH24), FALSE);
        break;
    }
    CheckRadioButton(dialog, ID_DEPTH1, ID_DEPTH24, depth);
    centerWindow(dialog, CENTER_DIALOG);
}

static INT_PTR onOptionsCommand(HWND dialog, InstanceState* inst, int id)
{
    switch (id) {
    case IDOK:
        storeChoice(dialog, inst);
        EndDialog(dialog, IDOK);
        return 1;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return 1;
    case ID_WINDOWS:
        CheckRadioButton(dialog, ID_WINDOWS, ID_OS2, ID_WINDOWS);
        if (isChecked(dialog, ID_DEPTH4) || isChecked(dialog, ID_DEPTH8))
            EnableWindow(GetDlgItem(dialog, ID_COMPRESS), TRUE);
        return 1;
    case ID_OS2:
        CheckRadioButton(dialog, ID_WINDOWS, ID_OS2, ID_OS2);
        disableCompress(dialog);
        return 1;
    case ID_DEPTH1:
    case ID_DEPTH24:
        disableCompress(dialog);
        CheckRadioButton(dialog, ID_DEPTH1, ID_DEPTH24, id);
        return 1;
    case ID_DEPTH4:
    case ID_DEPTH8:
        CheckRadioButton(dialog, ID_DEPTH1, ID_DEPTH24, id);
        if (isChecked(dialog, ID_WINDOWS))
            EnableWindow(GetDlgItem(dialog, ID_COMPRESS), TRUE);
        return 1;
    case ID_COMPRESS:
        CheckDlgButton(dialog, ID_COMPRESS, isChecked(dialog, ID_COMPRESS) ? BST_UNCHECKED : BST_CHECKED);
        return 1;
    default:
        return 0;
    }
}

// The depth buttons are asked in this order, disabled ones included.
static void storeChoice(HWND dialog, InstanceState* inst)
{
    int16_t depth = -1;
    if (isChecked(dialog, ID_DEPTH1))
        depth = 1;
    else if (isChecked(dialog, ID_DEPTH4))
        depth = 4;
    else if (isChecked(dialog, ID_DEPTH8))
        depth = 8;
    else if (isChecked(dialog, ID_DEPTH24))
        depth = 24;
    inst->chosenDepth = depth;
    inst->chosenRle = isChecked(dialog, ID_COMPRESS) && (depth == 4 || depth == 8) ? 1 : 0;
    inst->chosenOs2 = isChecked(dialog, ID_OS2) ? 1 : 0;
}

static bool isChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) != BST_UNCHECKED;
}

static void disableCompress(HWND dialog)
{
    CheckDlgButton(dialog, ID_COMPRESS, BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, ID_COMPRESS), FALSE);
}
