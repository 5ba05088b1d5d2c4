# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DQUARTZMOTH_WINDOWS_PREFIX=/path/to/libraries
#
# The -posix compilers use the POSIX thread model (winpthreads), the one whose C++ library has
# std::thread and std::mutex. Headers and libraries are looked for only in
# QUARTZMOTH_WINDOWS_PREFIX, where scripts/build-windows-libraries puts SDL2, libopenmpt,
# libpng and zlib built for Windows, and then in the mingw-w64 system folder; never among the
# host's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUARTZMOTH_WINDOWS_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QUARTZMOTH_WINDOWS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUARTZMOTH_WINDOWS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUARTZMOTH_WINDOWS_TRIPLET}-windres)
set(CMAKE_AR ${QUARTZMOTH_WINDOWS_TRIPLET}-gcc-ar-posix CACHE FILEPATH "archiver")
set(CMAKE_RANLIB ${QUARTZMOTH_WINDOWS_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "ranlib")
set(CMAKE_STRIP ${QUARTZMOTH_WINDOWS_TRIPLET}-strip CACHE FILEPATH "strip")

# try_compile projects load this file again: hand them the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUARTZMOTH_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${QUARTZMOTH_WINDOWS_PREFIX} /usr/${QUARTZMOTH_WINDOWS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
