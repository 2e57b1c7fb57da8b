# Cross-compiling for Windows with Debian's mingw-w64 toolchain. Included by
# the per-architecture toolchain files, which set ZQ_MINGW_TRIPLET first.
#
# The compilers are the "-posix" thread-model variants: the default model of
# Debian's mingw-w64 has no std::thread or std::mutex, which the host uses.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

find_program(ZQ_MINGW_CC NAMES ${ZQ_MINGW_TRIPLET}-gcc-posix REQUIRED)
find_program(ZQ_MINGW_CXX NAMES ${ZQ_MINGW_TRIPLET}-g++-posix REQUIRED)
find_program(ZQ_MINGW_RC NAMES ${ZQ_MINGW_TRIPLET}-windres REQUIRED)
set(CMAKE_C_COMPILER ${ZQ_MINGW_CC})
set(CMAKE_CXX_COMPILER ${ZQ_MINGW_CXX})
set(CMAKE_RC_COMPILER ${ZQ_MINGW_RC})

set(CMAKE_FIND_ROOT_PATH /usr/${ZQ_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests of the Windows build run the programs under Wine.
find_program(ZQ_WINE NAMES wine)
if(ZQ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZQ_WINE})
endif()
