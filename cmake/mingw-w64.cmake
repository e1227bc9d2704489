# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads flavour, which
# std::thread and std::mutex need). Programs link the C and C++ runtimes statically, so no
# DLL but Windows' own has to travel beside them.
#
# VRX_WIN_DEPS (cache variable or environment) names the prefix holding the libraries built
# for Windows by scripts/build-windows.sh (minizip, libsodium, libxml2, libcsv, GoogleTest).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VRX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VRX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VRX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VRX_MINGW}-windres)

if(NOT VRX_WIN_DEPS AND DEFINED ENV{VRX_WIN_DEPS})
    set(VRX_WIN_DEPS $ENV{VRX_WIN_DEPS})
endif()
set(VRX_WIN_DEPS "${VRX_WIN_DEPS}" CACHE PATH "Prefix of the libraries built for Windows")
# try_compile projects get the same settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VRX_WIN_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${VRX_MINGW} ${VRX_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config looks only at the Windows libraries, never at the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${VRX_WIN_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# -O2 as the Linux release build: GCC 12's -O3 warns falsely (-Wrestrict) in std::string.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")

# Tests run under wine when CMAKE_CROSSCOMPILING_EMULATOR is given (see build-windows.sh).
