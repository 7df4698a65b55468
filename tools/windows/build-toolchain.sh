#!/usr/bin/env bash
# Builds Qt 6 (qtbase) and ICU for Windows x86-64 from Debian 12's own source
# packages with Debian's MinGW-w64 (posix threads); moc, uic and rcc stay
# Debian's Qt 6.4.2 of the same version.
#   tools/windows/build-toolchain.sh PREFIX [WORK_DIR]
# PREFIX gets qt6/, icu/ (full ICU data), icu/bin-trimmed/ (ICU data with
# only the windows-31j converter, the one the program ships) and
# toolchain.cmake. A PREFIX that already holds both is left as it is. About
# half an hour on a quiet 2-core machine; needs root or sudo for apt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(realpath -m "${1:?usage: $0 PREFIX [WORK_DIR]}")
if [ -f "$out/qt6/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$out/icu/bin-trimmed/icudt72.dll" ]; then
  echo "Windows toolchain already in $out"
  exit 0
fi
work=$(realpath -m "${2:-$(mktemp -d)}")
mkdir -p "$out" "$work"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The sources come from deb-src.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee /etc/apt/sources.list.d/vigilo-src.list >/dev/null
  fi
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools \
  cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev build-essential >/dev/null
cd "$work"
[ -d "$(ls -d "$work"/qt6-base-6.4.2*/ 2>/dev/null | head -n 1)" ] || apt-get source -qq qt6-base >/dev/null
[ -d "$(ls -d "$work"/icu-72*/ 2>/dev/null | head -n 1)" ] || apt-get source -qq icu >/dev/null
qtsrc=$(ls -d "$work"/qt6-base-6.4.2*/ | head -n 1)
icusrc=$(ls -d "$work"/icu-72*/source | head -n 1)
jobs=$(nproc 2>/dev/null || echo 2)

cp "$here/toolchain.cmake" "$out/toolchain.cmake"

# Qt: qtbase only, shared, release.
# - Debian's source has no wintab: tablet events off.
# - Print support's DirectWrite engine is only built with direct2d.
# - -no-opengl is INPUT_opengl=no, and dynamic GL must go as well or the
#   windows platform plugin does not compile.
VIGILO_WIN64_PREFIX="$out" cmake -G Ninja -S "$qtsrc" -B "$work/build-qt" \
  -DCMAKE_TOOLCHAIN_FILE="$out/toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$out/qt6" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DFEATURE_pkg_config=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF \
  -DFEATURE_opengles2=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF \
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_openssl=OFF \
  -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_doubleconversion=OFF >/dev/null
VIGILO_WIN64_PREFIX="$out" cmake --build "$work/build-qt" -j "$jobs"
cmake --install "$work/build-qt" >/dev/null

# ICU: a native build for its tools, then the cross build.
mkdir -p "$work/icu-native" "$work/icu-mingw"
(cd "$work/icu-native" && "$icusrc/configure" --disable-tests --disable-samples --disable-extras --disable-icuio >/dev/null \
   && make -j "$jobs" >/dev/null)
(cd "$work/icu-mingw" && env CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix CFLAGS=-O2 CXXFLAGS=-O2 \
   "$icusrc/configure" --host=x86_64-w64-mingw32 --with-cross-build="$work/icu-native" \
     --prefix="$out/icu" --enable-shared --disable-static --disable-tests --disable-samples \
     --disable-extras --disable-icuio --disable-tools --with-data-packaging=library >/dev/null \
   && make -j "$jobs" >/dev/null && make install >/dev/null)

# ICU data with only the converter the files need (windows-31j is an alias
# of ibm-943_P15A-2003): about 240 KB instead of 31 MB.
mkdir -p "$out/icu/bin-trimmed" "$work/icu-trim"
printf 'cnvalias.icu\nibm-943_P15A-2003.cnv\n' > "$out/icu/bin-trimmed/items.txt"
(cd "$work/icu-mingw/data" && LD_LIBRARY_PATH="$work/icu-native/stubdata:$work/icu-native/lib" \
   "$work/icu-native/bin/pkgdata" -O ../data/icupkg.inc -q -c -s "$PWD/out/build/icudt72l" \
   -d "$out/icu/bin-trimmed" -e icudt72 -T "$work/icu-trim" -p icudt72l -m dll -r 72 -L icudt \
   "$out/icu/bin-trimmed/items.txt")

# Smaller DLLs; the import libraries keep what linking needs.
find "$out" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
echo "Windows toolchain in $out"
