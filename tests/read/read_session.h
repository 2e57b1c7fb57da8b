// One read driven call by call through the test host, on a file held in
// memory, for tests that look between the calls.
#ifndef TESTS_READ_READ_SESSION_H
#define TESTS_READ_READ_SESSION_H

#include <platform/file_control.h>

#include "support/bytes.h"
#include "support/temp_files.h"
#include "support/test_host.h"

namespace zqtest {

class ReadSession {
public:
    explicit ReadSession(const std::vector<uint8_t>& bytes, size_t cacheBytes = 65536)
        : file(OpenFile::inMemory(bytes))
    {
        fileSetCacheSize(file.handle(), cacheBytes);
        host.params.fileHandle = file.handle16();
    }

    // Prepare and start; the result of start.
    int16_t start()
    {
        host.call(SEL_READ_PREPARE);
        return host.call(SEL_READ_START);
    }
    int16_t next() { return host.call(SEL_READ_CONTINUE); }
    int16_t finish() { return host.call(SEL_READ_FINISH); }

    // Line i of the chunk buffer the module handed over.
    const uint8_t* line(int32_t i) const
    {
        return static_cast<const uint8_t*>(host.params.pixelData) + (size_t)i * (size_t)host.params.lineStride;
    }
    std::vector<uint8_t> lineBytes(int32_t i, int32_t count) const
    {
        return std::vector<uint8_t>(line(i), line(i) + count);
    }
    int32_t position() const { return _llseek(file.handle(), 0, 1); }
    InstanceState* state() const { return host.state(); }
    FormatInfo* info() const { return host.info(); }

    OpenFile file;
    TestHost host;
};

}  // namespace zqtest

#endif  // TESTS_READ_READ_SESSION_H
