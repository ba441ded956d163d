#!/usr/bin/env bash
# Builds the libFuzzer targets into ./build-fuzz (clang, AddressSanitizer and UBSan) and runs
# each for a number of seconds over a scratch copy of its seed corpus, with its dictionary.
#   scripts/fuzz.sh [seconds per target, default 60] [target...]
#   scripts/fuzz.sh 0                         runs each over its seed corpus only, no new inputs
#   QM_FUZZ_BUILD_ONLY=1 scripts/fuzz.sh      compiles them and runs nothing
#   QM_FUZZ_COMPILE_ONLY=1 scripts/fuzz.sh    compiles only their entry points (no library,
#                                             nothing linked): the quick check CI makes
# QM_JOBS limits parallel compiles; QM_OPTIMIZATION and QM_LINKER are taken as scripts/build.sh
# takes them.
# Each target's corpus and dictionary are the ones its comment in fuzz/CMakeLists.txt names.
# Installs clang and its fuzzer runtime when they are missing (scripts/install-deps.sh fuzz).
# A finding leaves its input in build-fuzz/findings/<target>/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
scripts/install-deps.sh fuzz

# configure <tree> [cmake options...]: the clang tree with the fuzzer's instrumentation.
configure() {
  local tree="$1"; shift
  [ -f "$tree/build.ninja" ] && return 0
  local options=()
  for name in QM_OPTIMIZATION QM_LINKER; do
    if [ -n "${!name+set}" ]; then options+=("-D$name=${!name}"); fi
  done
  CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DQM_BUILD_FUZZ=ON -DQM_BUILD_TESTS=OFF \
    -DQM_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_DEBUG_INFO=OFF "${options[@]}" "$@" \
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link" \
    >/dev/null
}

if [ -n "${QM_FUZZ_COMPILE_ONLY:-}" ]; then
  # Each entry point compiled with its own command from the tree's compile_commands.json into a
  # scratch folder: no library of the tree is built (ninja would build each one first).
  configure build-fuzz
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
  python3 - build-fuzz/compile_commands.json "$PWD/fuzz" "$out" <<'PY' >"$out/commands"
import json, shlex, sys
entries, folder, out = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
for e in entries:
    if e["file"].startswith(folder + "/") and e["file"].endswith("Fuzz.cpp"):
        words = shlex.split(e["command"])
        words[words.index("-o") + 1] = out + "/" + e["file"].rsplit("/", 1)[1] + ".o"
        print("cd " + shlex.quote(e["directory"]) + " && " + shlex.join(words))
PY
  count="$(wc -l <"$out/commands")"
  [ "$count" -gt 0 ] || { echo "fuzz: no entry point found in build-fuzz/compile_commands.json" >&2; exit 1; }
  tr '\n' '\0' <"$out/commands" | xargs -0 -P "${QM_JOBS:-$(nproc)}" -n 1 sh -c
  echo "fuzz: $count entry points compiled"
  exit 0
fi
configure build-fuzz

# "target corpus dictionary" for every target a comment in fuzz/CMakeLists.txt shows how to run.
table="$(grep -oE 'build-fuzz/fuzz/fuzz_[a-z_]+ .*fuzz/corpus/[a-z-]+' fuzz/CMakeLists.txt |
  sed -E 's|build-fuzz/fuzz/(fuzz_[a-z_]+)( -dict=([^ ]+))?.* (fuzz/corpus/[a-z-]+)$|\1 \4 \3|' | sort -u)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(awk '{print $1}' <<<"$table")
fi

ninja -C build-fuzz -j "${QM_JOBS:-$(nproc)}" "${targets[@]/#/fuzz/}"
[ -n "${QM_FUZZ_BUILD_ONLY:-}" ] && exit 0

failed=()
for target in "${targets[@]}"; do
  read -r _ corpus dict < <(grep -E "^$target " <<<"$table") || { echo "fuzz: no corpus named for $target" >&2; exit 1; }
  work="build-fuzz/corpus/$target" findings="build-fuzz/findings/$target"
  mkdir -p "$work" "$findings"
  args=(-artifact_prefix="$findings/" -print_final_stats=1)
  [ -n "${dict:-}" ] && args+=(-dict="$dict")
  if [ "$seconds" = 0 ]; then
    # The seeds once each, through the instrumented build: it starts, reads and ends cleanly.
    args+=(-runs=0) dirs=("$corpus")
  else
    args+=(-max_total_time="$seconds") dirs=("$work" "$corpus")
  fi
  echo "== $target ($seconds s, $corpus)"
  if ! "build-fuzz/fuzz/$target" "${args[@]}" "${dirs[@]}" 2>"build-fuzz/$target.log"; then
    tail -n 30 "build-fuzz/$target.log" >&2
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (inputs under build-fuzz/findings/)" >&2
  exit 1
fi
if [ "$seconds" = 0 ]; then
  echo "fuzz: ${#targets[@]} targets ran their seed corpora without a finding"
else
  echo "fuzz: ${#targets[@]} targets ran $seconds s each without a finding"
fi
