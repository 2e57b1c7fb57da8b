// The statically linked module as a library of the stand-in: its linked
// resources, its LibMain and its WEP, so that LibMain keeps an instance
// whose dialogs open from those resources. For in-process tests, fuzzers
// and tools; free the instance with FreeLibrary.
#ifndef TESTS_SUPPORT_LINKED_MODULE_H
#define TESTS_SUPPORT_LINKED_MODULE_H

#include <platform/library_control.h>

#include "entry/exports.h"
#include "resources/linked_resources.h"

namespace zqtest {

// Null when the stand-in refused it (libraryLastError says why).
inline HINSTANCE loadLinkedModule()
{
    LinkedLibrary linked{};
    linked.name = "BMPZQ";
    linked.resources = moduleResourceImage;
    linked.resourceBytes = moduleResourceImageBytes;
    linked.libMain = LibMain;
    linked.exitProc = WEP;
    return libraryLoadLinked(&linked);
}

}  // namespace zqtest

#endif  // TESTS_SUPPORT_LINKED_MODULE_H
