# Cross-compiling for 64-bit Windows with Debian's mingw-w64 compilers of
# the POSIX thread model (the win32 ones have no std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Libraries come from the cross compilers' folder and from the folders
# given with -DCMAKE_FIND_ROOT_PATH (the dependencies' prefix).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# What MinGW offers against exploits, in every unit of the program and of
# the libraries built with this file (scripts/windows-dependencies.sh):
# the stack protector and fortified functions (libssp, linked in), and the
# program loaded at a random address of the whole 64-bit space (ASLR, high
# entropy) with its data not executable (DEP). Each unit's debug
# information says what it was compiled with, down to its macros
# (scripts/windows-protections.sh reads it there); the program carries
# none. The same program from every build of one commit: no link time
# in its header, no source or build folder in it.
set(protections "-fstack-protector-strong -D_FORTIFY_SOURCE=2 -g3")
set(folders_mapped "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
set(CMAKE_C_FLAGS_INIT "${protections} ${folders_mapped}")
set(CMAKE_CXX_FLAGS_INIT "${protections} ${folders_mapped}")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fstack-protector-strong -Wl,--dynamicbase,--high-entropy-va,--nxcompat,--no-insert-timestamp,--strip-debug")
