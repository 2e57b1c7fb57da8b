// Document lifetime and the services' account.
#include "sequences/document.h"

namespace zq {

// Gives a document's two blocks back to the services and turns the services' records into
// messages. The services are held by reference and must outlive the document.
OwnedDocument::~OwnedDocument()
{
    // releaseHandle ignores null, so an empty slot needs no check here.
    services_.releaseHandle(records_.formatInfo);
    services_.releaseHandle(records_.instance);
}

std::vector<std::string> serviceProblems(const HostServices& services)
{
    std::vector<std::string> problems;
    if (size_t left = services.buffersOutstanding())
        problems.push_back(std::to_string(left) + " buffer(s) left allocated (" +
                           std::to_string(services.lockedBuffers()) + " still locked)");
    for (const std::string& violation : services.violations())
        problems.push_back(violation);
    return problems;
}

}  // namespace zq
