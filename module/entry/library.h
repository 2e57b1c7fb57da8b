// Library start-up and the module-global instance handle.
#ifndef MODULE_ENTRY_LIBRARY_H
#define MODULE_ENTRY_LIBRARY_H

#include "entry/platform.h"

// The instance handle of the loaded library, saved at load; the dialogs are
// opened from its resources.
extern HINSTANCE moduleInstance;

#endif  // MODULE_ENTRY_LIBRARY_H
