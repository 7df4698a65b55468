#!/usr/bin/env bash
# Builds the benchmarks and prints one table (what, floor, program, ratio,
# goal) with the machine it ran on.
#   bench/run.sh [build folder] [vigilo-bench options, e.g. --rounds 101 --starts 11]
# The build folder (default build/) is configured with VIGILO_BENCH=ON
# (a new one Release-with-debug-info, without the tests); the work files go to <build folder>/bench-work/, which
# lies on the same disk as the build, so the flushed writes hit a real disk.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
shift || true
case $build in /*) ;; *) build=$PWD/$build ;; esac

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVIGILO_TESTS=OFF -DVIGILO_BENCH=ON >/dev/null
elif ! grep -q '^VIGILO_BENCH:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake -S "$here" -B "$build" -DVIGILO_BENCH=ON >/dev/null
fi
cmake --build "$build" --target vigilo-bench vigilo-first-paint minimal-table >/dev/null

work=$build/bench-work
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export LC_ALL=C.UTF-8
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi

echo "## machine"
echo
echo "- cpu: $(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores available"
echo "- memory: $(free -m | awk '/^Mem:/ {print $2 " MiB"}')"
echo "- system: $(uname -sr), $(. /etc/os-release && echo "$PRETTY_NAME")"
echo "- Qt: $(qtpaths6 --qt-version 2>/dev/null || echo '?'), platform $QT_QPA_PLATFORM"
mkdir -p "$work"
echo "- work folder file system: $(stat -f -c %T "$work")"
echo "- load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
"$build/bench/vigilo-bench" --dir "$work" "$@"
echo
echo "- load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
