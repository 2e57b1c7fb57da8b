// Read start: describes the file's image to the host, plans the chunks and
// obtains the buffers rows are delivered in.
#include "entry/handlers.h"

void onReadStart(InstanceState* inst)
{
    (void)inst;
}
