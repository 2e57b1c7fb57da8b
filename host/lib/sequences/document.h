// A document of the host: its instance slot and its FormatInfo handle, one
// of each, kept from a read to a later save of the same document, so that
// a file opened and saved again starts from its own layout. The blocks are
// given back to the services when the document goes.
#ifndef HOST_LIB_DOCUMENT_H
#define HOST_LIB_DOCUMENT_H

#include <string>
#include <vector>

#include "sequences/host_services.h"
#include "sequences/sequences.h"

namespace zq {

class OwnedDocument {
public:
    explicit OwnedDocument(HostServices& services) : services_(services) {}
    ~OwnedDocument();
    OwnedDocument(const OwnedDocument&) = delete;
    OwnedDocument& operator=(const OwnedDocument&) = delete;

    Document& records() { return records_; }
    const Document& records() const { return records_; }

private:
    HostServices& services_;
    Document records_;
};

// What the module did wrong with the services so far: buffers it never
// freed, and every misuse the services recorded. Empty when all is well.
std::vector<std::string> serviceProblems(const HostServices& services);

}  // namespace zq

#endif  // HOST_LIB_DOCUMENT_H
