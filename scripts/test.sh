#!/usr/bin/env bash
# Installs what is missing (the run set and the test set), builds everything and runs every
# test headless: widgets on the offscreen platform (each widget program once more on a private
# X server, `<program>.xcb`); tests that drive a host over
# accessibility get Xvfb, a D-Bus session and the accessibility bus from scripts/with-desktop.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
scripts/build.sh
# A tree configured with QM_SANITIZE=address,undefined (QM_SANITIZE set for a new build/) runs
# under the sanitizers' options.
if grep -q '^QM_SANITIZE:STRING=.' build/CMakeCache.txt; then source scripts/sanitize/options.sh; fi
cd build
exec ../scripts/with-desktop.sh ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
