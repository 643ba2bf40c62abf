#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the editor need,
# but only when one of them is missing, so a second run costs nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  qt6-base-dev libgl1-mesa-dev qt6-svg-dev
  libxml2-dev libxml2-utils libxmlsec1-dev libxmlsec1-openssl xmlsec1 libssl-dev openssl
  libp11-dev libp11-kit-dev p11-kit-modules softhsm2 opensc
  libpcre2-dev libcurl4-openssl-dev libcrypto++-dev
  libhunspell-dev hunspell-en-us hunspell-fr hunspell-de-de
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core ca-certificates python3 xvfb xauth
  qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon dbus-bin
  desktop-file-utils appstream man-db file dpkg-dev fakeroot lintian
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
