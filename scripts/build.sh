#!/usr/bin/env bash
# Configures and builds into build/ (executables and data files in build/bin/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$root/build" -j"${VANTREL_JOBS:-$(nproc)}"
