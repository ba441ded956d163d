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
  # The tree the README's commands build and CI builds and tests: the defaults of
  # CMakeLists.txt, and a warning in the project's own code fails the build. Each of these
  # variables, when set, changes a new tree (e.g. QM_DEBUG_INFO=ON for a debugger).
  options=(-DCMAKE_BUILD_TYPE="${QM_BUILD_TYPE:-RelWithDebInfo}" -DQM_WERROR="${QM_WERROR:-ON}")
  for name in QM_DEBUG_INFO QM_OPTIMIZATION QM_LINKER QM_BUILD_BENCH QM_UNITY_BATCH_SIZE QM_SANITIZE; do
    if [ -n "${!name+set}" ]; then options+=("-D$name=${!name}"); fi
  done
  cmake -S . -B build -G Ninja "${options[@]}"
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "${QM_JOBS:-$(nproc)}" "${targets[@]}"
