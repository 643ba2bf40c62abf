#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds what the user runs (the editor,
# vantrel-cli, inkseal and the shipped data files; no tests or benchmarks),
# and generates a KEP file and its HTML page from the shipped example with
# vantrel-cli (into build/out/); then says how to start the editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" --target vantrel --target vantrel-cli --target inkseal \
  --target vantrel_data --target vantrel_cacerts
out="$root/build/out"
mkdir -p "$out"
cd "$out"
# Without arguments, generate takes the example of build/bin/examples/ and
# writes the KEP file under the name the editor proposes, with its page.
"$root/build/bin/vantrel-cli" generate
echo
echo "The example's KEP file and HTML page are in $out/."
echo "Start the editor with: $root/build/bin/vantrel"
echo "The same commands for scripts: $root/build/bin/vantrel-cli --help"
