// Options start: plans the file and lets the user choose header kind,
// depth and compression in the options dialog; a confirmed choice goes
// into FormatInfo for the estimate and the write that follow.
#include "bmp/bmp_layout.h"
#include "bmp/format_info.h"
#include "entry/handlers.h"
#include "read/header.h"
#include "ui/options_dialog.h"
#include "write/plan.h"

void onOptionsStart(InstanceState* inst)
{
    FormatParams* params = inst->params;
    params->pixelData = nullptr;

    // Planning and the dialog both need the record.
    if (params->formatInfo == nullptr && ensureFormatInfo(inst) != RESULT_OK)
        return;

    // The dialog opens on the layout the file would get. A refused colour
    // mode (ERR_BAD_PARAMS) still lets the user choose; the result stays.
    planSave(inst);

    if (!runOptionsDialog(inst)) {
        inst->result = RESULT_CANCELED;
        return;
    }

    FormatInfo* info = formatInfoOf(params);
    info->isOs2 = inst->chosenOs2;
    info->bitCount = (uint16_t)inst->chosenDepth;
    info->compression = BI_RGB;
    if (inst->chosenRle) {
        if (inst->chosenDepth == 4)
            info->compression = BI_RLE4;
        else if (inst->chosenDepth == 8)
            info->compression = BI_RLE8;
    }
}
