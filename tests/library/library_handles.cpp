// The linked module's instance.
#include "library_handles.h"

#include "support/linked_module.h"

namespace zqtest {

Library Library::loadLinkedModule()
{
    return Library(zqtest::loadLinkedModule());
}

}  // namespace zqtest
