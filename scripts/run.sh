#!/usr/bin/env bash
# Installs what is missing, builds and starts the application. Extra arguments go to it (e.g. --preview).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/Quillmere/app/quillmere "$@"
