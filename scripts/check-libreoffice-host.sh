#!/usr/bin/env bash
# The main road into LibreOffice Writer, as a user walks it: Writer is started with a private
# profile and typed into; the application is started through its run command (scripts/run.sh)
# with empty settings, its sermon screen is opened with its section button, and a Bible
# passage, a responsive reading and a hymn's lyrics are inserted with its buttons, pressed
# over AT-SPI, while Writer is behind our window (the last time minimised). Writer's document
# is then read back: text, order, font, size and line height, and the clipboard the user had.
# CI runs the same round trip on the built binary (label desktop).
#   scripts/check-libreoffice-host.sh [screenshot folder]
set -euo pipefail
cd "$(dirname "$0")/.."

# Installs Writer with the other packages when it is missing, and builds.
scripts/install-deps.sh
scripts/build.sh

export QM_APP_RUN_COMMAND="$PWD/scripts/run.sh"
if [ $# -gt 0 ]; then
  mkdir -p "$1"
  QM_SCREENSHOT_DIR="$(cd "$1" && pwd)"
  export QM_SCREENSHOT_DIR
fi
exec scripts/with-desktop.sh build/tests/platform-linux/tests_platform_linux \
  --gtest_filter='AppIntoHost.MaterialsArriveInWriterAtTheCursorWithTheUsersClipboardBack'
