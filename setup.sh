#!/usr/bin/env bash
# Installs what a Debian 12 machine lacks, builds Vigilo, and then either
# starts it ("run"), runs every test ("test"), or cross-builds it for
# Windows, runs every test under Wine and makes the zip and the installer
# ("windows").
set -euo pipefail
cd "$(dirname "$0")"

what=${1:-}
case "$what" in
  run|test|windows) ;;
  *) echo "usage: $0 run|test|windows" >&2; exit 2 ;;
esac

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libicu-dev liblemon-dev fonts-ipafont fonts-ipaexfont xvfb xauth poppler-utils
          qt6-translations-l10n strace dpkg-dev openbox wmctrl xdotool x11-utils
          libcups2-dev cups printer-driver-cups-pdf libxlsxwriter-dev python3-openpyxl)
if [ "$what" = windows ]; then
  # MinGW-w64 and Wine; Debian's Qt for moc, uic and rcc (the same 6.4.2 as
  # the Windows libraries) and its Japanese Qt texts; icotool for the icon;
  # LEMON's headers, which the cross build copies for itself; wixl and
  # msitools for the MSI package.
  packages=(cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 wine nsis zstd
            qt6-base-dev-tools qt6-translations-l10n liblemon-dev fonts-ipafont fonts-ipaexfont xvfb xauth
            icoutils locales libz-mingw-w64-dev msitools wixl)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jobs=$(nproc 2>/dev/null || echo 2)
build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

if [ "$what" = run ]; then
  build build -DVIGILO_TESTS=OFF
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: start Vigilo under a virtual one with: xvfb-run -a $(pwd)/build/vigilo"
    exit 1
  fi
  exec ./build/vigilo
fi

if [ "$what" = windows ]; then
  # Qt 6 and ICU for Windows: VIGILO_WIN64_PREFIX when given; otherwise
  # unpacked from a ready-made archive of build-toolchain.sh's output when
  # one is at hand, or built from Debian's sources (about half an hour).
  prefix=${VIGILO_WIN64_PREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/vigilo-win64}
  if [ ! -f "$prefix/qt6/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    archive=""
    for a in "${VIGILO_WIN64_ARCHIVE:-}" ../shared/toolchains/vigilo-win64.tar.zst \
             /work/shared/toolchains/vigilo-win64.tar.zst; do
      if [ -n "$a" ] && [ -f "$a" ]; then archive=$a; break; fi
    done
    if [ -n "$archive" ]; then
      echo "Unpacking the Windows toolchain from $archive into $prefix"
      mkdir -p "$(dirname "$prefix")"
      unpack=$(mktemp -d "$(dirname "$prefix")/vigilo-win64.XXXXXX")
      zstd -dc "$archive" | tar -C "$unpack" -xf -
      rm -rf "$prefix"
      mv "$unpack/vigilo-win64" "$prefix"
      rmdir "$unpack"
    else
      bash tools/windows/build-toolchain.sh "$prefix"
    fi
  fi
  export VIGILO_WIN64_PREFIX=$prefix
  # libxlsxwriter (the workbook export) is not in the prebuilt archive: a
  # static MinGW build from Debian's source, about a minute.
  if [ ! -f "$prefix/xlsxwriter/lib/libxlsxwriter.a" ]; then
    bash tools/windows/build-xlsxwriter.sh "$prefix"
  fi

  # Release only: the sanitizers and the debug information are the Linux
  # build's business, and CI's time is shared.
  start=$SECONDS
  cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE="$(pwd)/tools/windows/toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DVIGILO_TESTS=ON >/dev/null
  cmake --build build-win -j "$jobs"
  echo "Windows build: $((SECONDS - start)) s"
  start=$SECONDS
  status=0
  (cd build-win && ctest --output-on-failure -j "$jobs") || status=1
  echo "Windows tests under Wine: $((SECONDS - start)) s"
  start=$SECONDS
  (cd build-win && cpack -G ZIP >/dev/null && cpack -G NSIS >/dev/null) || status=1
  # The MSI package for school IT, from the same files (msitools' wixl).
  cmake --build build-win --target vigilo-msi >/dev/null || status=1
  ls -l build-win/vigilo-*-win64.zip build-win/vigilo-*-win64-setup.exe build-win/vigilo-*-win64.msi 2>/dev/null || true
  echo "Windows packages: $((SECONDS - start)) s"
  # The Wine processes of the tests' prefix end with it.
  WINEPREFIX="$(pwd)/build-win/wine" wineserver -k 2>/dev/null || true
  exit $status
fi

# Tests: the normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer so that a memory fault fails the run.
status=0
build build -DVIGILO_TESTS=ON
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs") || status=1
build build-asan -DVIGILO_TESTS=ON -DVIGILO_SANITIZE=ON
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs") || status=1
exit $status
