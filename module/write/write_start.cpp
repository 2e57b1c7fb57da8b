// Write start: plans the file, writes its headers and colour table and
// obtains the buffers the host puts rows in.
#include "entry/handlers.h"

void onWriteStart(InstanceState* inst)
{
    (void)inst;
}
