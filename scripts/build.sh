#!/usr/bin/env bash
# Configures and builds into ./build: everything, or the targets named (e.g. quillmere).
# QM_JOBS limits parallel compiles (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout, so a fresh clone elsewhere reuses the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
if [ -f build/build.ninja ]; then
  cmake -S . -B build >/dev/null   # picks up packages installed since (the test set)
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${QM_BUILD_TYPE:-RelWithDebInfo}" \
    -DQM_DEBUG_INFO="${QM_DEBUG_INFO:-ON}" -DQM_OPTIMIZATION="${QM_OPTIMIZATION:-}" \
    -DQM_LINKER="${QM_LINKER:-}" -DQM_BUILD_BENCH="${QM_BUILD_BENCH:-ON}" \
    -DQM_UNITY_BATCH_SIZE="${QM_UNITY_BATCH_SIZE:-16}" -DQM_WERROR="${QM_WERROR:-OFF}" \
    -DQM_SANITIZE="${QM_SANITIZE:-}"
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "${QM_JOBS:-$(nproc)}" "${targets[@]}"
