#!/bin/sh
# Runs a test on a session bus of its own, in a throw-away home:
#   with_session_bus.sh keyring TEST...  a gnome-keyring-daemon serves the
#                                        Secret Service, its login keyring
#                                        made and unlocked for this run
#   with_session_bus.sh locked TEST...   a gnome-keyring-daemon whose login
#                                        keyring exists but stays locked: it
#                                        was made in a first run, and the
#                                        daemon is started again unlocking
#                                        nothing (no one is there to type)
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
[ "$mode" != silent ] && need gnome-keyring-daemon

home=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-keyring-XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
       XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run" VANTREL_TEST_BUS="$mode"
unset DISPLAY WAYLAND_DISPLAY

dbus-run-session -- sh -c '
  mode=$1
  shift
  # Starts the daemon (unlocking the login keyring with a throw-away
  # password, or with "locked" nothing) and waits for its name on the bus.
  start_daemon() {
    if [ "$1" = unlock ]; then
      printf %s throw-away | gnome-keyring-daemon --foreground --unlock --components=secrets \
        >>"$HOME/daemon.log" 2>&1 &
    else
      gnome-keyring-daemon --foreground --components=secrets </dev/null >>"$HOME/daemon.log" 2>&1 &
    fi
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
  }
  # Stops it and waits until its name has left the bus.
  stop_daemon() {
    kill $daemon
    wait $daemon 2>/dev/null
    while dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
      sleep 0.1
    done
    daemon=
  }
  case $mode in
    keyring) start_daemon unlock ;;
    locked)
      start_daemon unlock
      stop_daemon
      [ -f "$HOME/.local/share/keyrings/login.keyring" ] || {
        echo "no login keyring was made:"; cat "$HOME/daemon.log"; exit 1; }
      start_daemon locked ;;
  esac
  "$@"
  status=$?
  [ -n "${daemon:-}" ] && kill $daemon
  exit $status' sh "$mode" "$@"
