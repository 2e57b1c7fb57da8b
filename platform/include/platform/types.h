// Basic types of the platform stand-in, named and sized as the module's
// platform names them, so the same module sources build against the real
// platform headers on Windows and against these declarations elsewhere.
#ifndef PLATFORM_TYPES_H
#define PLATFORM_TYPES_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define PLATFORM_API __attribute__((visibility("default")))
#else
#define PLATFORM_API
#endif

#define WINAPI
#define CALLBACK

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef void* LPVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef const char* LPCCH;
// As the platform declares it; callers cast through void (*)(void) to the
// procedure type they know.
typedef INT_PTR(WINAPI* FARPROC)(void);

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define LOWORD(value) ((WORD)((uintptr_t)(value) & 0xFFFF))
#define HIWORD(value) ((WORD)(((uintptr_t)(value) >> 16) & 0xFFFF))

// A resource name or type given by number instead of by string.
#define MAKEINTRESOURCE(id) ((LPCSTR)(uintptr_t)(WORD)(id))
#define IS_INTRESOURCE(name) ((((uintptr_t)(name)) >> 16) == 0)

typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HRSRC__* HRSRC;
typedef struct HGLOBAL__* HGLOBAL;
typedef struct HWND__* HWND;

#endif  // PLATFORM_TYPES_H
