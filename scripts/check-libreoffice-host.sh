#!/usr/bin/env bash
# Inserts a Korean passage into LibreOffice Writer through the application's host
# automation and checks that Writer's document shows it over AT-SPI; then selects a line
# with doubled spaces and tabs in Writer, runs the duplicate-space cleanup through the
# application model and checks Writer's text again. Not run by CI: it
# installs the office suite when missing and needs a few minutes. Run from the repository.
#   scripts/check-libreoffice-host.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

if [ -z "${QM_IN_DESKTOP:-}" ]; then
  if ! dpkg -s libreoffice-writer libreoffice-gtk3 >/dev/null 2>&1; then
    apt-get install -y --no-install-recommends libreoffice-writer libreoffice-gtk3
  fi
  cmake --build "$build" --target quillmere_host_insert quillmere_host_local_tool -j4 >/dev/null
  exec scripts/with-desktop.sh "$0" "$@"
fi

passage="여호와는 나의 목자시니 내게 부족함이 없으리로다"
profile_dir="$(mktemp -d)"
trap 'kill "$office" 2>/dev/null || true; wait "$office" 2>/dev/null || true; rm -rf "$profile_dir"' EXIT

# GTK publishes its widget tree only with accessibility on; a private office profile keeps
# the first-start dialogs and the user's settings out of the way.
export GTK_MODULES=gail:atk-bridge NO_AT_BRIDGE=0 SAL_USE_VCLPLUGIN=gtk3
soffice --writer --norestore --nologo --nofirststartwizard \
  "-env:UserInstallation=file://$profile_dir" >/dev/null 2>&1 &
office=$!

QUILLMERE_HOST_PROFILE=libreoffice-writer timeout 180 "$build/tests/host/quillmere_host_insert" "$passage" | tee "$profile_dir/out.txt"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -qF "text=\"$passage" "$profile_dir/out.txt"; then
  echo "check-libreoffice-host: the passage is in Writer's document"
else
  echo "check-libreoffice-host: FAILED (status $status)" >&2
  exit 1
fi

spaced="$(printf ' 은혜가  충만한\t\t하루')"
collapsed=" 은혜가 충만한 하루"
QUILLMERE_HOST_PROFILE=libreoffice-writer timeout 180 "$build/tests/host/quillmere_host_local_tool" "$spaced" | tee "$profile_dir/tool.txt"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -qF "status: ✅ 중복 공백 정리 완료" "$profile_dir/tool.txt" &&
   grep -qF "text=\"$passage$collapsed\"" "$profile_dir/tool.txt"; then
  echo "check-libreoffice-host: the duplicate spaces are collapsed in Writer's document"
  exit 0
fi
echo "check-libreoffice-host: local tool FAILED (status $status)" >&2
exit 1
