#!/usr/bin/env bash
# Runs a command on a private D-Bus session bus with a GNOME Keyring of its own: a fresh
# login keyring in a throw-away home, created and unlocked with a test password, whose unlock
# prompts are always dismissed. The
# user's own keyring and session bus are never touched. The command's exit status is kept.
set -euo pipefail

if [ -z "${QM_SECRET_SERVICE_BUS:-}" ]; then
  command -v gnome-keyring-daemon >/dev/null || { echo "with-secret-service: gnome-keyring-daemon is missing (install gnome-keyring)" >&2; exit 1; }
  command -v dbus-run-session >/dev/null || { echo "with-secret-service: dbus-run-session is missing" >&2; exit 1; }
  export QM_SECRET_SERVICE_BUS=1
  # The bus starts the keyring's unlock prompter with its own environment: without a display
  # the prompter cannot show itself, so every unlock prompt ends dismissed, as a user's cancel
  # does, and no window ever waits for a password. The command gets the display back.
  exec env -u DISPLAY -u WAYLAND_DISPLAY QM_SECRET_SERVICE_DISPLAY="${DISPLAY:-}" dbus-run-session -- "$0" "$@"
fi

home="$(mktemp -d "${TMPDIR:-/tmp}/qm-keyring.XXXXXX")"
daemon=""
cleanup() {
  [ -n "$daemon" ] && kill "$daemon" 2>/dev/null && wait "$daemon" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$home" "$XDG_RUNTIME_DIR"

# --unlock reads the password from standard input and creates the login keyring with it.
printf '%s' "quillmere-test-password" \
  | gnome-keyring-daemon --foreground --unlock --components=secrets >"$home/daemon.log" 2>&1 &
daemon=$!

owned() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true
}
for _ in $(seq 100); do owned && break; sleep 0.1; done
if ! owned; then
  echo "with-secret-service: the keyring did not come up" >&2
  cat "$home/daemon.log" >&2
  exit 1
fi

export QM_PRIVATE_SECRET_SERVICE=1
if [ -n "${QM_SECRET_SERVICE_DISPLAY:-}" ]; then export DISPLAY="$QM_SECRET_SERVICE_DISPLAY"; fi
unset QM_SECRET_SERVICE_DISPLAY
"$@"
