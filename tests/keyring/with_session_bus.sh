#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test on a session bus of its own, in a throw-away home:
#   with_session_bus.sh keyring TEST...  a gnome-keyring-daemon serves the
#                                        Secret Service, its login keyring
#                                        made and unlocked for this run
#   with_session_bus.sh silent TEST...   no keyring: the test plays a
#                                        service that never answers
# Exits 77 (the test is skipped) when dbus or gnome-keyring is missing.
set -u
mode=$1
shift
need() {
  command -v "$1" >/dev/null 2>&1 && return
  echo "SKIPPED: $1 is not installed (Debian packages dbus-daemon, dbus-bin and gnome-keyring; scripts/install-deps.sh installs them)"
  exit 77
}
need dbus-run-session
need dbus-send
[ "$mode" = keyring ] && need gnome-keyring-daemon

home=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-keyring-XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
       XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" VANTREL_TEST_BUS="$mode"
unset DISPLAY WAYLAND_DISPLAY

dbus-run-session -- sh -c '
  mode=$1
  shift
  if [ "$mode" = keyring ]; then
    printf %s throw-away | gnome-keyring-daemon --foreground --unlock --components=secrets \
      >"$HOME/daemon.log" 2>&1 &
    daemon=$!
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
      tries=$((tries + 1))
      if [ $tries -gt 100 ]; then
        echo "gnome-keyring-daemon did not come up:"; cat "$HOME/daemon.log"; kill $daemon; exit 1
      fi
      sleep 0.1
    done
  fi
  "$@"
  status=$?
  [ -n "${daemon:-}" ] && kill $daemon
  exit $status' sh "$mode" "$@"
