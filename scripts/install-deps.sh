#!/usr/bin/env bash
# Installs exactly the Debian packages the build, the tests and the game need. Safe to run again.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format pkg-config python3
  libbullet-dev librecast-dev libenet-dev libsqlite3-dev nlohmann-json3-dev libcpp-httplib-dev
  libsdl2-dev libimgui-dev libstb-dev libegl-dev libgl-dev libgl1-mesa-dri
  libgtest-dev libbenchmark-dev libclang-rt-14-dev
  xvfb xauth fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
