#!/usr/bin/env bash
# Remakes the pictures of the user's manual (data/help/*.png) from the
# running editor: builds the editor and the picture program into build/
# (configured already, or configured here), then shows the shipped example
# offscreen and grabs every page, menu and dialog. Run it after a change to
# the window and look at the pictures before committing them.
#   JOBS=N  parallel build jobs (default 4)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
out="$root/data/help"
if [ ! -f "$build/CMakeCache.txt" ]; then
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"${JOBS:-4}" --target manual_screenshots vantrel_data
mkdir -p "$out"
rm -f "$out"/*.png
shoot() {
  QT_QPA_PLATFORM=offscreen "$build/tools/manual_screenshots" "$out" \
    "$build/bin/examples/larkspur-labs.cml" "$build/bin/examples/orbit-notes.pml" "$@"
}
shoot
# The help window shows the manual with its pictures: once the new ones are
# copied beside the executables, take it again.
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target vantrel_data >/dev/null
shoot window-help
echo "Pictures in $out; look at each before committing."
