# Cross-build for 64-bit Windows with Debian's MinGW-w64 (posix thread model, so std::thread and
# std::mutex work as on Linux).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KALVENT_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KALVENT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KALVENT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KALVENT_MINGW_PREFIX}-windres)

# Headers and libraries of the target only; programs (ninja, pkg-config) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KALVENT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The MinGW runtime linked in, so the programs run from any folder (and under Wine) without
# copying libstdc++, libgcc and winpthread DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and scripted checks run the .exe files under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# Libraries cross-built for this build (libsodium, GoogleTest) are installed under one prefix.
if(KALVENT_DEPS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KALVENT_DEPS_PREFIX})
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KALVENT_DEPS_PREFIX)
endif()

# An unoptimised object of a large test file has more sections than the default COFF format holds.
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")
