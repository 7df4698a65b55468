# Cross-compiling Vigilo for Windows x86-64 on Debian 12: Debian's MinGW-w64
# (posix threads) with Qt 6 and ICU built for it by build-toolchain.sh.
# The prefix holding qt6/ and icu/ comes from VIGILO_WIN64_PREFIX (the
# environment or the cache), else the folder of this file when it holds them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

if(DEFINED ENV{VIGILO_WIN64_PREFIX})
  set(VIGILO_WIN64_PREFIX "$ENV{VIGILO_WIN64_PREFIX}")
elseif(NOT VIGILO_WIN64_PREFIX AND EXISTS "${CMAKE_CURRENT_LIST_DIR}/qt6")
  set(VIGILO_WIN64_PREFIX "${CMAKE_CURRENT_LIST_DIR}")
endif()
if(NOT VIGILO_WIN64_PREFIX OR NOT IS_DIRECTORY "${VIGILO_WIN64_PREFIX}")
  message(FATAL_ERROR "No Windows Qt and ICU at '${VIGILO_WIN64_PREFIX}': set VIGILO_WIN64_PREFIX to the "
                      "folder tools/windows/build-toolchain.sh makes (setup.sh windows sees to it).")
endif()
set(VIGILO_WIN64_PREFIX "${VIGILO_WIN64_PREFIX}" CACHE PATH "Qt 6 and ICU for Windows x86-64")
# try_compile projects get the prefix too, not only the cache.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VIGILO_WIN64_PREFIX)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   /usr/bin/${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER  /usr/bin/${_mingw}-windres)
set(CMAKE_AR           /usr/bin/${_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB       /usr/bin/${_mingw}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} "${VIGILO_WIN64_PREFIX}/qt6" "${VIGILO_WIN64_PREFIX}/icu")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# moc, uic and rcc are Debian's own Qt 6.4 (qt6-base-dev-tools), the same
# version as the Windows libraries.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# CTest starts the .exe files under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/wine CACHE FILEPATH "")
