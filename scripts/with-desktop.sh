#!/usr/bin/env bash
# Runs a command inside a private desktop: an X server (Xvfb), a D-Bus session, the
# accessibility bus (enabled, so toolkits publish their widget trees) and a light window
# manager (openbox, which keeps the EWMH client list and honours activation requests).
# Everything started here is stopped again when the command ends; its exit status is kept.
# QM_DESKTOP_VERBOSE=1 shows the helpers' own output.
# QM_DESKTOP_SCREEN=WIDTHxHEIGHT sets the screen's size (default 1600x1200: a laptop's 1366x768,
# a small 1024x700, or twice a laptop's for a display scaled by 2); QM_DESKTOP_PANEL=N keeps N
# pixels at the screen's bottom from the windows, as a desktop's panel does.
set -euo pipefail

if [ -z "${QM_IN_DESKTOP:-}" ]; then
  export QM_IN_DESKTOP=1
  # xvfb-run -a can lose the race for a display number to a parallel run; the inner part
  # leaves a marker, so a missing marker means the X server never came up: try again.
  screen="${QM_DESKTOP_SCREEN:-1600x1200}"
  [[ "$screen" =~ ^[1-9][0-9]{2,4}x[1-9][0-9]{2,4}$ ]] || { echo "with-desktop: QM_DESKTOP_SCREEN must read WIDTHxHEIGHT" >&2; exit 2; }
  QM_DESKTOP_MARKER="$(mktemp -u "${TMPDIR:-/tmp}/qm-desktop.XXXXXX")"
  export QM_DESKTOP_MARKER
  for attempt in 1 2 3; do
    status=0
    # A random first display number keeps parallel runs from all racing for :99.
    xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 ${screen}x24" dbus-run-session -- "$0" "$@" || status=$?
    if [ -e "$QM_DESKTOP_MARKER" ]; then
      rm -f "$QM_DESKTOP_MARKER"
      exit "$status"
    fi
    echo "with-desktop: the desktop did not start (attempt $attempt)" >&2
    sleep $((attempt * 2))
  done
  exit 1
fi
# A run that lost the race can find another run's server on its display, which refuses it:
# leave no marker, so the outer part tries again.
xprop -root >/dev/null 2>&1 || { echo "with-desktop: the X server on $DISPLAY does not accept us" >&2; exit 1; }
[ -n "${QM_DESKTOP_MARKER:-}" ] && : >"$QM_DESKTOP_MARKER"

log=/dev/null
[ -n "${QM_DESKTOP_VERBOSE:-}" ] && log=/dev/stderr
children=()

openbox_config="" openbox_log=/dev/null
cleanup() {
  local pid
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${children[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -z "$openbox_config" ] || rm -f "$openbox_config"
  case "$openbox_log" in /dev/*) ;; *) rm -f "$openbox_log" ;; esac
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() { echo "with-desktop: $*" >&2; exit 1; }

# wait_for <seconds> <command...>: polls every 0.1 s until the command succeeds or the time is
# up. The limits are generous: on a loaded machine the helpers take far longer than usual to
# come up, and a limit that is not reached costs nothing.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  while ! "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# Asks without D-Bus activation, which would start a second launcher racing ours.
a11y_bus_owned() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q true
}
a11y_address() {
  dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    | grep -q "unix:"
}

# Accessibility bus: start it ourselves (rather than by D-Bus activation) so it is up before
# the first client asks, then switch accessibility on for every toolkit that checks.
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "at-spi-bus-launcher not found (install at-spi2-core)"
"$launcher" --launch-immediately >"$log" 2>&1 &
children+=($!)
wait_for 60 a11y_bus_owned && wait_for 60 a11y_address || fail "the accessibility bus (org.a11y.Bus) did not come up"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
  >/dev/null || fail "cannot enable accessibility on org.a11y.Bus"

# Window manager: EWMH (_NET_CLIENT_LIST, _NET_WM_PID, _NET_ACTIVE_WINDOW) needs one.
if command -v openbox >/dev/null 2>&1; then
  openbox_args=(--sm-disable)
  panel="${QM_DESKTOP_PANEL:-0}"
  [[ "$panel" =~ ^[0-9]{1,4}$ ]] || fail "QM_DESKTOP_PANEL must be a number of pixels"
  if [ "$panel" -gt 0 ] && [ -f /etc/xdg/openbox/rc.xml ]; then
    # The system's configuration with the panel's room kept free (the work area says so).
    openbox_config="$(mktemp "${TMPDIR:-/tmp}/qm-openbox.XXXXXX")"
    sed -e "/<margins>/,/<\/margins>/s|<bottom>[0-9]*</bottom>|<bottom>$panel</bottom>|" /etc/xdg/openbox/rc.xml >"$openbox_config"
    openbox_args+=(--config-file "$openbox_config")
  fi
  openbox_log="$log"
  if [ "$log" = /dev/null ]; then openbox_log="$(mktemp "${TMPDIR:-/tmp}/qm-openbox-log.XXXXXX")"; fi
  openbox "${openbox_args[@]}" >"$openbox_log" 2>&1 &
  children+=($!)
  if ! wait_for 60 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
    # Seen when a parallel run's desktop comes or goes on the same display: no marker, so the
    # outer part starts a new desktop.
    [ -z "${QM_DESKTOP_MARKER:-}" ] || rm -f "$QM_DESKTOP_MARKER"
    [ "$openbox_log" = /dev/stderr ] || tail -n 5 "$openbox_log" >&2
    fail "openbox did not take over the screen on $DISPLAY"
  fi
else
  echo "with-desktop: openbox not installed; window activation tests will be skipped" >&2
fi

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export GTK_MODULES="${GTK_MODULES:-gail:atk-bridge}"
unset NO_AT_BRIDGE

# Not exec: the traps must outlive the command to stop the helpers.
status=0
"$@" || status=$?
exit "$status"
