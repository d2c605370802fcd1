# The settings both Windows cross builds share: the mingw-w64 posix-thread compilers for
# CMAKE_SYSTEM_PROCESSOR and a static runtime, so the programs run under Wine and on Windows
# without extra DLLs.
set(CMAKE_SYSTEM_NAME Windows)

set(VANTREL_MINGW_TRIPLE ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${VANTREL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTREL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTREL_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTREL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The stack protector and _FORTIFY_SOURCE of the shared flags need libssp on mingw-w64.
set(CMAKE_CXX_STANDARD_LIBRARIES "-lssp")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# GCC 12 reports a false -Wrestrict on inlined std::string concatenation at -O3 (GCC PR 105329).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
