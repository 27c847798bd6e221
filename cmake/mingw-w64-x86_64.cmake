# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model, so std::thread
# works). Qt for Windows, pugixml and libmdb come from the prefix given in CMAKE_PREFIX_PATH
# (scripts/build-windows.sh unpacks one into the build folder); Qt's host tools are
# Debian's own. The MinGW runtime DLLs go beside the programs, as the Qt DLLs need them
# anyway. Where Wine is installed, ctest runs the test programs through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CARRIVANE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CARRIVANE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CARRIVANE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${CARRIVANE_MINGW}-windres)

# The prefix is searched as a root of its own, so that nothing of the Linux system is found
# for the Windows build.
set(CMAKE_FIND_ROOT_PATH /usr/${CARRIVANE_MINGW} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QT_HOST_PATH /usr CACHE PATH "Qt's host tools (moc, rcc, uic): Debian's Qt 6")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "CMake packages of the host Qt")

# libmdb's pkg-config file lies in the prefix; the Linux ones must not be seen.
set(CARRIVANE_PKG_CONFIG_LIBDIR "")
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND CARRIVANE_PKG_CONFIG_LIBDIR ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" CARRIVANE_PKG_CONFIG_LIBDIR "${CARRIVANE_PKG_CONFIG_LIBDIR}")
set(ENV{PKG_CONFIG_LIBDIR} "${CARRIVANE_PKG_CONFIG_LIBDIR}")
set(ENV{PKG_CONFIG_PATH} "")

find_program(CARRIVANE_WINE NAMES wine wine64)
if(CARRIVANE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-test.sh ${CARRIVANE_WINE})
endif()
