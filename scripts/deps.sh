#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Varnel need, when
# it is missing. As root it runs apt-get; otherwise through sudo when that works
# without a password; otherwise it prints the apt-get line to run and stops.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev
  libfftw3-dev
  libsndfile1-dev libedf-dev
  vamp-plugin-sdk vamp-examples
  pulseaudio pulseaudio-utils
  espeak-ng sox
  fonts-dejavu-core
  python3-numpy python3-pytest
  desktop-file-utils appstream dpkg-dev
  python3-dev python3-numpy pybind11-dev python3-pybind11
  python3-pytest python3-dask python3-distributed
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get install -y ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo)
else
  echo "Varnel needs these Debian packages. Please run, as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
