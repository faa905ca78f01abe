#!/usr/bin/env bash
# Installs every Debian package Orvane needs to build, test and benchmark.
# Idempotent and non-interactive; the only place packages are installed.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libwxgtk3.2-dev wx-common wx3.2-i18n libglib2.0-dev libgtk-3-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri mesa-utils libegl-dev libegl1
  qt6-base-dev libpng-dev zlib1g-dev libsodium-dev
  xvfb xauth xdotool wmctrl imagemagick gettext locales openbox
  libgtest-dev libgmock-dev
  python3
  libjpeg-turbo-progs libturbojpeg0-dev libstb-dev
  libassimp-dev libtinyobjloader-dev
  clang-14 libfuzzer-14-dev libclang-rt-14-dev clang-format
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The Russian C library locale lets the toolkit switch to Russian.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  $SUDO localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || true
fi
