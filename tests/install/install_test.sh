#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix with `cmake --install` and uses
# the installation as a user and a release tool would: the installed
# vantrel-cli on the installed example from another folder, vantrel
# --version, a C program built with pkg-config that signs and verifies with
# the installed libinkseal, and the desktop files through their validators.
#   install_test.sh BUILD-FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_DOCUMENTS_DIR="$work/home/Documents" QT_QPA_PLATFORM=offscreen
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME" "$work/elsewhere"

# A sanitizer build (never shipped) keeps build paths in its instrumentation,
# and a program linking its libinkseal needs the sanitizer runtime first.
sanitized=false
grep -q '^VANTREL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && sanitized=true

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_file() { [ -e "$prefix/$1" ] || fail "not installed: $1"; }

cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }

libdir=$(cd "$prefix" && dirname "$(find . -name 'libinkseal.so.1' -printf '%P\n' | head -1)")
[ "$libdir" != . ] || fail "libinkseal.so.1 not installed"
program="$libdir/vantrel"
for f in bin/vantrel bin/vantrel-cli "$program/vantrel" "$program/vantrel-cli" "$program/kep_spec.xml" \
         "$program/language.dsc" "$program/vantrel.tml" "$program/vantrel.html" "$program/CAcerts.pem" \
         "$libdir/libinkseal.so" "$libdir/pkgconfig/inkseal.pc" include/inkseal.h \
         share/applications/vantrel.desktop share/mime/packages/vantrel.xml \
         share/icons/hicolor/scalable/apps/vantrel.svg share/icons/hicolor/48x48/apps/vantrel.png \
         share/icons/hicolor/128x128/apps/vantrel.png share/icons/hicolor/256x256/apps/vantrel.png \
         share/icons/hicolor/scalable/mimetypes/application-x-vantrel-company+xml.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-vantrel-program+xml.svg \
         share/man/man1/vantrel.1.gz share/man/man1/vantrel-cli.1.gz \
         share/bash-completion/completions/vantrel-cli share/bash-completion/completions/vantrel \
         share/doc/vantrel/examples/larkspur-labs.cml share/doc/vantrel/examples/orbit-notes.pml \
         share/doc/vantrel/extensions/Download_Mirrors.htm; do
  expect_file "$f"
done
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)

# Nothing installed names the build folder (stripped of its debugging
# information): no RPATH, no path in a file.
if ! $sanitized && grep -rlF "$build" "$prefix" >"$work/leaks"; then
  cat "$work/leaks"; fail "build folder named in the installation"
fi
for elf in "$prefix/$program/vantrel" "$prefix/$program/vantrel-cli" "$prefix/$libdir/libinkseal.so.1"; do
  readelf -d "$elf" | grep -E 'R(UN)?PATH' | grep -vE '\[(\$ORIGIN(/\.\.)?:?)*\]$' && fail "RPATH of $elf"
done

# The installed CLI from another folder, on the installed example.
cd "$work/elsewhere"
examples="$prefix/share/doc/vantrel/examples"
"$prefix/bin/vantrel-cli" generate --company "$examples/larkspur-labs.cml" --program "$examples/orbit-notes.pml" \
  --output kep.xml >/dev/null || fail "installed vantrel-cli generate"
grep -q '<XML_DIZ_INFO>' kep.xml || fail "generate wrote no KEP file"
# Without files it takes the example the program folder points at.
mkdir default && (cd default && "$prefix/bin/vantrel-cli" generate >/dev/null) || fail "generate of the installed example"
[ -s default/kep.xml ] || fail "generate without files wrote nothing"
# The installed program folder is the installation folder Generate refuses.
status=0
"$prefix/bin/vantrel-cli" generate --company "$examples/larkspur-labs.cml" --program "$examples/orbit-notes.pml" \
  --output "$prefix/$program/kep.xml" >/dev/null 2>"$work/refused" || status=$?
[ "$status" = 1 ] && [ ! -e "$prefix/$program/kep.xml" ] || fail "a KEP file into the program folder was not refused"
grep -q "installation directory" "$work/refused" || fail "refusal message: $(cat "$work/refused")"

version=$("$prefix/bin/vantrel" --version) || fail "vantrel --version"
[[ $version == "vantrel (Vantrel) "* ]] || fail "vantrel --version printed: $version"
"$prefix/bin/vantrel-cli" --version >/dev/null || fail "vantrel-cli --version"

# A release tool of its own, built against the installed library only.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Install Test CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout ca.key -out ca.pem 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/O=Larkspur Labs & Co./CN=Release" -keyout leaf.key -out leaf.csr 2>/dev/null
printf 'extendedKeyUsage=codeSigning\nkeyUsage=critical,digitalSignature\n' >leaf.ext
openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile leaf.ext -out leaf.pem 2>/dev/null
openssl pkcs12 -export -inkey leaf.key -in leaf.pem -certfile ca.pem -passout pass:secret -out leaf.pfx
cat >signer.c <<'EOF'
#include <inkseal.h>
#include <stdio.h>

int main(int argc, char **argv)
{
    char error[256];
    if (argc != 5)
        return 2;
    if (inkseal_signfile_pfx(argv[1], argv[2], argv[3], "secret") != 0
        || inkseal_verifyfile(argv[2], argv[4], NULL) != 0) {
        inkseal_lasterrormsg(error, (int)sizeof error);
        fprintf(stderr, "%s\n", error);
        return 1;
    }
    /* A changed file no longer verifies. */
    return inkseal_verifyfile(argv[1], argv[4], NULL) == 0 ? 1 : 0;
}
EOF
export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
# shellcheck disable=SC2046
sanitize=()
$sanitized && sanitize=(-fsanitize=address,undefined)
cc -Wall -Werror "${sanitize[@]}" -o signer signer.c $(pkg-config --cflags --libs inkseal) || fail "building against inkseal.pc"
LD_LIBRARY_PATH="$prefix/$libdir" ./signer kep.xml signed.xml leaf.pfx ca.pem || fail "signing with the installed library"
grep -q '<Signature' signed.xml || fail "no signature written"

desktop-file-validate "$prefix/share/applications/vantrel.desktop" | grep -v ': hint: ' && fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 || { cat "$work/appstream"; fail "appstreamcli validate"; }
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
bash -n "$prefix/share/bash-completion/completions/vantrel-cli" || fail "bash completion"
echo "install test passed"
