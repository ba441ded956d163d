#!/usr/bin/env bash
# Builds test programs into ./build-sanitize with AddressSanitizer and UBSan (LeakSanitizer
# included) and runs each once: a report ends the program, so the run fails.
#   scripts/sanitize.sh [target...]   tests_<area> or replay_<name>; default: every test program
#                                     and seed-corpus replay that needs no desktop
# A test program runs whole in one process (starting one per test case costs far more under
# the sanitizers); a replay runs as its ctest entry.
# QM_JOBS limits parallel compiles; QM_OPTIMIZATION and QM_LINKER are taken as scripts/build.sh
# takes them. Suppressions (library faults only, each with its reason): scripts/sanitize/.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
tree=build-sanitize

if [ ! -f "$tree/build.ninja" ]; then
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_DEBUG_INFO=OFF \
    -DQM_OPTIMIZATION="${QM_OPTIMIZATION:-}" -DQM_LINKER="${QM_LINKER:-}" -DQM_BUILD_BENCH=OFF \
    -DQM_SANITIZE=address,undefined >/dev/null
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # The desktop program starts the application and the test host; it runs in the normal tree.
  mapfile -t targets < <(ninja -C "$tree" -t targets all |
    grep -oE '^(tests_[a-z_]+|replay_[a-z_]+):' | tr -d ':' | grep -vE '^tests_platform_linux$|_autogen' | sort -u)
fi
ninja -C "$tree" -j "${QM_JOBS:-$(nproc)}" "${targets[@]}"

source scripts/sanitize/options.sh
export QT_QPA_PLATFORM=offscreen
failed=()
for target in "${targets[@]}"; do
  case "$target" in
    replay_*)
      (cd "$tree" && ctest --output-on-failure --no-tests=error -R "^fuzz_$target\$") || failed+=("$target") ;;
    tests_*)
      program="$(find "$tree/tests" -maxdepth 2 -type f -name "$target" | head -n 1)"
      [ -n "$program" ] || continue   # a step of the build (generated data), no program
      echo "== $target"
      (cd "$(dirname "$program")" && "./$target" --gtest_brief=1) || failed+=("$target") ;;
  esac
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "sanitize: failures or reports in ${failed[*]}" >&2
  exit 1
fi
echo "sanitize: ${#targets[@]} programs ran without a report"
