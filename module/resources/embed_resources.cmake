# Turns a compiled resource file into a C++ source that defines its bytes,
# for the static build of the module, which has no module file to carry
# them. Run as: cmake -DINPUT=<file.res> -DOUTPUT=<file.cpp> -P embed_resources.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR byteCount "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes to a line keeps the generated file readable in a debugger.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from the module's compiled resources; do not edit.
#include <stddef.h>

extern \"C\" {
extern const unsigned char moduleResourceImage[];
extern const size_t moduleResourceImageBytes;
alignas(8) const unsigned char moduleResourceImage[${byteCount}] = {
    ${bytes}
};
const size_t moduleResourceImageBytes = ${byteCount};
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
