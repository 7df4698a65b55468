#!/usr/bin/env bash
# Installs what a Debian 12 machine lacks, builds Vigilo, and then either
# starts it ("run") or runs every test ("test").
set -euo pipefail
cd "$(dirname "$0")"

what=${1:-}
case "$what" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
          libicu-dev fonts-ipafont fonts-ipaexfont xvfb xauth poppler-utils
          qt6-translations-l10n strace dpkg-dev)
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

# Tests: the normal build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer so that a memory fault fails the run.
status=0
build build -DVIGILO_TESTS=ON
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs") || status=1
build build-asan -DVIGILO_TESTS=ON -DVIGILO_SANITIZE=ON
(cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs") || status=1
exit $status
