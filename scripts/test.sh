#!/usr/bin/env bash
# Installs what is missing (the run set and the test set), builds everything and runs every
# test headless: widgets on the offscreen platform (each widget program once more on a private
# X server, `<program>.xcb`); tests that drive a host over
# accessibility get Xvfb, a D-Bus session and the accessibility bus from scripts/with-desktop.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh
cd build
exec ../scripts/with-desktop.sh ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
