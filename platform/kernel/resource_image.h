// The index of a compiled resource file image (.res, 32-bit format): one
// entry per resource, naming its type, its name and where its bytes lie.
#ifndef PLATFORM_KERNEL_RESOURCE_IMAGE_H
#define PLATFORM_KERNEL_RESOURCE_IMAGE_H

#include <stdint.h>

#include <string>
#include <vector>

namespace platform {

// A resource type or name: a number, or a string of UTF-16 code units.
struct ResourceKey {
    bool isNumber = true;
    uint16_t number = 0;
    std::u16string text;
};

struct ResourceEntry {
    ResourceKey type;
    ResourceKey name;
    uint16_t language = 0;
    uint16_t memoryFlags = 0;
    size_t dataOffset = 0;  // from the start of the image
    uint32_t dataBytes = 0;
};

// Indexes every resource of the image; false with the reason in *error when
// an entry runs past the image or its header does not hold together.
bool indexResourceImage(const uint8_t* image, size_t imageBytes, std::vector<ResourceEntry>* entries,
                        std::string* error);

// Whether a key matches a type or name as a caller gives it: a number made
// with MAKEINTRESOURCE, "#123" for the number 123, or a string compared
// without regard to the case of ASCII letters.
bool resourceKeyMatches(const ResourceKey& key, const char* wanted);

}  // namespace platform

#endif  // PLATFORM_KERNEL_RESOURCE_IMAGE_H
