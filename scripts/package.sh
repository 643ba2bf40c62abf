#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages vantrel, libinkseal1 and libinkseal-dev into
# build/packages/ with CPack, then checks them with lintian (errors fail).
# The packages get a build of their own (build/package-tree/): installed
# under /usr, with Debian's compiler and linker flags, without the tests.
# Install them with: apt install ./build/packages/*.deb
#   JOBS=N  parallel build jobs (default: all cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
tree="$root/build/package-tree"
out="$root/build/packages"

# Debian's hardening (all of it) and reproducibility flags (they map the source folder
# away, so no build path ends up in a package). CMake has no CPPFLAGS.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
CFLAGS="$CPPFLAGS $CFLAGS"
CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" \
  -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCHMARKS=OFF "$@" >/dev/null
cmake --build "$tree" -j"${JOBS:-$(nproc)}"

rm -rf "$out"
(cd "$tree" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls -1 "$out"/*.deb

# Errors fail the script; the warnings left are explained in the README.
lintian --fail-on error --suppress-tags-from-file /dev/null "$out"/*.deb
