// The sections of a module file that the loader reads from the file
// rather than from memory: the compiled resources and the ordinal table.
#ifndef PLATFORM_KERNEL_MODULE_SECTIONS_H
#define PLATFORM_KERNEL_MODULE_SECTIONS_H

#include <stdint.h>

#include <string>
#include <vector>

namespace platform {

struct ModuleSections {
    bool hasResources = false;
    std::vector<uint8_t> resources;  // a compiled resource file image
    bool hasExports = false;
    std::string exports;             // "ordinal name" lines
};

// Reads the two sections from an ELF file of this machine's class and byte
// order; a missing section is no failure. False with the reason in *error
// when the file cannot be read or its section table does not hold together.
bool readModuleSections(const char* path, ModuleSections* sections, std::string* error);

}  // namespace platform

#endif  // PLATFORM_KERNEL_MODULE_SECTIONS_H
