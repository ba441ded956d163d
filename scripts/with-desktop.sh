#!/usr/bin/env bash
# Runs a command inside a private X server, D-Bus session and accessibility bus.
set -euo pipefail
if [ -z "${QM_IN_DESKTOP:-}" ]; then
  export QM_IN_DESKTOP=1
  exec xvfb-run -a -s "-screen 0 1600x1200x24" dbus-run-session -- "$0" "$@"
fi
# Accessibility bus for AT-SPI clients and servers started below.
if [ -x /usr/libexec/at-spi-bus-launcher ]; then
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  sleep 0.5
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
