#!/usr/bin/env bash
# Installs the Debian 12 packages Quillmere needs. "run" (the default): what building and
# running the application needs: LibreOffice Writer (the host) and the private headless desktop
# of scripts/with-desktop.sh included. "test": that, plus GoogleTest, Google Benchmark and clang-format.
# "fuzz": clang and its fuzzer runtime, for the libFuzzer tree of scripts/fuzz.sh and the
# sanitizer tree of scripts/sanitize.sh.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
RUN=(
  build-essential cmake ninja-build ccache pkg-config python3 tzdata
  # Every build links with it (QM_LINKER): a fraction of the default linker's time.
  lld
  qt6-base-dev qt6-base-dev-tools qcoro-qt6-dev libicu-dev libssl-dev libplist-dev libsecret-1-dev
  libatspi2.0-dev libxtst-dev libxcb-ewmh-dev libxi-dev libx11-dev
  libfontconfig-dev libfreetype-dev
  # The host's own clipboard document is a zip package.
  zlib1g-dev
  fonts-noto-cjk fonts-nanum fonts-cardo fonts-noto-color-emoji adwaita-icon-theme libqt6svg6
  # Qt's own texts (file panels, standard buttons, context menus) in Korean.
  qt6-translations-l10n
  xvfb xauth dbus dbus-x11 at-spi2-core openbox x11-utils imagemagick
  gnome-keyring
  # The host: LibreOffice Writer with its GTK front end, which
  # publishes its document over AT-SPI.
  libreoffice-writer libreoffice-gtk3
)
TEST=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # The drag desktop tests move and press the pointer with it.
  xdotool
  # CI checks the C++ sources' formatting with it (scripts/check-format.sh).
  clang-format
  # The launcher's test checks it with Debian's own validator.
  desktop-file-utils
)
FUZZ=(clang libclang-rt-14-dev)
case "${1:-run}" in
  run) PACKAGES=("${RUN[@]}") ;;
  test) PACKAGES=("${RUN[@]}" "${TEST[@]}") ;;
  fuzz) PACKAGES=("${RUN[@]}" "${FUZZ[@]}") ;;
  *) echo "usage: $0 [run|test|fuzz]" >&2; exit 2 ;;
esac
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
