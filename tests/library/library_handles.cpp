// The linked module's instance.
#include "library_handles.h"

#include "entry/exports.h"
#include "resources/linked_resources.h"

namespace zqtest {

Library Library::loadLinkedModule()
{
    LinkedLibrary linked{};
    linked.name = "BMPZQ";
    linked.resources = moduleResourceImage;
    linked.resourceBytes = moduleResourceImageBytes;
    linked.libMain = LibMain;
    linked.exitProc = WEP;
    return Library(libraryLoadLinked(&linked));
}

}  // namespace zqtest
