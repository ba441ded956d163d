#!/usr/bin/env bash
# LibreOffice Writer as the host, checked by hand (it installs the office suite when missing
# and takes a few minutes). Run from the repository:
#   scripts/check-libreoffice-host.sh [screenshot folder]
#
# Both steps run the application through its run command (scripts/run.sh) with empty
# settings and drive it only as a user would; Writer is started with a private profile.
# 1. The main road: Writer is typed into; the sermon screen is opened with its section button,
#    and a Bible passage, a responsive reading and a hymn's lyrics are inserted with its
#    buttons, pressed over AT-SPI, while Writer is behind our window (the last time
#    minimised). Writer's document is read back: text, order, font, size and line height,
#    and the clipboard the user had.
# 2. The duplicate-space cleanup: a line with doubled spaces and tabs is typed and selected in
#    Writer, our window is brought forward and the menu item's shortcut (Ctrl+Alt+L) pressed;
#    the status line and Writer's paragraph are read back.
# 3. A template from Writer's selection: a word typed in Writer is made bold and selected, our
#    window is brought forward, "선택 영역 저장" and the save sheet's "저장" are pressed; then the
#    caret is put at the start of the line in Writer and the template's card is pressed. Writer's
#    paragraph (text and weights) and the user's clipboard are read back.
# CI runs the same round trips on the built binary (label desktop).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build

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
QM_APP_RUN_COMMAND="$PWD/scripts/run.sh" scripts/with-desktop.sh "$build/tests/platform-linux/tests_platform_linux" \
  --gtest_filter='AppIntoHost.DuplicateSpacesOfAWriterSelectionAreCollapsedThroughTheMenuShortcut'
echo "check-libreoffice-host: the duplicate spaces of Writer's selection are collapsed"
QM_APP_RUN_COMMAND="$PWD/scripts/run.sh" scripts/with-desktop.sh "$build/tests/platform-linux/tests_platform_linux" \
  --gtest_filter='AppIntoHost.AWriterSelectionSavedAsATemplateIsPastedBackFromItsCard'
echo "check-libreoffice-host: Writer's bold selection is saved as a template and pasted back from its card"
