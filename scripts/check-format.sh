#!/usr/bin/env bash
# Checks the tracked C++ sources against .clang-format with Debian 12's clang-format (14; other
# versions format differently) and lists every file that differs; exits 1 then, 0 when all agree.
# Files or folders given as arguments narrow the check to them. To format a file as the check
# wants: clang-format-14 -i <file>.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter="${CLANG_FORMAT:-}"
if [ -z "$formatter" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then formatter="$candidate"; break; fi
  done
fi
if [ -z "$formatter" ]; then
  echo "clang-format is not installed (scripts/install-deps.sh test installs it)" >&2
  exit 2
fi
version="$("$formatter" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')"
if [ "$version" != "14" ]; then
  echo "$formatter is version ${version:-unknown}; the style is checked with version 14" >&2
  exit 2
fi
paths=("$@")
[ ${#paths[@]} -gt 0 ] || paths=(.)
mapfile -d '' files < <(git ls-files -z -- "${paths[@]}" | grep -zE '\.(cpp|h)$' || true)
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ sources to check" >&2
  exit 0
fi
# A style file the formatter cannot read would list every file: say so instead.
"$formatter" --style=file --dump-config "${files[0]}" >/dev/null
# Each file's name when it would change, from the formatter's reports ("<file>:<line>:<column>:
# error: code should be clang-formatted"). Many files go to one formatter process: starting one
# per file took twenty times as long. A batch that fails without such a report (a file it could
# not read) is shown whole and fails the check.
differing="$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 64 -P "${QM_JOBS:-$(nproc)}" sh -c '
    if report="$("$0" --style=file --dry-run -Werror "$@" 2>&1 >/dev/null)"; then exit 0; fi
    names="$(printf "%s\n" "$report" | sed -n "s/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p")"
    if [ -z "$names" ]; then printf "%s\n" "$report" >&2; exit 255; fi
    printf "%s\n" "$names"
  ' "$formatter" | sort -u)"
if [ -n "$differing" ]; then
  count="$(printf '%s\n' "$differing" | wc -l)"
  echo "$count of ${#files[@]} C++ files differ from .clang-format:"
  printf '%s\n' "$differing" | sed 's/^/  /'
  exit 1
fi
echo "all ${#files[@]} C++ files follow .clang-format"
