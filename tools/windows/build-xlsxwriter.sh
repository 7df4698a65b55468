#!/usr/bin/env bash
# Builds libxlsxwriter for Windows x86-64 from Debian 12's own source package
# with Debian's MinGW-w64 (posix threads), as a static library against
# Debian's MinGW zlib (libz-mingw-w64-dev, linked statically as well), so
# that vigilo.exe needs no further DLL.
#   tools/windows/build-xlsxwriter.sh PREFIX [WORK_DIR]
# PREFIX (the folder build-toolchain.sh fills) gets xlsxwriter/ with
# include/ and lib/libxlsxwriter.a. A PREFIX that already holds it is left as
# it is. About a minute; needs root or sudo for apt.
set -euo pipefail
out=$(realpath -m "${1:?usage: $0 PREFIX [WORK_DIR]}")
if [ -f "$out/xlsxwriter/lib/libxlsxwriter.a" ] && [ -f "$out/xlsxwriter/include/xlsxwriter.h" ]; then
  echo "libxlsxwriter for Windows already in $out"
  exit 0
fi
work=$(realpath -m "${2:-$(mktemp -d)}")
mkdir -p "$out" "$work"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The source comes from deb-src.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/vigilo-src.list >/dev/null
  fi
  $sudo apt-get update -qq
fi
if ! dpkg -s gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev cmake ninja-build dpkg-dev >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev cmake ninja-build dpkg-dev >/dev/null
fi
cd "$work"
[ -d "$(ls -d "$work"/libxlsxwriter-*/ 2>/dev/null | head -n 1)" ] || apt-get source -qq libxlsxwriter >/dev/null
src=$(ls -d "$work"/libxlsxwriter-*/ | head -n 1)

mingw=x86_64-w64-mingw32
# The bundled minizip and tmpfileplus; zlib from MinGW's sysroot, the
# static archive chosen by name so that no zlib1.dll is needed.
cmake -G Ninja -S "$src" -B "$work/build-xlsxwriter" \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=AMD64 \
  -DCMAKE_C_COMPILER=/usr/bin/$mingw-gcc-posix -DCMAKE_CXX_COMPILER=/usr/bin/$mingw-g++-posix \
  -DCMAKE_AR=/usr/bin/$mingw-gcc-ar-posix -DCMAKE_RANLIB=/usr/bin/$mingw-gcc-ranlib-posix \
  -DCMAKE_RC_COMPILER=/usr/bin/$mingw-windres \
  -DCMAKE_FIND_ROOT_PATH=/usr/$mingw \
  -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
  -DZLIB_INCLUDE_DIR=/usr/$mingw/include -DZLIB_LIBRARY=/usr/$mingw/lib/libz.a \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
  -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=OFF -DUSE_OPENSSL_MD5=OFF -DUSE_NO_MD5=OFF \
  -DCMAKE_INSTALL_PREFIX="$out/xlsxwriter" >/dev/null
cmake --build "$work/build-xlsxwriter" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
cmake --install "$work/build-xlsxwriter" >/dev/null
# Where the library came from, for the licence notices of the package.
cp "$src/License.txt" "$out/xlsxwriter/License.txt" 2>/dev/null || true
echo "libxlsxwriter for Windows in $out/xlsxwriter"
