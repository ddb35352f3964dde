# mingw64.toolchain.cmake — cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers.
#
# The posix thread model is required: the win32 one has no std::thread or std::mutex in GCC 12.
# Everything links statically (libstdc++, libgcc, winpthread), so the programs import only
# Windows' own DLLs. SKY_WINDOWS_PREFIX names the folder with the libraries built for Windows
# (SDL2, GoogleTest); scripts/windows.sh passes it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_sky_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_sky_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_sky_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_sky_triplet}-windres)
set(CMAKE_AR ${_sky_triplet}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_sky_triplet}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${_sky_triplet} ${SKY_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Passed on to try_compile projects, which read the toolchain file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SKY_WINDOWS_PREFIX)

# No link time in the PE header (--no-insert-timestamp): the same sources give the same .exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
# Tests and tools run under Wine from the build machine's shell, through a script that starts a
# program again when Wine ended it before it ran (see the script).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wineRun.sh)
