#!/usr/bin/env bash
# Installs the Debian packages the build, the data set and the tests need (with sudo when not root).
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
          libfreetype-dev fonts-dejavu-core xvfb xauth clang libclang-rt-dev clang-format
          espeak-ng)  # espeak-ng is optional: without it the campaign briefings are built silent
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
