#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test.
# Runs apt-get as root, or through sudo for an ordinary user.
set -euo pipefail

packages=(
  # toolchain and test tools
  g++ cmake ninja-build pkg-config git ca-certificates clang-format-14
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz build: clang with libFuzzer and the sanitizer runtimes
  clang-14 libclang-rt-14-dev
  # libraries the engine and the game link
  libsqlite3-dev zlib1g-dev libpng-dev libpugixml-dev libcurl4-openssl-dev libfreetype-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcpp-httplib-dev rapidjson-dev
  # Mesa for the headless OpenGL renderer (EGL on the offscreen video driver)
  libgl1 libegl1 libegl-mesa0 libgl1-mesa-dri
  # fonts the font map points at (Japanese glyphs)
  fonts-dotgothic16 fonts-ipafont-mincho fonts-ipafont-gothic fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
