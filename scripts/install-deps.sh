#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing Palvento need.
# Idempotent: when all packages are present it does nothing (no apt-get update either).
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build g++ pkg-config
  # Qt 6 libraries and tools
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-webengine-dev qt6-pdf-dev
  qt6-svg-dev qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
  # QML run-time modules
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-dialogs qml6-module-qtquick-window
  qml6-module-qtqml-workerscript qml6-module-qt-labs-platform qml6-module-qtmultimedia
  qml6-module-qtwebengine qml6-module-qtcore qml6-module-qttest
  # the QtQml modules' type descriptions (Timer, Connections, the Qt namespace, the models) for qmllint
  qml6-module-qtqml qml6-module-qtqml-models
  # dlib with its 68-point landmark model (dlib's CMake config links BLAS, LAPACK, JPEG, PNG, zlib and SQLite by path);
  # zlib also checks branded PNG images before Qt decodes them
  libdlib-dev libdlib-data libblas-dev liblapack-dev libjpeg-dev libpng-dev zlib1g-dev libsqlite3-dev
  # OpenCV core, imgproc and the video reader of the replay tool
  libopencv-core-dev libopencv-imgproc-dev libopencv-videoio-dev
  # Qt's Wayland platform plugin, for QT_QPA_PLATFORM=wayland (without it Qt aborts at start)
  qt6-wayland
  # camera and sound back end
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # X11 for the foreground-window watcher
  libxcb1-dev libxcb-ewmh-dev libx11-dev
  # headless runs and checks
  xvfb xauth poppler-utils fonts-dejavu-core trayer matchbox-window-manager xdotool
  # a window manager that minimises windows the standard way (the Live-page benchmark)
  openbox
  # Liberation Sans: metric-compatible with Arial, which the live charts ask for; Linux has no
  # Arial, and what fontconfig substitutes otherwise varies between machines
  fonts-liberation2
  # the desktop's own checks of the autostart entry (desktop-file-validate, gio launch)
  desktop-file-utils libglib2.0-bin
  # sample videos with a face for the detection tests
  opencv-doc
  # the generator of the alert sounds (scripts/make-sounds.sh)
  sox
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "Packages are missing and this is not root (and there is no sudo): ${missing[*]}" >&2
    exit 1
  fi
fi
# Through env, because sudo does not pass the caller's environment on: no question may stop
# an unattended install.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
"${sudo[@]}" "${apt[@]}" update -q
"${sudo[@]}" "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
