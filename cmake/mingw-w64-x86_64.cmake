# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model, so std::thread
# works) and a static runtime, so the executables run without any DLL beside them. Where
# Wine is installed, ctest runs the test programs through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CARRIVANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CARRIVANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CARRIVANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${CARRIVANE_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CARRIVANE_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(CARRIVANE_WINE NAMES wine wine64)
if(CARRIVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CARRIVANE_WINE})
endif()
