// The platform calls the host makes: files on HFILE, the module loader and
// resources. On Windows they come from the real platform; elsewhere from
// the stand-in, whose declarations carry the same names and arguments.
// Every host source that touches the platform includes this and nothing
// else of it.
#ifndef HOST_LIB_PLATFORM_CALLS_H
#define HOST_LIB_PLATFORM_CALLS_H

#if defined(_WIN32)
#include <windows.h>
#else
#include <platform/kernel.h>
#include <platform/user.h>
#endif

#endif  // HOST_LIB_PLATFORM_CALLS_H
