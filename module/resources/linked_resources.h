// The module's compiled resources as linked into its static build, for a
// program that holds the module in-process and wants an instance handle
// over its resources. The module file carries the same bytes in the file
// itself, where the platform's loader finds them.
#ifndef MODULE_RESOURCES_LINKED_RESOURCES_H
#define MODULE_RESOURCES_LINKED_RESOURCES_H

#include <stddef.h>

extern "C" {
// A compiled resource file image, 32-bit format, byte for byte.
extern const unsigned char moduleResourceImage[];
extern const size_t moduleResourceImageBytes;
}

#endif  // MODULE_RESOURCES_LINKED_RESOURCES_H
