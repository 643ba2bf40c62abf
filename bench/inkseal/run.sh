#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times one inkseal_signfile_pfx / inkseal_verifyfile call per process against
# `xmlsec1 --sign` / `xmlsec1 --verify` on the same KEP file and PFX, the two
# alternating run by run, and prints the medians and their ratio
# (inkseal / xmlsec1; below 1 means inkseal is faster).
#
#   bench/inkseal/run.sh [BUILD_DIR] [RUNS]      defaults: build-inkseal, 41
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build-inkseal}" && pwd)
runs=${2:-41}
driver=$build/bench/inkseal_bench

if [ ! -x "$driver" ]; then
  echo "Build the driver first: cmake --build $build --target inkseal_bench" >&2
  exit 2
fi
command -v xmlsec1 >/dev/null || { echo "xmlsec1 is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A throw-away CA and code-signing certificate for the test company.
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 \
  -subj "/CN=Bench Root CA/O=Bench Trust" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout leaf.key -out leaf.csr \
  -subj "/CN=Bench Signer/O=Test Company Ltd" 2>/dev/null
printf 'basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' > leaf.ext
openssl x509 -req -in leaf.csr -CA ca.pem -CAkey ca.key -set_serial 7 -days 2 \
  -extfile leaf.ext -out leaf.pem 2>/dev/null
openssl pkcs12 -export -inkey leaf.key -in leaf.pem -certfile ca.pem -passout pass:bench -out signer.pfx

# The same KEP file for both; the peer needs the signature template in it.
cp "$root/tests/inkseal/data/sample.kep.xml" kep.xml
template='<Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><CanonicalizationMethod Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/><SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/><Reference URI=""><Transforms><Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/></Transforms><DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>'
sed "s|</XML_DIZ_INFO>|$template</XML_DIZ_INFO>|" kep.xml > template.xml

# Microseconds one command takes; any failure ends the benchmark.
elapsed() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>err.txt || { echo "failed: $*" >&2; cat err.txt >&2; exit 1; }
  local end=$EPOCHREALTIME
  echo $(( ${end/./} - ${start/./} ))
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

: > sign-ink.txt; : > sign-peer.txt; : > verify-ink.txt; : > verify-peer.txt
# One untimed round of each warms the file cache.
"$driver" sign kep.xml signed.xml signer.pfx bench
xmlsec1 --sign --pkcs12 signer.pfx --pwd bench --output peer.xml template.xml >/dev/null 2>&1
for ((i = 0; i < runs; ++i)); do
  elapsed "$driver" sign kep.xml signed.xml signer.pfx bench >> sign-ink.txt
  elapsed xmlsec1 --sign --pkcs12 signer.pfx --pwd bench --output peer.xml template.xml >> sign-peer.txt
done
for ((i = 0; i < runs; ++i)); do
  elapsed "$driver" verify signed.xml ca.pem >> verify-ink.txt
  elapsed xmlsec1 --verify --trusted-pem ca.pem signed.xml >> verify-peer.txt
done

report() {
  local name=$1 ink peer
  ink=$(median < "$2")
  peer=$(median < "$3")
  awk -v n="$name" -v a="$ink" -v b="$peer" -v r="$runs" 'BEGIN {
    printf "%-7s inkseal %8.2f ms   xmlsec1 %8.2f ms   ratio %.3f   (medians of %d runs)\n",
           n, a / 1000, b / 1000, a / b, r }'
}
report sign sign-ink.txt sign-peer.txt
report verify verify-ink.txt verify-peer.txt
