#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, build-fuzz/) and runs each for the
# given number of seconds (default 60), several at a time. Stops at the first
# finding and names its reproducer; at the end prints each target's
# executions and coverage. VANTREL_JOBS caps the cores used (default: all).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
jobs=${VANTREL_JOBS:-$(nproc)}
build=$root/build-fuzz

"$root/scripts/install-deps.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_FUZZ=ON \
  -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCHMARKS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_all

targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

# Saves fsync their files; a memory-backed folder keeps that cheap.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen

logs=$build/fuzz-logs findings=$build/findings
mkdir -p "$logs" "$findings"

run_target() {
  local name=$1 dict=() corpus=$build/corpus/$1
  mkdir -p "$corpus"
  [ -f "$root/fuzz/dict/$name.dict" ] && dict=(-dict="$root/fuzz/dict/$name.dict")
  # New inputs go to build-fuzz/corpus/; the seeds in the tree stay as they are.
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "${dict[@]}" "$corpus" "$root/fuzz/corpus/$name" >"$logs/$name.log" 2>&1
}

declare -A running=()
status=0 failed=
stop_all() { for pid in "${!running[@]}"; do kill "$pid" 2>/dev/null || true; done; }
for name in "${targets[@]}"; do
  while ((${#running[@]} >= jobs)); do
    if ! wait -n -p done_pid; then status=1; failed=${running[$done_pid]}; fi
    unset "running[$done_pid]"
    [ -n "$failed" ] && break 2
  done
  run_target "$name" & running[$!]=$name
done
while ((${#running[@]} > 0)) && [ -z "$failed" ]; do
  if ! wait -n -p done_pid; then status=1; failed=${running[$done_pid]}; fi
  unset "running[$done_pid]"
done
stop_all
wait 2>/dev/null || true

# The number of the last match of pattern ("name: N") in a log, or nothing.
last_figure() {
  awk -v pattern="$1" 'match($0, pattern) { n = split(substr($0, RSTART, RLENGTH), f, " "); v = f[n] } END { print v }' "$2"
}
printf '%-14s %12s %8s %8s\n' target executions cov features
for name in "${targets[@]}"; do
  log=$logs/$name.log
  [ -f "$log" ] || continue
  # awk, not grep: a log without the figure (a target stopped early) gives "-"
  # instead of ending the script under pipefail.
  execs=$(last_figure 'stat::number_of_executed_units: [0-9]+' "$log")
  cov=$(last_figure 'cov: [0-9]+' "$log")
  ft=$(last_figure 'ft: [0-9]+' "$log")
  printf '%-14s %12s %8s %8s\n' "$name" "${execs:--}" "${cov:--}" "${ft:--}"
done | tee "$build/fuzz-summary.txt"

if ((status != 0)); then
  echo "fuzz_$failed found a fault; its log: $logs/$failed.log" >&2
  grep -E 'Test unit written to|property broken|ERROR:|runtime error' "$logs/$failed.log" | head -5 >&2
  exit 1
fi
