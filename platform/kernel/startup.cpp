// Library start-up services. A module's data here is ordinary process
// memory: a local heap needs no set-up and no segment is ever locked, so
// both calls succeed without doing anything.
#include "platform/kernel.h"

extern "C" {

BOOL LocalInit(WORD segment, WORD start, WORD end)
{
    (void)segment;
    (void)start;
    (void)end;
    return TRUE;
}

BOOL UnlockSegment(UINT segment)
{
    (void)segment;
    return TRUE;
}

}  // extern "C"
