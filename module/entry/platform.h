// The platform calls the module makes: the real platform's headers on
// Windows, the stand-in's declarations elsewhere.
#ifndef MODULE_ENTRY_PLATFORM_H
#define MODULE_ENTRY_PLATFORM_H

#if defined(_WIN32)
#include <windows.h>
#else
#include <platform/kernel.h>
#include <platform/user.h>
#endif

#endif  // MODULE_ENTRY_PLATFORM_H
