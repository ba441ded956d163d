#!/usr/bin/env bash
# Builds test programs into ./build-sanitize with AddressSanitizer and UBSan (LeakSanitizer
# included) and runs each once: a report ends the program, so the run fails.
#   scripts/sanitize.sh [target...]   tests_<area> or replay_<name>; default: every test program
#                                     and seed-corpus replay that needs no desktop
# A test program runs whole in one process (starting one per test case costs far more under
# the sanitizers); a replay runs as its ctest entry; as many run at once as there are cores,
# each with its output in build-sanitize/logs/.
# The tree is compiled by clang (installed with the fuzzing set when missing), which builds it
# in half the time GCC takes under the sanitizers, without optimisation (QM_OPTIMIZATION,
# default -O0, the quickest to compile), and leaves out UBSan's vptr, alignment and null checks
# (QM_SANITIZE_EXCLUDE, default vptr,alignment,null), which cost more to compile than
# AddressSanitizer itself; AddressSanitizer still reports a null access, with its stack.
# QM_JOBS limits parallel compiles; QM_LINKER is taken as scripts/build.sh takes it.
# QM_SANITIZE_BUILD_ONLY=1 compiles the programs and runs nothing.
# Suppressions (library faults only, each with its reason): scripts/sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
tree=build-sanitize

scripts/install-deps.sh test
scripts/install-deps.sh fuzz
# A tree an earlier version configured with GCC is configured anew.
if [ -f "$tree/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$tree/CMakeCache.txt"; then
  echo "sanitize: $tree was configured with another compiler; configuring it anew with clang"
  rm -rf "$tree"
fi
if [ ! -f "$tree/build.ninja" ]; then
  linker=()
  if [ -n "${QM_LINKER+set}" ]; then linker=(-DQM_LINKER="$QM_LINKER"); fi
  CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_DEBUG_INFO=OFF \
    -DQM_OPTIMIZATION="${QM_OPTIMIZATION:--O0}" "${linker[@]}" -DQM_BUILD_BENCH=OFF \
    -DQM_SANITIZE=address,undefined -DQM_SANITIZE_EXCLUDE="${QM_SANITIZE_EXCLUDE-vptr,alignment,null}" \
    >/dev/null
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # The desktop program starts the application and the test host; it runs in the normal tree.
  mapfile -t targets < <(ninja -C "$tree" -t targets all |
    grep -oE '^(tests_[a-z_]+|replay_[a-z_]+):' | tr -d ':' | grep -vE '^tests_platform_linux$|_autogen' | sort -u)
fi
ninja -C "$tree" -j "${QM_JOBS:-$(nproc)}" "${targets[@]}"
[ -n "${QM_SANITIZE_BUILD_ONLY:-}" ] && exit 0

source scripts/sanitize/options.sh
export QT_QPA_PLATFORM=offscreen
mkdir -p "$tree/logs"
# run_one <target>: runs it with its output in logs/<target>.log; prints its name and outcome.
run_one() {
  local target="$1" log="$tree/logs/$1.log" status=0
  case "$target" in
    replay_*)
      (cd "$tree" && ctest --output-on-failure --no-tests=error -R "^fuzz_$target\$") >"$log" 2>&1 || status=$? ;;
    tests_*)
      local program
      program="$(find "$tree/tests" -maxdepth 2 -type f -name "$target" | head -n 1)"
      [ -n "$program" ] || return 0   # a step of the build (generated data), no program
      (cd "$(dirname "$program")" && "./$target" --gtest_brief=1) >"$log" 2>&1 || status=$? ;;
  esac
  if [ "$status" -eq 0 ]; then
    echo "== $target: passed"
  else
    echo "== $target: FAILED ($status)"
    tail -n 40 "$log"
    return 1
  fi
}
export -f run_one
export tree
if printf '%s\0' "${targets[@]}" | xargs -0 -P "$(nproc)" -n 1 bash -c 'run_one "$0"'; then
  echo "sanitize: ${#targets[@]} programs ran without a report"
else
  echo "sanitize: failures or reports above (whole outputs in $tree/logs/)" >&2
  exit 1
fi
