// Options start: plans the file and lets the user choose header kind,
// depth and compression in the options dialog.
#include "entry/handlers.h"

void onOptionsStart(InstanceState* inst)
{
    inst->params->pixelData = nullptr;
}
