#!/usr/bin/env bash
# Installs every Debian package the game needs to build, run and test. Idempotent: quick when all is there.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev
  libfreetype-dev fonts-noto-core fonts-noto-color-emoji
  libglm-dev nlohmann-json3-dev libtinygltf-dev libstb-dev libwebp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri
  python3
  xdotool x11-utils libx11-dev
  clang-14 libclang-rt-14-dev llvm-14 clang-format-14
  emscripten chromium nodejs dpkg-dev python3-fonttools
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "[setup] installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
