#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything and runs every test.
# With --sanitize: the same suite in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-san/), stopping at the first report.
# VANTREL_JOBS caps the cores used (default: all).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VANTREL_JOBS:-$(nproc)}
if [ "${1:-}" = "--sanitize" ]; then
  "$root/scripts/install-deps.sh"
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$root/build-san" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_SANITIZE=ON \
    -DVANTREL_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
  cmake --build "$root/build-san" -j"$jobs"
  cd "$root/build-san"
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  # ASan's dlopen interceptor hides the caller's run path, so the modules the
  # program loads on first use (libinkseal, the cipher) are found by the path.
  export LD_LIBRARY_PATH="$root/build-san/bin${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" --timeout 600
  exit 0
fi
VANTREL_JOBS=$jobs "$root/scripts/build.sh"
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" --timeout 300
