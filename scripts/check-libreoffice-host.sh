#!/usr/bin/env bash
# LibreOffice Writer as the host, checked by hand (it installs the office suite when missing
# and takes a few minutes). Run from the repository:
#   scripts/check-libreoffice-host.sh [screenshot folder]
#
# 1. The main road, as a user walks it: Writer is started with a private profile and typed
#    into; the application is started through its run command (scripts/run.sh) with empty
#    settings, its sermon screen is opened with its section button, and a Bible passage, a
#    responsive reading and a hymn's lyrics are inserted with its buttons, pressed over AT-SPI,
#    while Writer is behind our window (the last time minimised). Writer's document is read
#    back: text, order, font, size and line height, and the clipboard the user had. CI runs
#    the same round trip on the built binary (label desktop).
# 2. The duplicate-space cleanup: a line with doubled spaces and tabs is selected in Writer,
#    the cleanup runs through the application model, and Writer's text is checked again.
# 3. A template: a word typed into Writer is selected, saved as a template through the
#    application model and pasted at the end of the document; Writer's text holds it twice.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build

if [ -z "${QM_IN_DESKTOP:-}" ]; then
  # Installs Writer with the other packages when it is missing, and builds.
  scripts/install-deps.sh test
  scripts/build.sh
  if [ $# -gt 0 ]; then
    mkdir -p "$1"
    QM_SCREENSHOT_DIR="$(cd "$1" && pwd)"
    export QM_SCREENSHOT_DIR
  fi
  QM_APP_RUN_COMMAND="$PWD/scripts/run.sh" scripts/with-desktop.sh "$build/tests/platform-linux/tests_platform_linux" \
    --gtest_filter='AppIntoHost.MaterialsArriveInWriterAtTheCursorWithTheUsersClipboardBack'
  echo "check-libreoffice-host: the passage, the reading and the hymn are in Writer's document"
  exec scripts/with-desktop.sh "$0"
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
else
  echo "check-libreoffice-host: local tool FAILED (status $status)" >&2
  exit 1
fi

word="축도"
QUILLMERE_HOST_PROFILE=libreoffice-writer timeout 180 "$build/tests/host/quillmere_host_template" "$word" | tee "$profile_dir/template.txt"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ] && grep -qF "save status: ✅ 주보에 선택 영역과 서식을 저장했습니다." "$profile_dir/template.txt" &&
   grep -qF "paste status: 주보 · " "$profile_dir/template.txt" && grep -qF "$word$word\"" "$profile_dir/template.txt"; then
  echo "check-libreoffice-host: the template is saved from and pasted into Writer's document"
  exit 0
fi
echo "check-libreoffice-host: template FAILED (status $status)" >&2
exit 1
