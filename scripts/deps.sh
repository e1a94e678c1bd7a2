#!/usr/bin/env bash
# Installs the Debian packages the game builds on, when any is missing.
# Sourced by play.sh and test.sh; safe to run on its own.
# IRONFIELD_DEPS=fuzz adds clang and its runtimes (libFuzzer, LeakSanitizer) for
# scripts/fuzz.sh; the game and its tests build with g++ alone. xvfb, xdotool and
# imagemagick run the game in a real window for the end-to-end test (ctest -L e2e).
set -euo pipefail

IRONFIELD_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev
  libsdl2-dev libepoxy-dev librecast-dev libopenal-dev libstb-dev
  libfreetype-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0
  xvfb xdotool imagemagick libx11-dev
)
if [ "${IRONFIELD_DEPS:-}" = "fuzz" ]; then
  IRONFIELD_PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${IRONFIELD_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi
