#!/usr/bin/env bash
# Installs what running needs (LibreOffice Writer included), builds the application and
# starts it. Extra arguments go to it (e.g. --preview). It needs an X11 desktop; on a
# machine without one, scripts/with-desktop.sh scripts/run.sh gives it a private, headless one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/build.sh quillmere
if [ -z "${DISPLAY:-}" ]; then
  echo "run: no X11 display (DISPLAY is not set). Start it from an X11 desktop session," >&2
  echo "     or headless: scripts/with-desktop.sh scripts/run.sh" >&2
  exit 1
fi
exec build/Quillmere/app/quillmere "$@"
