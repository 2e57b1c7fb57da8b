// The four memory routines that the compiler may call for the module's
// clears and copies. The module links no C run-time library: its only
// imports are the platform's KERNEL and USER, as on its original platform,
// where the start-up code carried these few routines too.
//
// Built with -ffreestanding -fno-builtin and without loop-pattern
// recognition, so the loops below are never turned back into calls to
// themselves.
#include <stddef.h>

extern "C" {

void* memset(void* destination, int value, size_t count)
{
    unsigned char* out = static_cast<unsigned char*>(destination);
    while (count--)
        *out++ = static_cast<unsigned char>(value);
    return destination;
}

void* memcpy(void* destination, const void* source, size_t count)
{
    unsigned char* out = static_cast<unsigned char*>(destination);
    const unsigned char* in = static_cast<const unsigned char*>(source);
    while (count--)
        *out++ = *in++;
    return destination;
}

void* memmove(void* destination, const void* source, size_t count)
{
    unsigned char* out = static_cast<unsigned char*>(destination);
    const unsigned char* in = static_cast<const unsigned char*>(source);
    if (out < in) {
        while (count--)
            *out++ = *in++;
    } else {
        out += count;
        in += count;
        while (count--)
            *--out = *--in;
    }
    return destination;
}

int memcmp(const void* first, const void* second, size_t count)
{
    const unsigned char* a = static_cast<const unsigned char*>(first);
    const unsigned char* b = static_cast<const unsigned char*>(second);
    for (; count != 0; --count, ++a, ++b) {
        if (*a != *b)
            return *a < *b ? -1 : 1;
    }
    return 0;
}

}  // extern "C"
